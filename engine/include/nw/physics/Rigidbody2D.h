#pragma once
// A 2D physics body. The object's transform follows the body after every physics step; moving the
// transform from game code teleports the body before the next one.
#include <span>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

class b2Body;

namespace nw {

class Collider;
class Physics;

/// How a body moves: by forces and gravity, only by its velocity, or not at all.
enum class BodyType { Dynamic, Kinematic, Static };
/// Content names of the body types ("Dynamic", "Kinematic", "Static").
std::span<const EnumEntry<BodyType>> EnumEntries(BodyType);

/// A continuous force (acts on the coming physics step only) or an impulse (changes the velocity now).
enum class ForceMode { Force, Impulse };
/// The frame a force vector is given in: the world's axes or the body's own (rotated) axes.
enum class Space { World, Self };

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  BodyType GetBodyType() const { return _BodyType; }
  /// Switches the body type while running; switching to kinematic stops the body (zero velocity), so
  /// it stays where it is until moved by code or given a velocity.
  void SetBodyType(BodyType type);
  bool IsKinematic() const { return _BodyType == BodyType::Kinematic; }

  /// Mass in kilograms; the body's mass is this value whatever the size of its colliders.
  float Mass() const { return _Mass; }
  void SetMass(float mass);
  /// Multiplier of the world gravity for this body.
  float GravityScale() const { return _GravityScale; }
  void SetGravityScale(float scale);
  /// Whether the body never rotates (on by default: actors stay upright).
  bool FixedRotation() const { return _FixedRotation; }
  void SetFixedRotation(bool fixed);
  /// Linear damping, per second.
  float LinearDrag() const { return _LinearDrag; }
  void SetLinearDrag(float drag);

  /// Velocity in world units per second.
  Vec2 LinearVelocity() const;
  void SetLinearVelocity(Vec2 velocity);
  /// Angular velocity in degrees per second (counter-clockwise).
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// The body's world position (the object's position as of the last physics step or teleport).
  Vec2 Position() const;
  /// Whether the body takes part in the simulation now (active, enabled, not asleep).
  bool IsAwake() const;

  /// Adds a force (for the coming physics step only, in newtons) or an impulse (newton-seconds, applied at
  /// once) at the centre of mass, in world axes or the body's own axes. Ignored by non-dynamic bodies.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force, Space space = Space::World);

  static void DescribeFields(FieldTable<Rigidbody2D>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  friend class Collider;
  friend class ContactReporter;
  Physics* PhysicsModule() const;
  b2Body* EnsureBody();
  void DestroyBody();
  void ApplySettings();
  void ApplyMass();
  void SyncBeforeStep();
  void ApplyPendingForces();
  void SyncAfterStep();
  inline void Teleport();  // defined beside its only callers
  void Detached(const Collider& c);

  BodyType _BodyType = BodyType::Dynamic;
  float _Mass = 1;
  float _GravityScale = 1;
  bool _FixedRotation = true;
  float _LinearDrag = 0;

  // The fields as the body last took them: a step compares these rather than asking the body, and
  // applies the settings only when a field was written since.
  struct Settings {
    BodyType type = BodyType::Dynamic;
    float mass = 0;
    float gravityScale = 0;
    bool fixedRotation = false;
    float linearDrag = 0;
    bool operator==(const Settings&) const = default;
  };
  Settings FieldSettings() const { return {_BodyType, _Mass, _GravityScale, _FixedRotation, _LinearDrag}; }
  Settings synced_;

  mutable Physics* physics_ = nullptr;  // the engine's physics module, once found (it outlives us)
  b2Body* body_ = nullptr;
  std::vector<Handle<Collider>> attached_;
  bool tracked_ = false;
  size_t trackIndex_ = 0;  // where the physics module lists this body while tracked_
  Vec2 velocity_;          // kept while there is no body
  float spin_ = 0;         // degrees per second, kept while there is no body
  Vec2 pendingForce_;      // world axes, for the coming step
  Vec2 syncedPosition_;
  float syncedRotation_ = 0;
};

}  // namespace nw
