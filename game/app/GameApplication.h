#pragma once
// The one application object. It comes with the first scene and survives every later load (a copy in a
// later scene removes itself), registers the application commands, runs the start-up sequence through
// "Command.GameApp.Init", owns the player's saved data, knows the active scene controller and the level
// chosen for the next run, and loads scenes for the commands (one load at a time).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/GameData.h"
#include "nw/core/Component.h"
#include "nw/core/Handle.h"

namespace nw {
class PreferenceStore;
class SceneLoadOperation;
class World;
}  // namespace nw

namespace nightwick {

class SceneControl;

/// The application object; see the top of this file.
class GameApplication : public nw::Component {
 public:
  GameApplication();
  ~GameApplication() override;

  /// The application object of the running world, or nullptr.
  static GameApplication* Instance(nw::World& world);

  /// The player's saved data (kept in the engine's preference store, or in memory without one).
  GameData& CurrentAccount();
  /// The controller of the scene now running, or nullptr.
  SceneControl* ActiveScene() const;
  void SetActiveScene(SceneControl* scene);
  /// The level chosen for the next run (0 at start).
  int32_t SelectLevel() const { return _selectLevel; }
  void SetSelectLevel(int32_t level) { _selectLevel = level; }
  /// True from LoadScene until the next scene controller's first frame (or until the load failed).
  bool LoadingInProgress() const { return _loadingInProgress; }
  void SetLoadingInProgress(bool loading) { _loadingInProgress = loading; }
  /// The load operation last started (nullptr before the first).
  const std::shared_ptr<nw::SceneLoadOperation>& LoadOperation() const { return _loadOperation; }

  /// Called every frame with the load operation until it is done (the last call sees it done).
  using LoadCallback = std::function<void(nw::SceneLoadOperation&)>;
  /// Loads "scenes/<sceneName>" replacing the current scene; held back until allowed when
  /// `activeAfterLoad` is false. Ignored while a load is in progress.
  void LoadScene(const std::string& sceneName, bool activeAfterLoad, LoadCallback loadCallback);
  /// Lets (or stops) the pending load replace the current scene.
  void ActivateNextSceneOnLoad(bool allow);

  /// The start-up sequence, the action of "Command.GameApp.Init".
  void InitApp();
  /// The action of "Command.GameApp.Start": quality LOW.
  void StartApp();

  /// Survive or remove itself; commands, the starting hero, start-up, and a --level run.
  void OnCreate() override;
  /// The back key goes to the scene when no screen took it, and quits when the scene takes nothing from
  /// it; watches the scene load.
  void OnUpdate() override;
  /// Takes its commands and settings binding away with it.
  void OnDestroy() override;

 private:
  void BeforeEverything();
  /// Advertising and analytics from their settings.
  void startAdsAndAnalytics();
  void startRequestedRun();

  std::unique_ptr<nw::PreferenceStore> _ownStore;  // only when the engine has no store
  std::unique_ptr<GameData> _gameData;
  nw::Handle<SceneControl> _activeScene;
  int32_t _selectLevel = 0;
  std::shared_ptr<nw::SceneLoadOperation> _loadOperation;
  LoadCallback _loadCallback;
  bool _loadingInProgress = false;
  bool _ownsCommands = false;
};

}  // namespace nightwick
