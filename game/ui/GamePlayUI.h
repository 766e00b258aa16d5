#pragma once
// The head-up display of a run: the score, the run's boss kills and shadow kills (each number counting
// to its new value when it changes), the play/pause toggle with the pause overlay its own animator plays
// (go home, a fresh run, and a resume button for keys and pads), and the record toggle with its
// blinking mark. Pausing freezes the run before the overlay comes in, and the banner advertisement
// shows once it is in; resuming takes the banner away at once and unfreezes the run only once the
// overlay has gone. The back key (Escape, Android back, a controller's east button) and a
// controller's start button toggle pause while the hero is alive, and never leave the run. The HUD talks
// to the run through events: it cannot see the scene controller above it.
#include <cstdint>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/platform/Locale.h"
#include "nw/tween/Tween.h"
#include "ui/UIBase.h"

namespace nw {
class Animator;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace nw

namespace nightwick {

class ToggleButton;

/// The run's HUD; see the top of this file.
class GamePlayUI : public UIBase {
 public:
  /// The player paused with the toggle: the run freezes (its recording pauses, its music too).
  static constexpr const char* EVENT_PAUSED = "Event.UI.GamePlay.Paused";
  /// The resume animation is over: the run goes on (and its recording, if one is wanted).
  static constexpr const char* EVENT_RESUMED = "Event.UI.GamePlay.Resumed";
  /// The player chose whether the rest of the run is recorded; body: record (bool).
  static constexpr const char* EVENT_RECORD_STATE = "Event.UI.GamePlay.Record";
  /// The type name of the HUD.
  static constexpr const char* UI_TYPE = "UI_GAMEPLAY";
  /// The overlay's animator states.
  static constexpr const char* ANI_STATE_PAUSE = "Pause";
  static constexpr const char* ANI_STATE_RESUME = "Resume";
  /// The recording mark's text.
  static constexpr const char* RECORDING_TEXT_CN = "录像中, 请微笑 ...";
  static constexpr const char* RECORDING_TEXT = "REC";

  /// Where the record toggle stands.
  enum class RECORDING_STATE : int32_t { NONE = 0, BEGIN = 1, PAUSE = 2, DONE = 3 };

  /// Serialized fields (after the screen's): "_PlayToggle", "_GoHomeButton", "_ReplayButton",
  /// "_RecordToggle", "_ScoreText", "_RecordText", "_BossText", "_ShadowText", "_PauseAnimator",
  /// "_ResumeButton".
  static void DescribeFields(nw::FieldTable<GamePlayUI>& t);
  /// Child names "PlayToggle", "GoHomeButton", "ReplayButton", "RecordButton", "MoneyText",
  /// "RecordingMark"; the type name.
  void StaticBindUIComponents() override;

  /// The recording mark's text for the system language: Chinese for (Simplified) Chinese, else "REC".
  static const char* RecordingText(nw::SystemLanguage language);

  /// Whether the run is paused by the toggle (the overlay is in or coming in).
  bool Paused() const;
  RECORDING_STATE Recording() const { return _recording; }
  /// Whether recording can be chosen here (a ready recorder, on a phone).
  bool RecordingEnabled() const { return _recordingEnabled; }

  /// The back key: pause or resume while the hero is alive; used either way (a run is never left by it).
  bool OnBack() override;

  nw::Handle<ToggleButton> _PlayToggle;      ///< on = playing, off = paused
  nw::Handle<nw::ui::Button> _GoHomeButton;  ///< on the overlay: home
  nw::Handle<nw::ui::Button> _ReplayButton;  ///< on the overlay: a fresh run
  nw::Handle<ToggleButton> _RecordToggle;    ///< on = record the rest of the run
  nw::Handle<nw::ui::Text> _ScoreText;
  nw::Handle<nw::ui::Text> _RecordText;      ///< the blinking recording mark
  nw::Handle<nw::ui::Text> _BossText;        ///< the run's boss kills
  nw::Handle<nw::ui::Text> _ShadowText;      ///< the run's shadow kills
  nw::Handle<nw::Animator> _PauseAnimator;   ///< plays "Pause" and "Resume" on the overlay
  nw::Handle<nw::ui::Button> _ResumeButton;  ///< on the overlay: back to the run (the keys' and pads' way)

 protected:
  /// The four widget bindings, the resume button, and whether recording can be chosen.
  void BindUIComponents() override;
  /// The score, boss and shadow kills of the run, and the recording mark's text.
  void UpdateData() override;
  /// The counter's score, kill and shadow events.
  void addEventsToList() const override;
  /// Numbers follow the counter's events.
  bool OnEvent(ILumEvent& event) override;
  /// A controller's start button works as the back key does.
  void OnUpdate() override;

 private:
  bool heroAlive() const;
  bool onTop() const;
  void togglePause();
  /// The pad's pause button, out of the frame's own path (it is rarely down).
  [[gnu::noinline]] void onPausePressed();
  void focusResume();
  void onPlayStateChange(bool playable);
  void onRecordStateChange(bool record);
  void enableRecording(bool v);
  void showManualRecordState(bool v);
  void beginRecording();
  void pauseRecording();
  void resumeRecording();
  void stopRecording();
  void onScoreUpdate(int32_t score);
  void onBossKillsUpdate(int64_t count);
  void onShadowKillsUpdate(int64_t count);

  RECORDING_STATE _recording = RECORDING_STATE::NONE;
  nw::Tween _recordStateAction;
  bool _recordingEnabled = false;
  uint64_t _pauseSerial = 0;
};

}  // namespace nightwick
