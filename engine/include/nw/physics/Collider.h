#pragma once
// The base of every 2D collider. A collider joins the nearest Rigidbody2D on its object or its parents;
// without one it gets a static body of its own. Contacts are reported to every active component of
// the collider's own object (OnContactBegin/End for solid contacts, OnTriggerBegin/End when either
// collider is a trigger).
#include <array>
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

class b2Body;
class b2Fixture;

namespace nw {

class Physics;
class Rigidbody2D;

/// Layer bits a collider may use: 16 layers, numbered 0 to 15.
inline constexpr uint32_t kAllLayers = 0xFFFF;

/// An affine map from a collider object's local space to the space of the body it is attached to.
struct ColliderSpace {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
  Vec2 t;
  /// A local point in body space.
  Vec2 Apply(Vec2 p) const { return {m00 * p.x + m01 * p.y + t.x, m10 * p.x + m11 * p.y + t.y}; }
  /// The larger of the two axis scales (how a circle's radius grows).
  float MaxScale() const;
};

/// A collider outline in body space: a convex polygon or a circle.
struct ColliderShape {
  enum class Kind { Polygon, Circle };
  Kind kind = Kind::Polygon;
  /// Polygon corners; the first `count` are used.
  std::array<Vec2, 4> points{};
  int count = 0;
  /// Circle centre and radius, in body space units.
  Vec2 center;
  float radius = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  /// Shape centre relative to the object, in the object's local units.
  Vec2 Offset() const { return _Offset; }
  void SetOffset(Vec2 offset);
  /// A trigger (sensor) reports overlaps but does not push anything; switching ends current contacts.
  bool IsTrigger() const { return _IsTrigger; }
  void SetTrigger(bool trigger);
  /// Friction coefficient (0 = ice).
  float Friction() const { return _Friction; }
  void SetFriction(float friction);
  /// Restitution, 0 (no bounce) to 1 (elastic).
  float Bounciness() const { return _Bounciness; }
  void SetBounciness(float bounciness);
  /// Collision layer, 0 to 15.
  int Layer() const { return _Layer; }
  void SetLayer(int layer);
  /// Bit mask of the layers this collider touches (bit n = layer n); a pair touches when each accepts the
  /// other.
  uint32_t CollidesWith() const { return _CollidesWith; }
  void SetCollidesWith(uint32_t mask);

  /// The body this collider belongs to, or nullptr when it has a static body of its own.
  Rigidbody2D* AttachedRigidbody() const;
  /// Whether the collider takes part in the simulation now.
  bool IsSimulated() const;
  /// Whether a world point lies inside the collider (false when not simulated).
  bool OverlapPoint(Vec2 world) const;

  static void DescribeFields(FieldTable<Collider>& t);

 protected:
  Collider() = default;
  /// The outline in body space, given the map from the object's local space.
  virtual ColliderShape BuildShape(const ColliderSpace& space) const = 0;
  /// Call after changing a shape field so the simulation sees it at once.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  friend class Rigidbody2D;
  friend class ContactReporter;
  Physics* PhysicsModule() const;
  /// Detaches, and leaves the physics module's list while not active and enabled.
  void Leave();
  Rigidbody2D* ResolveBody() const;
  ColliderSpace SpaceIn(const GameObject& bodyObject) const;
  /// The outline as the transforms up to the body's object make it (while attached).
  ColliderShape CurrentShape() const;
  /// Identifies everything the shape is built from (the local transforms up to the body's object, and
  /// that object's world scale); equal keys mean the shape is unchanged.
  uint64_t ShapeKey() const;
  /// Brings the fixture in line with the object and the fields; true when nothing had changed since
  /// the last look (and nothing was done).
  bool Sync(bool resolveBody);
  /// Sync for a collider that may have changed beside its transforms.
  bool SyncAll(bool resolveBody);
  void Attach(Rigidbody2D* rb);
  void Detach();
  /// After the body object's world stamp moved on: follows the transforms the fixture is built from.
  void FollowTransforms(uint32_t stamp);
  /// Rebuilds the shape unless `shapeKey` is the key it was built at.
  void Reshape(uint64_t shapeKey);
  /// Friction, bounciness and filter as the fields say (they may have been written directly).
  void UpdateSettings();
  void ReshapeTo(const ColliderShape& shape);
  void FollowTransform();

  Vec2 _Offset;
  bool _IsTrigger = false;
  float _Friction = 0.4f;
  float _Bounciness = 0;
  int32_t _Layer = 0;
  uint32_t _CollidesWith = kAllLayers;

  // What a step's look at an unchanged collider reads, next to the fields it compares.
  uint32_t seenStamp_ = 0;  // the body object's world stamp when shape and place were last checked
  bool stampKnown_ = false;
  // The fields as the fixture last took them.
  struct SyncedFields {
    bool trigger = false;
    float friction = 0;
    float bounciness = 0;
    int32_t layer = 0;
    uint32_t collidesWith = 0;
    bool operator==(const SyncedFields&) const = default;
  } synced_;
  const GameObject* parentAtAttach_ = nullptr;

  mutable Physics* physics_ = nullptr;  // the engine's physics module, once found (it outlives us)
  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;  // a static body of its own when no Rigidbody2D is above
  Handle<Rigidbody2D> body_;
  const GameObject* bodyObject_ = nullptr;  // the object the fixture's body stands at, while attached
  uint64_t attachId_ = 0;                   // new for every fixture, so stale contact records are told apart
  ColliderShape shape_;
  uint64_t shapeKey_ = 0;  // ShapeKey() when shape_ was built; 0: build again
  bool tracked_ = false;
  size_t trackIndex_ = 0;  // where the physics module lists this collider while tracked_
  Vec2 syncedPosition_;
  float syncedRotation_ = 0;
};

}  // namespace nw
