#pragma once
// The base of every scene controller. While enabled it is the application's active scene and observes
// the events it names; on its first frame it ends the scene load in progress, removes the banner and
// starts the scene's music from its music list.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundEnum.h"
#include "framework/LumEventObserver.h"
#include "framework/SceneMusic.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nightwick {

/// A scene controller; see the top of this file.
class SceneControl : public nw::Component, public ILumEventObserverEx, public SceneMusic {
 public:
  /// The scene name of the base class (derived controllers have their own).
  static constexpr const char* SceneName = "";
  /// Volume of scene music, 0..1.
  static constexpr float BGM_VOLUME = 0.75f;

  /// Play the default music when the scene starts.
  bool _PlayBGMOnLoad = false;
  /// The scene's music list.
  std::vector<MusicEnum> _BGMList;
  /// Where TakeScreenshot saves, under the data folder (the same folder as the F12 screenshots).
  std::string _ScreenshotFolder = "screenshots";

  /// Serialized fields: "_PlayBGMOnLoad", "_BGMList", "_ScreenshotFolder".
  static void DescribeFields(nw::FieldTable<SceneControl>& t);

  /// The scene this controller runs ("Home", "Game", ...).
  virtual std::string SCENE_TYPE() const { return SceneName; }
  /// Plays entry `index` of the music list (a negative index: a random entry), looping, at BGM_VOLUME.
  virtual void PlayBGM(int32_t index);

  /// Index into the music list of the default music; -1 for a random entry.
  int32_t DefaultBGM() const { return _defaultBGM; }
  void SetDefaultBGM(int32_t index) { _defaultBGM = index; }
  /// Index into the music list of the special (boss) music; -1 for a random entry.
  int32_t SpecialBGM() const { return _specialBGM; }
  void SetSpecialBGM(int32_t index) { _specialBGM = index; }
  /// PlayBGM(SpecialBGM()): a boss is out.
  void PlaySpecialBGM() override { PlayBGM(_specialBGM); }

  /// Becomes the application's active scene and registers its interested events.
  void OnEnable() override;
  /// Unregisters, and stops being the active scene if it still is.
  void OnDisable() override;
  /// Ends the load in progress, sets time going, removes the banner, then onStartScene().
  void OnStart() override;

  /// The back key (Escape, Android back, a controller's east button) when no screen used it: true when
  /// the scene did something with it; false lets the application quit. The base uses nothing.
  virtual bool OnBackKey() { return false; }

  /// A developer screenshot of the whole screen, drawn now: "screen_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png" in
  /// _ScreenshotFolder. The file, or nothing (with a warning) when it could not be saved.
  std::optional<std::filesystem::path> TakeScreenshot();
  /// The file name TakeScreenshot uses for a screen of `width` x `height` pixels at local time `when`.
  static std::string ScreenshotName(int width, int height, std::time_t when);

  /// Accepts every event.
  bool OnEvent(ILumEvent& event) override;
  /// No events.
  std::vector<std::string> InterestedEvents() const override { return {}; }

 protected:
  /// Resets both music indices to -1.
  virtual void initBGM();
  /// initBGM(), then the default music when _PlayBGMOnLoad.
  virtual void onStartScene();

 private:
  int32_t _defaultBGM = -1;
  int32_t _specialBGM = -1;
};

}  // namespace nightwick
