#pragma once
// A scene object: name, tag, activity, hierarchy, transform and the components it carries.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {

class World;
class Engine;
class ComponentRegistry;

class GameObject final : public Slotted {
 public:
  ~GameObject();

  World& GetWorld() const { return *world_; }
  Engine& GetEngine() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  /// The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and all its parents, and part of the running world (not a template or a staged load).
  bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  /// Activating runs OnCreate (first time), OnEnable and later OnStart on the components of the subtree
  /// that become active; deactivating runs OnDisable on them.
  void SetActive(bool active);
  /// Destroy was asked; handles to this object are already empty.
  bool IsDestroyed() const { return destroyed_; }
  /// Kept when a new scene is loaded (root objects only; a child is moved to the root).
  bool IsPersistent() const { return persistent_; }

  // ---- Hierarchy ----
  GameObject* Parent() const { return parent_; }
  /// Re-parents (nullptr makes it a root). With `keepWorld` the world position and scale stay.
  void SetParent(GameObject* parent, bool keepWorld = false);
  size_t ChildCount() const { return children_.size(); }
  GameObject& Child(size_t i) const { return *children_[i]; }
  /// Direct child by name, or a path of names separated by '/'; nullptr when absent.
  GameObject* FindChild(std::string_view nameOrPath) const;
  /// Whether `other` is this object or one of its descendants.
  bool IsAncestorOf(const GameObject& other) const;
  /// Path of names from the root, for messages ("Root/Child").
  std::string Path() const;

  // ---- Transform (rotation in degrees about z) ----
  Vec3 LocalPosition() const { return localPosition_; }
  // Writing the value a transform already holds (bit for bit) changes nothing, so nothing built from
  // it is rebuilt (animators write their poses every frame).
  void SetLocalPosition(Vec3 p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    ++revision_;
    InvalidateWorld();
  }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    if (std::bit_cast<uint32_t>(degrees) == std::bit_cast<uint32_t>(localRotation_)) return;
    localRotation_ = degrees;
    ++revision_;
    InvalidateWorld();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    ++revision_;
    ++scaleRevision_;
    InvalidateWorld();
  }
  /// Counts changes of the local transform, and of the local scale alone (or of the parent), so that
  /// what is built from a transform can tell it is still current without rebuilding it.
  uint32_t TransformRevision() const { return revision_; }
  uint32_t ScaleRevision() const { return scaleRevision_; }
  /// Moves on whenever the world transform may have changed (this object's or a parent's local
  /// transform, or the parents themselves); equal stamps mean the world transform is unchanged.
  uint32_t WorldStamp() const {
    EnsureWorld();
    return worldStamp_;
  }
  /// World position, derived through the parents (kept until a transform up the chain changes).
  Vec3 Position() const {
    EnsureWorld();
    return worldPosition_;
  }
  void SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }
  /// World rotation in degrees.
  float Rotation() const {
    EnsureWorld();
    return worldRotation_;
  }
  void SetRotation(float degrees);
  /// World scale (product of the local scales up the chain).
  Vec3 LossyScale() const {
    EnsureWorld();
    return worldScale_;
  }
  /// Asks to be told once, through the world's TransformWatched signal, when this object's world
  /// transform next goes stale (it or a parent moved, or the parents changed). What is built from a
  /// transform that stands still can then be left alone until it is told.
  void WatchTransformOnce() const { transformWatched_ = true; }
  /// A point in this object's local space to world space.
  Vec3 TransformPoint(Vec3 local) const {
    EnsureWorld();
    const Vec3 v = local.Scaled(worldScale_);
    return worldPosition_ + (worldRotation_ == 0 ? v : Turned(v));
  }
  /// A world point to this object's local space.
  Vec3 InverseTransformPoint(Vec3 world) const {
    EnsureWorld();
    const Vec3 d = world - worldPosition_;
    // Unturned and unscaled (most parents): turning by 0 and dividing by 1 would leave `d` as it is.
    if (worldRotation_ == 0 && worldScale_.x == 1 && worldScale_.y == 1 && worldScale_.z == 1) return d;
    return LocalFromOffset(d);
  }

  // ---- Components ----
  /// Adds a component of type T (registered or not). Lifecycle calls follow the object's activity.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponentOfType(TypeFor<T>()));
  }
  /// Adds a component by its registered type.
  Component* AddComponentOfType(const ComponentType& type);
  /// First live component of type T (or derived), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = c->template As<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = c->template As<T>()) out.push_back(t);
    return out;
  }
  /// This object first, then its children depth first; inactive children only with `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeSelf_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (!ch->destroyed_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_)
      if (!ch->destroyed_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(size_t i) const { return *components_[i]; }

 private:
  friend class World;
  friend class Component;
  GameObject(World& world, std::string name);
  template <class T>
  const ComponentType& TypeFor() const;
  /// The world transform goes stale here and in every descendant (those below a stale object are
  /// stale already, so the walk stops there).
  void InvalidateWorld() {
    if (worldDirty_) return;
    worldDirty_ = true;
    if (transformWatched_ || !children_.empty()) InvalidateBelow();
  }
  /// The rest of InvalidateWorld for an object that has just gone stale: its watcher, its children.
  void InvalidateBelow();
  void EnsureWorld() const {
    if (worldDirty_) RefreshWorld();
  }
  void RefreshWorld() const;
  /// `v` turned by the world rotation.
  Vec3 Turned(Vec3 v) const;
  /// An offset from the world position turned back and divided by the world scale (to local space).
  Vec3 LocalFromOffset(Vec3 v) const;
  static bool SameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
  }

  World* world_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // cached: live, active and every parent active
  bool live_ = false;  // part of the running world (scene or persistent), not a template or staging
  bool destroyed_ = false;
  bool persistent_ = false;
  mutable bool worldDirty_ = true;
  mutable bool worldTurnKnown_ = false;
  mutable bool transformWatched_ = false;  // WatchTransformOnce was asked and not yet answered
  mutable uint32_t worldStamp_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  uint32_t revision_ = 0;
  uint32_t scaleRevision_ = 0;
  // The world transform as last derived (the flags and stamp sit with the other flags, which the
  // per-step checks read together); valid while !worldDirty_. The sine and cosine of the world
  // rotation are worked out on the first TransformPoint after a change.
  mutable Vec3 worldPosition_{};
  mutable float worldRotation_ = 0;
  mutable Vec3 worldScale_{1, 1, 1};
  mutable float worldCos_ = 1;
  mutable float worldSin_ = 0;
};

/// The registry of the world an object lives in (lets templates here avoid including World.h).
ComponentRegistry& RegistryOf(World& world);

}  // namespace nw

#include "nw/core/ComponentRegistry.h"

template <class T>
const nw::ComponentType& nw::GameObject::TypeFor() const {
  return RegistryOf(*world_).template Of<T>();
}
