#pragma once
#include <memory>

#include "nw/core/Engine.h"
#include "nw/tween/Tweens.h"

namespace tweentest {

/// An engine with the tween module installed; frames are 0.1 s unless said otherwise.
struct TweenFixture {
  std::unique_ptr<nw::Engine> engine;
  nw::Tweens* tweens = nullptr;
  TweenFixture() {
    nw::EngineConfig config;
    config.seeded = true;
    config.seed = 7;
    engine = std::make_unique<nw::Engine>(config);
    tweens = &engine->AddModule(std::make_unique<nw::Tweens>(*engine));
  }
  nw::GameObject* Object(const char* name = "Target") { return engine->GetWorld().CreateObject(name); }
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
};

}  // namespace tweentest
