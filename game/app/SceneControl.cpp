/*
 * Ties a scene's controller to the application while it is enabled and puts the scene into its
 * opening state on start. Enabling makes the controller the active scene and subscribes it to
 * events; disabling undoes both. Starting clears the loading flag and restores the time scale
 * before onStartScene resets the music indices and may choose a track through PlayBGM. Screenshots
 * take a separate path: capture, name, save.
 */
#include "app/SceneControl.h"

#include "app/GameApplication.h"
#include "audio/AudioController.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/render/Renderer.h"
#include "services/AdsManager.h"
#include "stage/Tools.h"

namespace nightwick {

void SceneControl::DescribeFields(nw::FieldTable<SceneControl>& t) {
  t.Field("_PlayBGMOnLoad", &SceneControl::_PlayBGMOnLoad)
      .Field("_BGMList", &SceneControl::_BGMList)
      .Field("_ScreenshotFolder", &SceneControl::_ScreenshotFolder);
}

void SceneControl::OnEnable() {
  GameApplication* app = GameApplication::Instance(GetWorld());
  // Without an application the event registration is skipped too, while OnDisable unregisters in
  // either case.
  if (!app) return;
  if (app->ActiveScene() != this) app->SetActiveScene(this);
  LumControlCenter::Instance().RegisterEventObserverEx(*this);
}

void SceneControl::OnDisable() {
  LumControlCenter::Instance().UnregisterEventObserverEx(*this);
  GameApplication* app = GameApplication::Instance(GetWorld());
  // Another controller may have become active before this one is disabled; clearing without the
  // check would drop that newcomer.
  if (app && app->ActiveScene() == this) app->SetActiveScene(nullptr);
}

void SceneControl::OnStart() {
  if (GameApplication* app = GameApplication::Instance(GetWorld())) app->SetLoadingInProgress(false);
  // A scene starts with its clock going: whatever stopped time in the last one (a death, a pause) ended
  // with it. A playback that ends at its hero's death goes home straight from the frozen run.
  GetEngine().GetTime().SetTimeScale(1);
  AdsManager::RemoveBanner();
  onStartScene();
}

void SceneControl::initBGM() {
  _defaultBGM = -1;
  _specialBGM = -1;
}

void SceneControl::onStartScene() {
  // Runs on each start, so an index set earlier through SetDefaultBGM is lost; an override of
  // initBGM can choose the default music here, before it is played.
  initBGM();
  if (_PlayBGMOnLoad) PlayBGM(_defaultBGM);
}

void SceneControl::PlayBGM(int32_t index) {
  if (_BGMList.empty()) return;
  if (index < 0) index = GetEngine().Rng().Range(0, static_cast<int>(_BGMList.size()));
  // With 3 entries, index 2 plays the last one, while 3 returns here and leaves the current music
  // alone.
  if (index >= static_cast<int32_t>(_BGMList.size())) return;
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlayMusic(_BGMList[static_cast<size_t>(index)], true, BGM_VOLUME);
}

std::string SceneControl::ScreenshotName(int width, int height, std::time_t when) {
  char stamp[32] = "";
  std::tm local{};
  // After a failed strftime the buffer's contents are unspecified, so it is emptied; the name is
  // then like "screen_1920x1080_.png".
  if (!localtime_r(&when, &local) || std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local) == 0)
    stamp[0] = '\0';
  return "screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" + stamp + ".png";
}

std::optional<std::filesystem::path> SceneControl::TakeScreenshot() {
  nw::Renderer* renderer = GetEngine().Get<nw::Renderer>();
  if (!renderer) {
    nw::Log::Warning("Screenshot not taken: no renderer");
    return std::nullopt;
  }
  const nw::Image pixels = renderer->CaptureScreen();
  const std::string name = ScreenshotName(pixels.width, pixels.height, std::time(nullptr));
  return KetGame::Tools::SaveInDataFolder(GetEngine(), pixels,
                                          (std::filesystem::path(_ScreenshotFolder) / name).string());
}

bool SceneControl::OnEvent(ILumEvent&) {
  return true;
}

}  // namespace nightwick
