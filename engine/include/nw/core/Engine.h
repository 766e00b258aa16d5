#pragma once
// The engine: owns the world, time, routines, random source, content and the modules (physics,
// rendering, input, audio...), and runs one frame in the order written in docs/architecture.md.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "nw/core/ComponentRegistry.h"
#include "nw/core/Content.h"
#include "nw/core/Random.h"
#include "nw/core/SceneManager.h"
#include "nw/core/Scheduler.h"
#include "nw/core/Time.h"
#include "nw/core/World.h"

namespace nw {

class Engine;

/// A subsystem plugged into the frame. Every hook is optional.
class Module {
 public:
  virtual ~Module() = default;
  /// Start of the frame, before anything else (platform events, input).
  virtual void BeginFrame(Engine&) {}
  /// After every component's physics step: the simulation itself and its contact reports.
  virtual void FixedStep(Engine&, float /*dt*/) {}
  /// After frame updates and routines (animators, tweens).
  virtual void AfterUpdate(Engine&) {}
  /// After late updates: drawing.
  virtual void Render(Engine&) {}
  /// Last, after end-of-frame work (presenting).
  virtual void EndFrame(Engine&) {}
};

/// A module's hooks, in the order a frame calls them.
enum class ModuleHook { BeginFrame, FixedStep, AfterUpdate, Render, EndFrame, Count };

/// The hooks module type M overrides (bit 1 << ModuleHook), so that a frame passes by the modules that
/// leave a hook empty. An override that cannot be seen (private or protected) counts as one; a plain
/// Module takes every hook.
template <class M>
constexpr uint8_t ModuleHooksOf() {
  constexpr auto bit = [](ModuleHook h) { return static_cast<uint8_t>(1u << static_cast<int>(h)); };
  if constexpr (std::is_same_v<M, Module>) {
    return static_cast<uint8_t>(bit(ModuleHook::Count) - 1);
  } else {
    using Plain = void (Module::*)(Engine&);
    using Step = void (Module::*)(Engine&, float);
    uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&M::BeginFrame), Plain>; })
      hooks |= bit(ModuleHook::BeginFrame);
    if constexpr (!requires { requires std::is_same_v<decltype(&M::FixedStep), Step>; })
      hooks |= bit(ModuleHook::FixedStep);
    if constexpr (!requires { requires std::is_same_v<decltype(&M::AfterUpdate), Plain>; })
      hooks |= bit(ModuleHook::AfterUpdate);
    if constexpr (!requires { requires std::is_same_v<decltype(&M::Render), Plain>; })
      hooks |= bit(ModuleHook::Render);
    if constexpr (!requires { requires std::is_same_v<decltype(&M::EndFrame), Plain>; })
      hooks |= bit(ModuleHook::EndFrame);
    return hooks;
  }
}

struct EngineConfig {
  std::filesystem::path contentDir = "content";
  std::filesystem::path assetDir = "content";
  uint64_t seed = 0;
  bool seeded = false;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(const EngineConfig& config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& GetWorld() { return *world_; }
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Scheduler& Routines() { return scheduler_; }
  Random& Rng() { return random_; }
  Content& GetContent() { return content_; }
  ContentLoader& Loader() { return *loader_; }
  SceneManager& Scenes() { return *scenes_; }
  ComponentRegistry& Registry() { return registry_; }
  const EngineConfig& Config() const { return config_; }
  bool Headless() const { return config_.headless; }

  /// Instantiates a template by content path as a live root (or child of `parent`); nullptr and a
  /// logged error when the template is missing or broken.
  GameObject* Instantiate(const TemplateRef& ref, GameObject* parent = nullptr);

  /// Adds a module; it is called in the order added within each hook. Each hook calls only the modules
  /// whose type (the type it is added as) overrides it; one added as a plain Module takes every hook.
  template <class M>
  M& AddModule(std::unique_ptr<M> module) {
    M& ref = *module;
    modules_.push_back(std::move(module));
    constexpr uint8_t hooks = ModuleHooksOf<M>();
    for (int h = 0; h < static_cast<int>(ModuleHook::Count); ++h)
      if (hooks & (1u << h)) hooked_[h].push_back(&ref);
    Index(typeid(M), ref);
    return ref;
  }
  /// The module of type M, or nullptr. Called every frame from many places: one slot picked by the
  /// address of M's type identity mostly answers at once; the list is walked only when the slot holds
  /// another type, and type names are compared only when no module was added with that very identity.
  template <class M>
  M* Get() const {
    const std::type_info* want = &typeid(M);
    const auto& [type, m] = bySlot_[SlotOf(want)];
    if (type == want) return static_cast<M*>(m);
    return static_cast<M*>(FindModule(*want));
  }

  /// Runs one frame of `realSeconds` (1/60 in headless runs).
  void Frame(double realSeconds);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  EngineConfig config_;
  Time time_;
  Random random_;
  ComponentRegistry registry_;
  Content content_;
  std::unique_ptr<World> world_;
  Scheduler scheduler_;
  std::unique_ptr<ContentLoader> loader_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<Module>> modules_;
  /// The modules of `hook`, in the order added.
  const std::vector<Module*>& Hooked(ModuleHook hook) const { return hooked_[static_cast<int>(hook)]; }
  std::vector<Module*> hooked_[static_cast<int>(ModuleHook::Count)];  // per hook, the modules overriding it
  using TypedModule = std::pair<const std::type_info*, Module*>;
  /// Makes `m` the module of `type` (replacing one added before as the same type) and refills bySlot_.
  void Index(const std::type_info& type, Module& m);
  /// The module of `type` from the list, or nullptr.
  Module* FindModule(const std::type_info& type) const;
  static constexpr size_t kTypeSlots = 32;
  static size_t SlotOf(const std::type_info* type) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 59);
  }
  std::vector<TypedModule> byType_;  // one per module type, last added wins
  // byType_ by the slot of each type's identity; of types sharing a slot the first added keeps it.
  // Rebuilt whenever byType_ changes, so it never holds a replaced module.
  std::array<TypedModule, kTypeSlots> bySlot_{};
  bool quit_ = false;
};

/// Registers the engine's own component types, in order.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace nw
