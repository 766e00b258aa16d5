#pragma once
// The physics module: one Box2D world stepped once per fixed step, after every component's
// OnFixedUpdate. Before the step, moved transforms teleport their bodies and pending forces are
// applied; after it, transforms follow the bodies and contacts are reported.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"
#include "nw/core/Signal.h"
#include "nw/physics/Collider.h"
#include "nw/physics/Contact.h"
#include "nw/physics/DebugShapes.h"
#include "nw/physics/Rigidbody2D.h"

class b2World;
class b2Body;

namespace nw {

class ComponentRegistry;
class ContactReporter;

/// Which colliders a query sees.
struct QueryFilter {
  /// Layer bits to include (bit n = layer n).
  uint32_t layers = kAllLayers;
  /// Whether triggers are included.
  bool triggers = true;
};

/// One collider crossed by a ray.
struct RaycastHit {
  Handle<Collider> collider;
  /// Where the ray enters the collider, in world units.
  Vec2 point;
  /// Surface normal at `point`.
  Vec2 normal;
  /// Distance from the ray's origin, in world units.
  float distance = 0;
};

class Physics final : public Module {
 public:
  /// A world with gravity (0, -9.81).
  Physics();
  explicit Physics(Vec2 gravity);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// Gravity in world units per second squared.
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);

  /// Steps the world by `dt` seconds and reports contacts (called by the Engine once per fixed step).
  void FixedStep(Engine& engine, float dt) override;

  /// Colliders containing a world point.
  std::vector<Handle<Collider>> OverlapPoint(Vec2 point, QueryFilter filter = {}) const;
  /// Colliders overlapping a box (centre and size in world units, rotation in degrees).
  std::vector<Handle<Collider>> OverlapBox(Vec2 center, Vec2 size, float degrees = 0,
                                           QueryFilter filter = {}) const;
  /// The nearest collider along a ray of `distance` world units (direction need not be unit length).
  std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                    QueryFilter filter = {}) const;
  /// Every collider along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                     QueryFilter filter = {}) const;

  /// World-space outlines of every simulated collider, for the debug overlay.
  PhysicsDebugShapes DebugShapes() const;
  /// Number of Box2D bodies (including the static bodies of colliders without a Rigidbody2D).
  size_t BodyCount() const;

  /// The module of the engine that owns `c`, or nullptr when none was added.
  static Physics* Of(const Component& c);

 private:
  friend class Rigidbody2D;
  friend class Collider;
  b2World& B2() const { return *world_; }
  uint64_t NextAttachId() { return ++attachIds_; }
  /// Bodies are walked every step from their first Box2D body until they go.
  void Track(Rigidbody2D& rb);
  void Untrack(Rigidbody2D& rb);
  /// Colliders are walked every step while they are active; inactive ones leave the list.
  void Track(Collider& c);
  void Untrack(Collider& c);
  /// The collider is looked at again every step (it may have changed).
  void Wake(const Collider& c) {
    if (c.tracked_) awake_[c.trackIndex_ / 64] |= uint64_t{1} << (c.trackIndex_ % 64);
  }
  /// Wakes the colliders of an object whose transform went stale.
  void TransformWatched(GameObject& o);
  void BodiesChanged() { bodiesChanged_ = true; }
  /// A body holds a force for the coming step (the bodies are walked for forces only then).
  void ForcesPending() { forcesPending_ = true; }
  /// Runs a Box2D change made outside the step and reports the contacts it ended.
  template <class F>
  void Mutate(F&& change);
  void ReportPending();
  /// Ends the kinematic sensor overlaps of a collider or body leaving the simulation (inside Mutate).
  void ForgetOverlaps(const Collider& c);
  void ForgetOverlaps(const b2Body* body);
  void ScanWorld(Engine& engine);
  void SyncBeforeStep();
  void SyncAfterStep();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactReporter> contacts_;
  // A body or collider takes itself out before it goes; null: left.
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider*> colliders_;
  // A bit for each listed collider, by list index: clear while it was unchanged at its last look and
  // nothing of it changed since (its object's transform is watched; setters and attachments wake it),
  // so a step passes it by without reading the collider at all.
  std::vector<uint64_t> awake_;
  Connection transformWatch_;
  uint64_t attachIds_ = 0;
  bool bodiesChanged_ = false;
  bool forcesPending_ = false;
  bool scanned_ = false;
  bool staleEntries_ = false;  // something left: compact the lists before the next walk
};

template <class F>
void Physics::Mutate(F&& change) {
  change();
  ReportPending();
}

/// Registers Rigidbody2D, Collider, BoxCollider2D and CircleCollider2D.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace nw
