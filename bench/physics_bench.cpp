// Cost of one physics step: 100 dynamic bodies tumbling over 200 static colliders.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/CircleCollider2D.h"
#include "nw/physics/Physics.h"

namespace {

void BM_PhysicsStep100Bodies200Statics(benchmark::State& state) {
  nw::Engine engine;
  nw::RegisterPhysicsComponents(engine.Registry());
  nw::Physics& physics = engine.AddModule(std::make_unique<nw::Physics>());
  nw::World& world = engine.GetWorld();
  // A 20 x 10 grid of static blocks, a few bodies resting or falling into every gap.
  for (int i = 0; i < 200; ++i) {
    nw::GameObject* o = world.CreateObject("Block");
    o->SetLocalPosition({static_cast<float>(i % 20) * 2.0f, static_cast<float>(i / 20) * 3.0f});
    o->AddComponent<nw::BoxCollider2D>()->SetSize({1.5f, 0.5f});
  }
  for (int i = 0; i < 100; ++i) {
    nw::GameObject* o = world.CreateObject("Body");
    o->SetLocalPosition({static_cast<float>(i % 20) * 2.0f + 0.3f, 1.0f + static_cast<float>(i / 20) * 6.0f});
    o->AddComponent<nw::Rigidbody2D>();
    if (i % 2)
      o->AddComponent<nw::BoxCollider2D>()->SetSize({0.6f, 0.6f});
    else
      o->AddComponent<nw::CircleCollider2D>()->SetRadius(0.3f);
  }
  const float dt = engine.GetTime().FixedDeltaTime();
  for (int i = 0; i < 10; ++i) physics.FixedStep(engine, dt);  // settle the first contacts
  const std::vector<nw::Rigidbody2D*> bodies = world.FindAll<nw::Rigidbody2D>();
  for (auto _ : state) {
    // Keep the bodies awake so every step does the full work.
    for (auto* rb : bodies) rb->AddForce({0.01f, 0});
    physics.FixedStep(engine, dt);
  }
  state.SetLabel("100 dynamic bodies, 200 static colliders, one step incl. transform sync and reports");
}
BENCHMARK(BM_PhysicsStep100Bodies200Statics)->Unit(benchmark::kMicrosecond);

}  // namespace
