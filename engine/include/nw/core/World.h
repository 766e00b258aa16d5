#pragma once
// The World owns every scene object, runs the component lifecycle and keeps the handle table.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/ComponentRegistry.h"
#include "nw/core/GameObject.h"
#include "nw/core/Handle.h"
#include "nw/core/Signal.h"

namespace nw {

class Engine;

class World {
 public:
  World(Engine& engine, ComponentRegistry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& GetEngine() const { return engine_; }
  ComponentRegistry& Registry() const { return registry_; }
  SlotTable& Slots() { return slots_; }

  /// A new active root object (or a child of `parent`) in the running world.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// A new object outside the running world (templates, staged loads): no lifecycle calls until
  /// it is made live with Adopt.
  GameObject* CreateDetached(std::string name);
  /// Deep copy of `source` and its subtree with components and field values. References into the copied
  /// tree point at the copy; references outside it are kept. The copy is live, under `parent`.
  GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
  /// Deep copy like Instantiate, but detached (outside the running world, no lifecycle).
  GameObject* CloneDetached(const GameObject& source);
  /// Makes a detached root live (as a root of the running world) and runs its lifecycle.
  void Adopt(GameObject* detachedRoot);

  /// Destroys at once: OnDisable and OnDestroy run (children first), handles read empty immediately;
  /// memory is freed at the end of the frame, so destroying from inside a callback is safe.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Destroys when the current frame ends.
  void DestroyAtEndOfFrame(GameObject* object);
  /// Destroys after `delay` seconds of game time.
  void DestroyAfter(GameObject* object, float delay);
  /// Keeps a root object (a child is made a root) when a new scene replaces the current one.
  void MarkPersistent(GameObject* object);

  /// First live component of type T on an active object, in scene order, or nullptr.
  template <class T>
  T* FindFirst() const {
    for (Component* c : components_)
      if (c && !c->destroyed_ && c->object_->ActiveInHierarchy())
        if (auto* t = c->template As<T>()) return t;
    return nullptr;
  }
  /// Every live component of type T on an active object, in scene order.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && !c->destroyed_ && c->object_->ActiveInHierarchy())
        if (auto* t = c->template As<T>()) out.push_back(t);
    return out;
  }
  /// First live root object with this name.
  GameObject* FindRoot(std::string_view name) const;
  /// The live root objects, in order.
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const { return objectCount_; }
  /// An object that asked (GameObject::WatchTransformOnce) has a stale world transform now; heard at
  /// once, also in the middle of a walk.
  Signal<GameObject&>& TransformWatched() { return transformWatched_; }

  // ---- Frame phases, driven by the Engine in the order of docs/architecture.md ----
  void RunStarts() {
    if (!pendingStart_.empty()) StartPending();
  }
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Runs end-of-frame and due delayed destroys; frees destroyed objects.
  void EndFrame() {
    if (!endOfFrameDestroy_.empty() || !delayedDestroy_.empty()) DestroyQueued();
    CollectGarbage();
  }
  /// Destroys every live root that is not persistent (a scene load).
  void DestroySceneObjects();

  // ---- Used by GameObject and Component ----
  void OnComponentAdded(Component& c);
  void SetObjectActive(GameObject& o, bool active);
  void SetComponentEnabled(Component& c, bool enabled);
  void Reparent(GameObject& o, GameObject* parent);
  /// Frees everything destroyed so far (also done by EndFrame).
  void CollectGarbage() {
    if (walking_ == 0 && (compactNeeded_ || !graveyard_.empty() || !componentGraveyard_.empty())) Collect();
  }

 private:
  void Activate(GameObject& o);    // subtree became active in hierarchy
  void Deactivate(GameObject& o);  // subtree left
  void Collect();
  void StartPending();
  /// The end-of-frame destroys and the delayed ones that are due.
  void DestroyQueued();
  void EnterComponent(Component& c);
  void LeaveComponent(Component& c);
  /// OnDisable, OnDestroy, out of the scene list and the handle table (memory stays until collected).
  void RetireComponent(Component& c);
  void DestroyTree(GameObject& o);
  void MakeLive(GameObject& o);
  std::unique_ptr<GameObject> Detach(GameObject& o);
  GameObject* CopyTree(const GameObject& src, GameObject* parent, CopyContext& ctx,
                       std::vector<std::pair<const Component*, Component*>>& pairs);
  GameObject* Copy(const GameObject& source);
  /// Calls hook `Hook` (0 fixed update, 1 update, 2 late update) on the started live components of its
  /// list, in scene order.
  template <int Hook>
  void Walk();
  /// Into the scene-order list and the lists of the per-frame hooks its type overrides.
  void List(Component& c);
  void Unlist(Component& c);
  /// Keeps the hook lists' copy of "started and live" in step with the component's.
  void UpdateHookReady(Component& c);
  /// Brings the components' IsActiveAndEnabled up to date after the flags it reads changed (their
  /// own, or the object's activity or destruction); done at each change, before any callback runs.
  static void UpdateActiveAndEnabled(Component& c);
  static void UpdateActiveAndEnabled(GameObject& o);

  Engine& engine_;
  ComponentRegistry& registry_;
  SlotTable slots_;
  Signal<GameObject&> transformWatched_;  // before the objects, so it outlives them
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> detached_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Component*> components_;  // live world components in scene order; null when removed
  // The components whose type overrides OnFixedUpdate, OnUpdate, OnLateUpdate, each in scene order,
  // with whether each is started and live, so that a walk passes the others without reading them.
  struct HookEntry {
    Component* component;  // null when removed
    bool ready;
  };
  std::vector<HookEntry> hookLists_[3];
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<GameObject>> endOfFrameDestroy_;
  struct Delayed {
    Handle<GameObject> object;
    double due;
  };
  std::vector<Delayed> delayedDestroy_;
  size_t objectCount_ = 0;
  int walking_ = 0;  // > 0 while a phase walks components_
  bool compactNeeded_ = false;
};

}  // namespace nw
