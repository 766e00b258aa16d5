/*
 * Owns the engine's parts and drives a frame through them in a fixed order. Time first decides how
 * many fixed steps are owed; then come starts, the steps, updates, routines, late updates,
 * rendering, end-of-frame routines, scene changes and garbage collection. Modules join in at their
 * hooks between these stages, and are found by type through a small index.
 */
#include "nw/core/Engine.h"

#include <algorithm>

#include "nw/core/Log.h"

namespace nw {

Engine::Engine(const EngineConfig& config)
    : config_(config),
      random_(config.seeded ? config.seed : std::random_device{}()),
      content_(config.contentDir, config.assetDir),
      world_(std::make_unique<World>(*this, registry_)),
      scheduler_(time_),
      loader_(std::make_unique<ContentLoader>(*world_, content_)),
      scenes_(std::make_unique<SceneManager>(*world_, *loader_)) {}

Engine::~Engine() {
  // The world goes first, while modules and routines it calls into still exist.
  world_.reset();
  modules_.clear();
}

// A template that cannot be loaded is logged and gives null, so callers must check the result.
GameObject* Engine::Instantiate(const TemplateRef& ref, GameObject* parent) {
  std::string error;
  GameObject* proto = loader_->Prototype(ref.path, &error);
  if (!proto) {
    Log::Error("Instantiate: {0}", error.empty() ? "no template '" + ref.path + "'" : error);
    return nullptr;
  }
  return world_->Instantiate(*proto, parent);
}

void Engine::Index(const std::type_info& type, Module& m) {
  const auto same = [&](const TypedModule& e) { return *e.first == type; };
  if (const auto entry = std::find_if(byType_.begin(), byType_.end(), same); entry != byType_.end())
    entry->second = &m;
  else
    byType_.emplace_back(&type, &m);
  // Rebuilt from scratch on each change. When two types share a slot the earlier entry keeps it;
  // FindModule still finds the other, as it scans byType_.
  bySlot_.fill({});
  for (const TypedModule& e : byType_) {
    TypedModule& slot = bySlot_[SlotOf(e.first)];
    if (!slot.first) slot = e;
  }
}

Module* Engine::FindModule(const std::type_info& type) const {
  for (const auto& [t, m] : byType_)
    if (t == &type) return m;
  for (const auto& [t, m] : byType_)  // the same type as seen from another library
    if (*t == type) return m;
  return nullptr;
}

void Engine::Frame(double realSeconds) {
  const int steps = time_.BeginFrame(realSeconds);
  for (Module* m : Hooked(ModuleHook::BeginFrame)) m->BeginFrame(*this);
  world_->RunStarts();
  // Zero steps is normal on a short frame. Starts run again after each step, so whatever became
  // due in it is started before the next step or update.
  for (int i = 0; i < steps; ++i) {
    time_.SetInFixedStep(true);
    world_->RunFixedUpdate();
    for (Module* m : Hooked(ModuleHook::FixedStep)) m->FixedStep(*this, time_.FixedDeltaTime());
    time_.SetInFixedStep(false);
    world_->RunStarts();
  }
  world_->RunUpdate();
  scheduler_.TickFrame();
  for (Module* m : Hooked(ModuleHook::AfterUpdate)) m->AfterUpdate(*this);
  world_->RunLateUpdate();
  for (Module* m : Hooked(ModuleHook::Render)) m->Render(*this);
  scheduler_.TickEndOfFrame();
  world_->EndFrame();
  // Scene switches wait until the updates and routine ticks are over, and come before the
  // collection.
  scenes_->Process();
  world_->CollectGarbage();
  for (Module* m : Hooked(ModuleHook::EndFrame)) m->EndFrame(*this);
}

}  // namespace nw
