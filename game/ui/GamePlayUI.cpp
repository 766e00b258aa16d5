/*
 * Turns counter events into numbers on screen, and taps, keys and pad presses into events for the
 * rest of the game. Each way to pause or resume ends in a change of _PlayToggle, whose listener
 * onPlayStateChange plays the overlay and fires EVENT_PAUSED or EVENT_RESUMED. The overlay's
 * callbacks arrive later, so they carry a copy of _pauseSerial and do nothing once a newer change
 * has raised it. The record toggle walks _recording through its states, which drives the blinking
 * mark and EVENT_RECORD_STATE.
 */
#include "ui/GamePlayUI.h"

#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/input/Input.h"
#include "nw/platform/Platform.h"
#include "nw/tween/Tweens.h"
#include "nw/ui/Button.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Text.h"
#include "services/AdsManager.h"
#include "services/ReplayService.h"
#include "ui/CountingText.h"
#include "ui/PauseGameUI.h"
#include "ui/ScreenStack.h"
#include "ui/ToggleButton.h"
#include "ui/UIUtils.h"

namespace nightwick {

void GamePlayUI::DescribeFields(nw::FieldTable<GamePlayUI>& t) {
  t.Field("_PlayToggle", &GamePlayUI::_PlayToggle)
      .Field("_GoHomeButton", &GamePlayUI::_GoHomeButton)
      .Field("_ReplayButton", &GamePlayUI::_ReplayButton)
      .Field("_RecordToggle", &GamePlayUI::_RecordToggle)
      .Field("_ScoreText", &GamePlayUI::_ScoreText)
      .Field("_RecordText", &GamePlayUI::_RecordText)
      .Field("_BossText", &GamePlayUI::_BossText)
      .Field("_ShadowText", &GamePlayUI::_ShadowText)
      .Field("_PauseAnimator", &GamePlayUI::_PauseAnimator)
      .Field("_ResumeButton", &GamePlayUI::_ResumeButton);
}

// Some child names differ from their fields: "RecordButton" fills _RecordToggle and "MoneyText"
// fills _ScoreText. The boss and shadow texts, the pause animator and the resume button are not
// looked up here; they appear only in the field table.
void GamePlayUI::StaticBindUIComponents() {
  using ComponentExtension::GetComponentInChildrenByName;
  _UIType = UI_TYPE;
  _PlayToggle = GetComponentInChildrenByName<ToggleButton>(this, "PlayToggle");
  _GoHomeButton = GetComponentInChildrenByName<nw::ui::Button>(this, "GoHomeButton");
  _ReplayButton = GetComponentInChildrenByName<nw::ui::Button>(this, "ReplayButton");
  _RecordToggle = GetComponentInChildrenByName<ToggleButton>(this, "RecordButton");
  _ScoreText = GetComponentInChildrenByName<nw::ui::Text>(this, "MoneyText");
  _RecordText = GetComponentInChildrenByName<nw::ui::Text>(this, "RecordingMark");
}

const char* GamePlayUI::RecordingText(nw::SystemLanguage language) {
  return nw::UsesSimplifiedChinese(language) ? RECORDING_TEXT_CN : RECORDING_TEXT;
}

void GamePlayUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindToggleEvent(
      _PlayToggle.Get(), [this](bool playable) { onPlayStateChange(playable); },
      SoundEnum::UI_DEFAULT_CLICK_01);
  // Home and replay have no handler in this class: a press only fires PauseGameUI's event, and
  // whoever listens for it ends or restarts the run.
  UIUtils::BindButtonWithEvent(_GoHomeButton.Get(), PauseGameUI::EVENT_GO_HOME_ON_PAUSE,
                               SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonWithEvent(_ReplayButton.Get(), PauseGameUI::EVENT_REPLAY_ON_PAUSE,
                               SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindToggleEvent(
      _RecordToggle.Get(), [this](bool record) { onRecordStateChange(record); },
      SoundEnum::UI_DEFAULT_CLICK_01);
  // The resume button turns the toggle back on, which plays the click.
  if (_ResumeButton)
    UIUtils::BindButtonEvent(
        _ResumeButton.Get(),
        [this] {
          // Only ever switches the toggle on. During the resume animation it is on already, so a
          // second press does nothing instead of pausing again.
          if (ToggleButton* play = _PlayToggle.Get(); play && !play->IsOn()) play->SetIsOn(true);
        },
        SoundEnum::NONE);

  // Recording is offered only on a phone whose recorder is ready.
  ReplayService& replay = ReplayService::Instance();
  bool enable = replay.IsSupported() && replay.IsReady();
  const nw::Platform* platform = GetEngine().Get<nw::Platform>();
  // A missing platform counts as not mobile, so even a supported and ready recorder is then not
  // offered.
  if (!platform || !platform->IsMobile()) enable = false;
  enableRecording(enable);
}

void GamePlayUI::UpdateData() {
  // The first fill passes false where the event handlers pass true, so the numbers stand at their
  // values without counting up. With no current game the texts keep what they show.
  if (const GameCounter* counter = GameCounter::CurrentGame(GetWorld())) {
    CountingText::Set(_ScoreText.Get(), counter->Score(), false);
    CountingText::Set(_BossText.Get(), counter->BossKills(), false);
    CountingText::Set(_ShadowText.Get(), counter->ShadowKills(), false);
  }
  const nw::Platform* platform = GetEngine().Get<nw::Platform>();
  if (nw::ui::Text* mark = _RecordText.Get())
    mark->SetText(RecordingText(platform ? platform->Language() : nw::SystemLanguage::Unknown));
}

// Keep this list in step with OnEvent: a branch there is of use only if its event is asked for
// here.
void GamePlayUI::addEventsToList() const {
  addInterestedEvent(GameCounter::EVENT_SCORE_UPDATED);
  addInterestedEvent(GameCounter::EVENT_BOSS_KILL_CHANGE);
  addInterestedEvent(GameCounter::EVENT_SHADOW_KILL_CHANGE);
  addInterestedEvent(GameCounter::EVENT_SHADOW_COUNT_CHANGE);
  addInterestedEvent(GameCounter::EVENT_SHADOW_TOTAL_COUNT_CHANGE);
}

// The body types must match what the counter sends: int32_t for the score, int64_t for the kills.
// A body of another type leaves the number alone, yet the event still counts as handled and does
// not reach UIBase.
bool GamePlayUI::OnEvent(ILumEvent& event) {
  const std::string& name = event.Name();
  if (name == GameCounter::EVENT_SCORE_UPDATED) {
    if (const auto score = event.Body().As<int32_t>()) onScoreUpdate(*score);
    return true;
  }
  // The kill counts follow their events: a HUD number that stood still all run would read wrong.
  if (name == GameCounter::EVENT_BOSS_KILL_CHANGE) {
    if (const auto count = event.Body().As<int64_t>()) onBossKillsUpdate(*count);
    return true;
  }
  if (name == GameCounter::EVENT_SHADOW_KILL_CHANGE) {
    if (const auto count = event.Body().As<int64_t>()) onShadowKillsUpdate(*count);
    return true;
  }
  // The HUD has no text for these two counts, so they are taken without any change on screen.
  if (name == GameCounter::EVENT_SHADOW_COUNT_CHANGE || name == GameCounter::EVENT_SHADOW_TOTAL_COUNT_CHANGE)
    return true;
  return UIBase::OnEvent(event);
}

void GamePlayUI::onScoreUpdate(int32_t score) {
  CountingText::Set(_ScoreText.Get(), score, true);
}

void GamePlayUI::onBossKillsUpdate(int64_t count) {
  CountingText::Set(_BossText.Get(), count, true);
}

void GamePlayUI::onShadowKillsUpdate(int64_t count) {
  CountingText::Set(_ShadowText.Get(), count, true);
}

bool GamePlayUI::heroAlive() const {
  const HeroActor* hero = HeroActor::ActiveHero(GetWorld());
  return hero && hero->IsAlive();
}

// A world without a screen stack has nothing that could cover the HUD, so it counts as on top.
bool GamePlayUI::onTop() const {
  const ScreenStack* stack = ScreenStack::Of(GetWorld());
  return !stack || stack->Top() == this;
}

// Follows the toggle, not the run: it turns false as soon as the player resumes, while the run
// stays frozen until EVENT_RESUMED. Without a toggle it is false.
bool GamePlayUI::Paused() const {
  const ToggleButton* play = _PlayToggle.Get();
  return play && !play->IsOn();
}

void GamePlayUI::togglePause() {
  // Not over the death sequence: dying, dead or reviving, the run is not the player's to pause.
  if (!heroAlive()) return;
  if (ToggleButton* play = _PlayToggle.Get()) play->SetIsOn(!play->IsOn());  // the click, then the change
}

// Returns true even when another screen is on top or the hero is dead, so the key goes no further.
bool GamePlayUI::OnBack() {
  if (onTop()) togglePause();
  return true;
}

void GamePlayUI::OnUpdate() {
  // The pad's east button is the back key already; start is the pad's own pause button. The press is
  // read first: it is rare, and asking the stack is not free.
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (input && input->Pads().Pause().pressed) onPausePressed();
}

void GamePlayUI::onPausePressed() {
  if (onTop()) togglePause();
}

void GamePlayUI::onPlayStateChange(bool playable) {
  nw::Animator* overlay = _PauseAnimator.Get();
  // Each change gets its own number, which tells a late callback that it is out of date. Pause
  // takes 1 and a quick resume takes 2: the pause callback still holds 1, so it sets no focus and
  // shows no banner over the running game.
  const uint64_t serial = ++_pauseSerial;
  if (!playable) {
    nw::Log::Info("Pause Game");
    // The run freezes before the overlay starts to come in.
    LumControlCenter::Instance().FireEvent(EVENT_PAUSED);
    const auto done = [this, serial] {
      nw::Log::Info("Pause Game Done");
      if (serial != _pauseSerial) return;
      // Focus waits for the end of the animation because focusResume gives up on a button that is
      // not yet active and enabled.
      focusResume();
      // A pause is a break in play: the banner shows under the overlay until the player resumes.
      AdsManager::ShowBanner();
    };
    // Without an overlay there is no animation to wait for, so the final steps run at once.
    if (!overlay) {
      done();
      return;
    }
    ComponentExtension::PlayAnimation(this, overlay, ANI_STATE_PAUSE,
                                      [done](const std::string&, bool finished) {
                                        if (finished) done();
                                      });
    return;
  }
  AdsManager::RemoveBanner();
  // Takes the focus off the resume button before the overlay leaves, so that keys no longer act on
  // it. Focus on any other widget is left alone.
  if (nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine());
      ui && _ResumeButton && ui->Focused() == _ResumeButton.Get())
    ui->SetFocus(nullptr);
  const auto resume = [this, serial] {
    // A pause pressed again during the resume animation keeps the run frozen.
    if (serial != _pauseSerial) return;
    nw::Log::Info("Resume Game Done");
    LumControlCenter::Instance().FireEvent(EVENT_RESUMED);
  };
  if (!overlay) {
    resume();
    return;
  }
  ComponentExtension::PlayAnimation(this, overlay, ANI_STATE_RESUME,
                                    [resume](const std::string&, bool finished) {
                                      if (finished) resume();
                                    });
}

void GamePlayUI::focusResume() {
  nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine());
  nw::ui::Button* resume = _ResumeButton.Get();
  if (!ui || !resume || !resume->IsActiveAndEnabled()) return;
  // Keys and pads find the resume button under the focus frame; a finger needs no frame.
  const nw::Input* input = GetEngine().Get<nw::Input>();
  // The frame is left out only if the last device was touch; with no input service it is drawn.
  ui->SetFocus(resume, !input || input->LastDevice() != nw::InputDevice::Touch);
}

// NONE goes to BEGIN on the first switch-on, then the toggle moves between BEGIN and PAUSE; DONE
// is final. A value that fits the current state is ignored, such as off in NONE, so no event is
// fired twice for one choice.
void GamePlayUI::onRecordStateChange(bool record) {
  switch (_recording) {
    case RECORDING_STATE::NONE:
      if (record) beginRecording();
      break;
    case RECORDING_STATE::BEGIN:
      if (!record) pauseRecording();
      break;
    case RECORDING_STATE::PAUSE:
      if (record) resumeRecording();
      break;
    case RECORDING_STATE::DONE:
      break;
  }
}

void GamePlayUI::enableRecording(bool v) {
  _recordingEnabled = v;
  if (ToggleButton* record = _RecordToggle.Get()) {
    record->SetInteractable(v);
    // Where nothing can record, the toggle would only be clutter in the corner.
    record->Object().SetActive(v);
  }
  // The mark starts hidden, and the blink relies on that: its first step flips the mark to
  // visible.
  if (nw::ui::Text* mark = _RecordText.Get()) mark->Object().SetActive(false);
}

void GamePlayUI::showManualRecordState(bool v) {
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  nw::ui::Text* mark = _RecordText.Get();
  if (!tweens || !mark) return;
  if (!_recordStateAction.IsActive()) {
    // Ending the run kills every tween; the next use builds the blink again.
    nw::Handle<nw::GameObject> target(&mark->Object());
    // One loop flips the mark and waits 1, so it is shown for one interval and hidden for the
    // next, without end. The callback holds a handle instead of a pointer because the mark may be
    // gone when a flip comes due.
    _recordStateAction = tweens->Sequence()
                             .AppendCallback([target] {
                               if (nw::GameObject* m = target.Get()) m->SetActive(!m->ActiveSelf());
                             })
                             .AppendInterval(1)
                             .SetLoops(-1)
                             .SetUnscaled()
                             .SetLink(this)
                             .Pause();
  }
  if (v) {
    _recordStateAction.Play();
  } else {
    // The blink stops before the mark is hidden, since a later flip would bring it back. The
    // explicit hide is needed because the pause may fall in a visible interval.
    _recordStateAction.Pause();
    mark->Object().SetActive(false);
  }
}

// Reached only from NONE; later switch-ons go through resumeRecording, which leaves the length
// setting alone. The length is set before the event goes out, so listeners find it in place.
void GamePlayUI::beginRecording() {
  _recording = RECORDING_STATE::BEGIN;
  showManualRecordState(true);
  ReplayService::Instance().SetUnlimitedLength();
  LumControlCenter::Instance().FireEvent(EVENT_RECORD_STATE, true);
}

void GamePlayUI::resumeRecording() {
  _recording = RECORDING_STATE::BEGIN;
  showManualRecordState(true);
  LumControlCenter::Instance().FireEvent(EVENT_RECORD_STATE, true);
}

void GamePlayUI::pauseRecording() {
  _recording = RECORDING_STATE::PAUSE;
  showManualRecordState(false);
  LumControlCenter::Instance().FireEvent(EVENT_RECORD_STATE, false);
}

void GamePlayUI::stopRecording() {
  _recording = RECORDING_STATE::DONE;
  showManualRecordState(false);
  if (nw::ui::Text* mark = _RecordText.Get()) mark->Object().SetActive(false);
  LumControlCenter::Instance().FireEvent(EVENT_RECORD_STATE, false);
}

}  // namespace nightwick
