#include "app/SceneControl.h"

#include "app/GameApplication.h"
#include "audio/AudioController.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "services/AdsManager.h"

namespace nightwick {

void SceneControl::DescribeFields(nw::FieldTable<SceneControl>& t) {
  t.Field("_PlayBGMOnLoad", &SceneControl::_PlayBGMOnLoad).Field("_BGMList", &SceneControl::_BGMList);
}

void SceneControl::OnEnable() {
  GameApplication* app = GameApplication::Instance(GetWorld());
  if (!app) return;
  if (app->ActiveScene() != this) app->SetActiveScene(this);
  LumControlCenter::Instance().RegisterEventObserverEx(*this);
}

void SceneControl::OnDisable() {
  LumControlCenter::Instance().UnregisterEventObserverEx(*this);
  GameApplication* app = GameApplication::Instance(GetWorld());
  if (app && app->ActiveScene() == this) app->SetActiveScene(nullptr);
}

void SceneControl::OnStart() {
  if (GameApplication* app = GameApplication::Instance(GetWorld())) app->SetLoadingInProgress(false);
  AdsManager::RemoveBanner();
  onStartScene();
}

void SceneControl::initBGM() {
  _defaultBGM = -1;
  _specialBGM = -1;
}

void SceneControl::onStartScene() {
  initBGM();
  if (_PlayBGMOnLoad) PlayBGM(_defaultBGM);
}

void SceneControl::PlayBGM(int32_t index) {
  if (_BGMList.empty()) return;
  if (index < 0) index = GetEngine().Rng().Range(0, static_cast<int>(_BGMList.size()));
  if (index >= static_cast<int32_t>(_BGMList.size())) return;
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlayMusic(_BGMList[static_cast<size_t>(index)], true, BGM_VOLUME);
}

bool SceneControl::OnEvent(ILumEvent&) {
  return true;
}

}  // namespace nightwick
