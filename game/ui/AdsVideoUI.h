#pragma once
// Our own rewarded video: a short clip of the game (AdsClip) with a countdown to the reward and a
// close button. Played to its end it says the reward is earned; closed before (the button or the back
// key) it says that nothing is earned. Either notice stays a moment, then the screen goes and the
// opener hears once whether the clip played to its end (false as well when the scene goes away under
// it). While it is up it is the top of the screen stack: input reaches only the video.
#include <functional>
#include <optional>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw::ui {
class Button;
class Text;
}  // namespace nw::ui

namespace nightwick {

class AdsClip;

/// The house rewarded video; see the top of this file.
class AdsVideoUI : public UIBase {
 public:
  /// Serialized fields (after the screen's): "_Clip", "_CountdownText", "_CloseButton", "_Countdown",
  /// "_RewardNotice", "_EarlyNotice", "_Seconds", "_NoticeSeconds".
  static void DescribeFields(nw::FieldTable<AdsVideoUI>& t);

  /// Plays the clip from its start; `ended` runs once when the screen has gone.
  void Play(std::function<void(bool complete)> ended);
  /// Real seconds played.
  float Played() const { return _played; }
  /// Whether the clip still plays (no notice yet).
  bool Playing() const { return IsActiveAndEnabled() && !_result; }
  /// Stops the clip before its end: no reward.
  void CloseEarly();
  /// The back key closes early while the clip plays; swallowed during a notice.
  bool OnBack() override;

  nw::Handle<AdsClip> _Clip;
  nw::Handle<nw::ui::Text> _CountdownText;
  nw::Handle<nw::ui::Button> _CloseButton;
  nw::Handle<nw::GameObject> _Countdown;     ///< the countdown badge and its label
  nw::Handle<nw::GameObject> _RewardNotice;  ///< "reward earned"
  nw::Handle<nw::GameObject> _EarlyNotice;   ///< "closed early: no reward"
  float _Seconds = 10;
  float _NoticeSeconds = 1.5f;

 protected:
  void BindUIComponents() override;
  void UpdateData() override;
  /// The clip and the countdown, in real time; then the notice.
  void OnUpdate() override;
  /// Tells the opener how it ended.
  void OnDisable() override;

 private:
  void finish(bool complete);
  void showCountdown();

  std::function<void(bool)> _ended;
  std::optional<bool> _result;
  float _played = 0;
  float _noticeLeft = 0;
  int _shownSeconds = -1;
  bool _hiding = false;
};

}  // namespace nightwick
