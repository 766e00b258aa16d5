#pragma once
// The game run in-process as `nightwick --headless --seed N` makes it: the shipped content over the
// built assets, the engine's and the game's components, the engine modules of a headless seeded run.
#include <cstdint>
#include <memory>
#include <string>

#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "app/RegisterGameComponents.h"
#include "data/GameIdentity.h"
#include "framework/Singleton.h"
#include "game/app/AppFixture.h"
#include "nw/core/Engine.h"
#include "runner/EngineModules.h"
#include "stage/SpriteManager.h"

namespace scenario {

/// A headless engine seeded with `seed`, every component type registered.
inline std::unique_ptr<nw::Engine> MakeHeadlessEngine(uint64_t seed) {
  nw::EngineConfig cfg;
  cfg.contentDir = apptest::ContentDir();
  cfg.assetDir = NW_TEST_ASSET_DIR;
  cfg.headless = true;
  cfg.seeded = true;
  cfg.seed = seed;
  auto engine = std::make_unique<nw::Engine>(cfg);
  nw::RegisterEngineComponents(engine->Registry());
  nightwick::RegisterGameComponents(engine->Registry());
  return engine;
}

/// Creates the modules of a headless run seeded with `seed` keeping its data in `dataDir`; false with
/// the reason in `error`.
inline bool CreateHeadlessModules(nw::Engine& engine, nw::EngineModules& modules, uint64_t seed,
                                  const std::string& dataDir, std::string& error) {
  nw::RunOptions opts;
  opts.headless = true;
  opts.seed = seed;
  opts.dataDir = dataDir;
  return modules.Create(engine, opts, nightwick::GameIdentity(), error);
}

/// Forgets what one in-process run leaves behind for the next: the process state and the run's
/// remembered scene singletons.
inline void ForgetRunState() {
  apptest::ForgetProcessState();
  nightwick::SingletonComponent<nightwick::SpriteManager>::Forget();
  nightwick::SingletonComponent<nightwick::HeroActor>::Forget();
  nightwick::SingletonComponent<nightwick::GameCounter>::Forget();
}

}  // namespace scenario
