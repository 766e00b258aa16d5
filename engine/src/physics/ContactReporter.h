#pragma once
// Records Box2D's contact begin/end calls while the world is locked, and reports them afterwards to
// the components of both objects. Records hold handles and attachment ids only, so a collider that was
// destroyed, disabled or re-created since is recognised and skipped; an end is reported only to the
// components that were told about the begin.
//
// Box2D never pairs two non-dynamic bodies, so a kinematic body moved by code would never notice a
// static trigger zone. Those sensor overlaps are tracked here after each step and reported the same way.
#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "nw/core/Handle.h"
#include "nw/core/Math.h"
#include "nw/physics/Rigidbody2D.h"

namespace nw {

class Collider;
class GameObject;
class Component;

class ContactReporter final : public b2ContactListener {
 public:
  struct Record {
    bool begin = true;
    bool trigger = false;
    Handle<Collider> a, b;
    uint64_t attachA = 0, attachB = 0;
    Handle<Rigidbody2D> bodyA, bodyB;
    Vec2 normal;  // from a to b
    std::array<Vec2, 2> points{};
    int pointCount = 0;
    Vec2 velocityA, velocityB;
  };

  void BeginContact(b2Contact* contact) override { Add(contact, true); }
  void EndContact(b2Contact* contact) override { Add(contact, false); }

  /// Finds sensor overlaps between a kinematic body and static or kinematic colliders (after a step).
  /// Every kinematic body belongs to one of `bodies`, so the world's other bodies are not walked.
  void UpdateKinematicOverlaps(b2World& world, const std::vector<Rigidbody2D*>& bodies);
  /// Ends the tracked overlaps of a collider that leaves the simulation.
  void Forget(const Collider& c);
  /// Ends the tracked overlaps of a body that is switched off or changes type.
  void Forget(const b2Body* body);

  /// Reports the records made so far in order, to side a then side b of each (reporting may add new
  /// ones, which a nested call reports).
  void ReportPending() {
    if (!pending_.empty()) ReportRecords();  // most steps have none
  }

 private:
  struct Overlap {
    b2Fixture* a;  // the collider with the lower attachment id
    b2Fixture* b;
  };
  using PairKey = std::pair<uint64_t, uint64_t>;  // attachment ids, lower first

  void Add(b2Contact* contact, bool begin);
  using OverlapList = std::vector<std::pair<PairKey, Overlap>>;  // sorted by key, one entry a key
  // What one level of reporting works with; reports run game code, which may report again inside.
  struct Scratch {
    std::vector<Record> records;
    std::vector<Handle<Component>> targets;
  };

  void AddOverlap(const Overlap& o, bool begin);
  /// Adds the overlaps of one enabled kinematic body to `now`.
  void FindOverlaps(b2World& world, b2Body& body, OverlapList& now);
  /// Records the ends and begins between the overlaps of the last step and of this one.
  void ReportOverlapChanges();
  void ReportRecords();
  void ReportSide(const Record& r, bool toA, std::vector<Handle<Component>>& targets);
  bool StillTouching(const Collider& self, const Collider& other) const;
  static bool Holds(const OverlapList& list, PairKey key);
  static PairKey KeyOf(const Collider& x, const Collider& y);
  // (receiver attachment, other attachment, component handle hash) of every component told of a begin.
  using Key = std::tuple<uint64_t, uint64_t, size_t>;

  std::vector<Record> pending_;
  std::vector<Key> begun_;  // sorted; kept between steps so that reports allocate nothing once grown
  OverlapList overlaps_;
  // Kept between steps so that a step allocates nothing once they have grown.
  OverlapList overlapsNow_;
  std::vector<b2Fixture*> candidates_;
  std::vector<std::unique_ptr<Scratch>> scratch_;  // one per nesting level of ReportPending
  size_t depth_ = 0;
};

inline void ContactReporter::UpdateKinematicOverlaps(b2World& world,
                                                     const std::vector<Rigidbody2D*>& bodies) {
  overlapsNow_.clear();
  // Which body finds a pair first does not matter: an overlap is kept by its pair, lower id first.
  for (const Rigidbody2D* rb : bodies) {
    b2Body* body = rb ? rb->body_ : nullptr;
    if (body && body->GetType() == b2_kinematicBody && body->IsEnabled())
      FindOverlaps(world, *body, overlapsNow_);
  }
  if (!overlapsNow_.empty() || !overlaps_.empty()) ReportOverlapChanges();  // else nothing begins or ends
}

}  // namespace nw
