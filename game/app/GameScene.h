#pragma once
// The controller of the "Game" scene: one run. On its first frame it maps the selected level to a stage
// and a difficulty, picks the music, builds the stage from the chosen setup, creates the hero at its
// start marker, hands the game counter the saved data, shows the HUD and starts the replay recording
// (and, with --debug-keys, adds the development keys). Then it carries out what the screens ask: the
// HUD's pause and resume, the revive offer after a death (one revive a run, when coins or a video can
// pay), the result screen, the pause screen, and leaving the run for home or a fresh run, finishing the
// counter's run first. Time stands still while the hero is dead and while the run is paused.
#include <cstdint>
#include <string>
#include <vector>

#include "actors/GameCounter.h"
#include "app/SceneControl.h"
#include "app/SceneSetup.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Signal.h"
#include "ui/UIUtils.h"

namespace nw {
class GameObject;
}

namespace nightwick {

class HeroActor;
class UIBase;

/// Scene controller of "Game"; see the file comment.
class GameScene : public SceneControl {
 public:
  /// The scene this controller runs.
  static constexpr const char* SceneName = "Game";
  /// Levels from this one up are special levels.
  static constexpr int32_t LEVEL_SPECIAL_BASE = 99;
  /// The Christmas level.
  static constexpr int32_t XMAS_LEVEL = 100;
  /// Stage setup of the Christmas level.
  static constexpr int32_t XMAS_LEVEL_INDEX = 3;
  /// Highest music list index drawn for a normal run.
  static constexpr int32_t DEFAULT_BGM_MAX_INDEX = 3;
  /// Music list index of a normal run's special (boss) music.
  static constexpr int32_t SPECIAL_BGM_NORMAL = 4;
  /// Music list index of the Christmas level's music.
  static constexpr int32_t DEFAULT_BGM_XMAS = 5;
  /// Music list index of the Christmas level's special music.
  static constexpr int32_t SPECIAL_BGM_XMAS = 6;
  /// Real seconds between "go home" or "replay" from the pause screen and the scene switch.
  static constexpr float LEAVE_ON_PAUSE_DELAY = 0.1f;
  /// Placement of the rewarded video that pays for a revive.
  static constexpr const char* REVIVE_VIDEO_PLACEMENT = GameCounter::REVIVE_VIDEO_PLACEMENT;

  /// The stage and difficulty a level plays.
  struct StageChoice {
    int32_t sceneIndex;  ///< index into the stage setups; negative: a random stage
    bool hardMode;       ///< odd levels and the Christmas level are hard
  };
  /// Below LEVEL_SPECIAL_BASE: stage level / 2, hard when odd. XMAS_LEVEL: stage XMAS_LEVEL_INDEX, hard.
  /// Any other level keeps `currentIndex` and plays normal.
  static StageChoice ChooseStage(int32_t level, int32_t currentIndex);

  /// The scene name above.
  std::string SCENE_TYPE() const override { return SceneName; }

  /// Time stops (scale 0); with `pauseMusic` the music pauses too.
  void PauseGame(bool pauseMusic);
  /// Time runs again (scale 1) and the music resumes.
  void ResumeGame();
  /// Remembers whether the replay was recording and pauses it if it was.
  void SaveRecordStateAndPause();
  /// If a recording was remembered: resumes it when paused, else starts a new one. Forgets it either way.
  void ResumeSaveRecordState();
  /// Sets whether a recording should run when play resumes.
  void UpdateRecordState(bool record) { _savedRecordingState = record; }
  /// Opens the pause screen as the current pop-up (for a pause control placed in the scene).
  void OnPauseUI();
  /// The back key when no screen used it: a run is never left by it (the HUD pauses on it).
  bool OnBackKey() override;

  /// Makes the run's counter when the scene brings none.
  void OnCreate() override;
  /// Observes the hero's, the pop-up screens' and the leave events.
  bool OnEvent(ILumEvent& event) override;
  /// The hero's, the screens' and the HUD's events, in reaction order.
  std::vector<std::string> InterestedEvents() const override;

  /// The stage setup index of this run (−1 before the stage is chosen).
  int32_t ActiveSceneIndex() const { return _activeSceneIndex; }
  /// Whether this run is in hard mode.
  bool HardMode() const { return _hardMode; }
  /// What the stage setup made for this run.
  const ActiveSceneSetup& ActiveSetup() const { return _activeSceneSetup; }
  /// The hero of this run, or nullptr.
  HeroActor* Hero() const;
  /// The screen popped up now (pause, revive offer or result), or nullptr.
  UIBase* CurrentPopUI() const;
  /// The pause screen, revive offer and result screen once made.
  UIBase* PauseUI() const;
  UIBase* RetryUI() const;
  UIBase* ResultUI() const;

  /// Serialized fields (after the scene control's): "_PauseUITemplate", "_RetryUITemplate",
  /// "_ResultUITemplate", "_HeroPosition", "_HeroTemplate", "_SceneSetups", "_GamePlayUI".
  static void DescribeFields(nw::FieldTable<GameScene>& t);

  nw::TemplateRef _PauseUITemplate;   ///< the pause screen
  nw::TemplateRef _RetryUITemplate;   ///< the revive offer
  nw::TemplateRef _ResultUITemplate;  ///< the result screen
  nw::Handle<nw::GameObject>
      _HeroPosition;                     ///< marker of the hero's start; removed once the hero stands there
  nw::TemplateRef _HeroTemplate;         ///< the hero
  std::vector<SceneSetup> _SceneSetups;  ///< the stages, by index
  nw::Handle<UIBase> _GamePlayUI;        ///< the HUD placed in the scene

 public:
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Level 100: default music 5, special 6; any other: default a random 0..3, special 4.
  void initBGM() override;
  /// Level to stage, music, stage, advertising, hero, replay.
  void onStartScene() override;

 private:
  /// Whether this run is a replay's playback.
  bool playback();
  void initStage();
  void createHero();
  void startRecording();
  void onHeroDeadDone();
  /// A revive paid by coins (`byMoney`) or a video: the offer closes, then the hero revives.
  void retry(bool byMoney);
  /// The revive video has gone: watched to its end, the hero revives; closed early, the offer stays.
  void onReviveVideoDone(bool complete);
  /// The offer closes, then the hero revives.
  void reviveAfterRetry(bool byMoney);
  void noRetry();
  void resume();
  /// Dead or reviving: time stays stopped until the death sequence ends.
  bool heroInDeath() const;
  /// Whether `screen` is the pop-up up now.
  bool isCurrent(const nw::Handle<UIBase>& screen) const;
  void finishGame();
  void leaveOnPause(const char* command);
  void leaveNow(const char* command);
  /// A run pauses while the window is in the background and resumes when it comes back, unless
  /// something else (death, the pause screen) stopped time meanwhile.
  void onFocusChanged(bool focused);
  /// Makes the screen on first use (handing it the saved data), shows it as the current pop-up and runs
  /// `onOpen` once it has shown.
  UIBase* openPopWindow(nw::Handle<UIBase>& slot, const nw::TemplateRef& screen, UIUtils::Callback onOpen);

  nw::Handle<UIBase> _activePauseUI;
  nw::Handle<UIBase> _activeRetryUI;
  nw::Handle<UIBase> _activeResultUI;
  nw::Handle<UIBase> _currentPopUI;
  nw::Handle<HeroActor> _hero;
  ActiveSceneSetup _activeSceneSetup;
  int32_t _activeSceneIndex = -1;
  bool _hardMode = false;
  bool _savedRecordingState = false;
  bool _pausedForFocus = false;
  bool _reviveVideoUp = false;        // the revive video is playing
  bool _reviveVideoDeclined = false;  // closed early: not asked for again at this death
  nw::Connection _focusListener;
};

}  // namespace nightwick
