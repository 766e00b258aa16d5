/*
 * Overrides only the scene name; the run flow is inherited unchanged.
 */
#include "app/ChampionshipScene.h"

namespace nightwick {

std::string ChampionshipScene::SCENE_TYPE() const {
  return SceneName;
}

}  // namespace nightwick
