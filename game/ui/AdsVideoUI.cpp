/*
 * Runs the rewarded video as three phases told apart by _result and _hiding: while _result is
 * empty the clip plays, once finish() fills it a notice timer runs, and when that runs out the
 * screen is hidden a single time. OnUpdate drives all three on unscaled time, so a paused game
 * does not stop them. The opener's callback waits in _ended until OnDisable, which is the one
 * place that calls it.
 */
#include "ui/AdsVideoUI.h"

#include <cmath>

#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "nw/ui/Button.h"
#include "nw/ui/Text.h"
#include "ui/AdsClip.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {
void SetShown(const nw::Handle<nw::GameObject>& object, bool shown) {
  if (nw::GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void AdsVideoUI::DescribeFields(nw::FieldTable<AdsVideoUI>& t) {
  t.Field("_Clip", &AdsVideoUI::_Clip)
      .Field("_CountdownText", &AdsVideoUI::_CountdownText)
      .Field("_CloseButton", &AdsVideoUI::_CloseButton)
      .Field("_Countdown", &AdsVideoUI::_Countdown)
      .Field("_RewardNotice", &AdsVideoUI::_RewardNotice)
      .Field("_EarlyNotice", &AdsVideoUI::_EarlyNotice)
      .Field("_Seconds", &AdsVideoUI::_Seconds)
      .Field("_NoticeSeconds", &AdsVideoUI::_NoticeSeconds);
}

void AdsVideoUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindButtonEvent(
      _CloseButton.Get(), [this] { CloseEarly(); }, SoundEnum::UI_DEFAULT_CLICK_01);
}

void AdsVideoUI::Play(std::function<void(bool)> ended) {
  // State is reset before Show, because Playing() and OnUpdate decide by _result and would take
  // the last run's value for this one.
  _ended = std::move(ended);
  _result.reset();
  _played = 0;
  _hiding = false;
  Show(true, nullptr);
}

void AdsVideoUI::UpdateData() {
  // No countdown from a non-negative length gives -1, so showCountdown() below is sure to write
  // the text.
  _shownSeconds = -1;
  SetShown(_RewardNotice, false);
  SetShown(_EarlyNotice, false);
  SetShown(_Countdown, true);
  if (nw::ui::Button* close = _CloseButton.Get()) close->Object().SetActive(true);
  if (AdsClip* clip = _Clip.Get()) clip->Seek(0);
  showCountdown();
}

void AdsVideoUI::OnUpdate() {
  const float dt = GetTime().UnscaledDeltaTime();
  if (!_result) {
    // Capped at _Seconds, so the last Seek lands exactly on the end and the countdown reaches 0.
    _played = std::min(_played + dt, _Seconds);
    if (AdsClip* clip = _Clip.Get()) clip->Seek(_played);
    showCountdown();
    if (_played >= _Seconds) finish(true);
    return;
  }
  if (_hiding) return;
  _noticeLeft -= dt;
  if (_noticeLeft > 0) return;
  _hiding = true;
  Hide(true, nullptr);
}

void AdsVideoUI::showCountdown() {
  // Rounded up: with 10 seconds, 0.4 played leaves 9.6 and shows 10; 0 appears only at the very
  // end. The text is written only when the whole second changes.
  const int seconds = static_cast<int>(std::ceil(_Seconds - _played));
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  if (nw::ui::Text* text = _CountdownText.Get()) text->SetText(std::to_string(seconds));
}

void AdsVideoUI::CloseEarly() {
  // During a notice this does nothing, so a late press cannot turn an earned result into false.
  if (Playing()) finish(false);
}

bool AdsVideoUI::OnBack() {
  CloseEarly();
  return true;
}

void AdsVideoUI::finish(bool complete) {
  _result = complete;
  _noticeLeft = _NoticeSeconds;
  SetShown(_Countdown, false);
  if (nw::ui::Button* close = _CloseButton.Get()) close->Object().SetActive(false);
  SetShown(complete ? _RewardNotice : _EarlyNotice, true);
}

void AdsVideoUI::OnDisable() {
  UIBase::OnDisable();
  // Moved to a local and called last, so the callback may start another Play without its new
  // _ended being cleared here, and a second OnDisable finds nothing to call.
  std::function<void(bool)> ended = std::move(_ended);
  _ended = nullptr;
  // Still empty means the screen went away during the clip, which counts as not completed.
  const bool complete = _result.value_or(false);
  _result = false;  // nothing plays once it has gone
  if (ended) ended(complete);
}

}  // namespace nightwick
