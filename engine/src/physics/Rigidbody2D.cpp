/*
 * Keeps a Box2D body and its game object in step. EnsureBody builds the body from the fields, the
 * object's transform and the velocities stored while there was none. In each fixed step Physics
 * calls SyncBeforeStep, which pushes changed fields and outside moves into Box2D, then applies
 * pending forces, steps the world and calls SyncAfterStep to write the result back. The synced
 * position and rotation tell an outside move from one the simulation made. Changes that end
 * contacts go through Mutate and can run game code, so body_ has to be checked again afterwards.
 */
#include "nw/physics/Rigidbody2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Convert.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Collider.h"
#include "nw/physics/Physics.h"

namespace nw {

namespace {
constexpr std::array<EnumEntry<BodyType>, 3> kBodyTypes{{
    {"Dynamic", BodyType::Dynamic},
    {"Kinematic", BodyType::Kinematic},
    {"Static", BodyType::Static},
}};
// Floor for the mass wherever it is used: zero or negative values act as 0.0001, which keeps the
// division in AddForce finite.
constexpr float kMinMass = 1e-4f;

// Dynamic leaves the switch instead of returning, so a value outside the enum also ends up as a
// dynamic body.
b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}
}  // namespace

// The argument picks the overload by its type; its value is not read.
std::span<const EnumEntry<BodyType>> EnumEntries(BodyType) {
  return kBodyTypes;
}

void Rigidbody2D::DescribeFields(FieldTable<Rigidbody2D>& t) {
  t.Field("_BodyType", &Rigidbody2D::_BodyType)
      .Field("_Mass", &Rigidbody2D::_Mass)
      .Field("_GravityScale", &Rigidbody2D::_GravityScale)
      .Field("_FixedRotation", &Rigidbody2D::_FixedRotation)
      .Field("_LinearDrag", &Rigidbody2D::_LinearDrag);
}

// Clears the entry in the module's list, which would otherwise dangle. OnDestroy normally did this
// already and left tracked_ false. The cached pointer is used directly, and Physics sets it to
// null if it goes first.
Rigidbody2D::~Rigidbody2D() {
  if (tracked_ && physics_) physics_->Untrack(*this);
}

Physics* Rigidbody2D::PhysicsModule() const {
  // A failed lookup is not remembered, so a module added later is still found.
  if (!physics_) physics_ = Physics::Of(*this);
  return physics_;
}

// ---- Lifecycle ----

void Rigidbody2D::OnEnable() {
  Physics* ph = PhysicsModule();
  // Without a module nothing is lost: the scan in the first fixed step calls EnsureBody for
  // enabled components.
  if (!ph) return;
  ph->BodiesChanged();  // colliders below may now belong to this body
  if (!body_) {
    EnsureBody();
    return;
  }
  Teleport();  // the object may have moved while it was switched off
  // Enabling puts the fixtures into the broad phase at the body's current transform, hence after
  // the move.
  body_->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
  Physics* ph = PhysicsModule();
  if (!ph || !body_) return;
  // Leaves the simulation but keeps its state (velocity, colliders) for when it comes back; the
  // contacts it had end now.
  ph->Mutate([&] {
    ph->ForgetOverlaps(body_);
    body_->SetEnabled(false);
  });
}

void Rigidbody2D::OnDestroy() {
  DestroyBody();
  if (tracked_ && physics_) physics_->Untrack(*this);
}

// May be called repeatedly: an existing body is returned as it is. The result is null while there
// is no physics module.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  Physics* ph = PhysicsModule();
  if (!ph) return nullptr;
  const GameObject& o = Object();
  b2BodyDef def;
  def.type = ToB2(_BodyType);
  def.position = nw::ToB2(o.Position().xy());
  def.angle = ToRadians(o.Rotation());
  def.linearVelocity = nw::ToB2(velocity_);
  def.angularVelocity = ToRadians(spin_);
  def.gravityScale = _GravityScale;
  def.fixedRotation = _FixedRotation;
  def.linearDamping = _LinearDrag;
  def.enabled = IsActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = ph->B2().CreateBody(&def);
  // Recording the starting transform keeps the first SyncBeforeStep from taking it for an outside
  // move.
  syncedPosition_ = o.Position().xy();
  syncedRotation_ = o.Rotation();
  ApplyMass();
  synced_ = FieldSettings();
  ph->Track(*this);
  return body_;
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  Physics* ph = PhysicsModule();
  // Colliders leave first (their contacts end while both sides still exist), then look for another
  // body up the parents or take a static one of their own.
  std::vector<Handle<Collider>> attached;
  // Detached erases from attached_, so the loop walks a list of its own.
  attached.swap(attached_);
  for (const auto& h : attached)
    if (Collider* c = h.Get()) c->Detach();
  b2Body* body = body_;
  // Kept so that LinearVelocity still answers without a body and a later EnsureBody starts with
  // the same speed.
  velocity_ = FromB2(body->GetLinearVelocity());
  // Cleared before the body is destroyed, so code reached from here on sees no body and a nested
  // call returns at once.
  body_ = nullptr;
  if (ph) {
    ph->Mutate([&] { ph->B2().DestroyBody(body); });
    ph->BodiesChanged();
  }
  // Handles are resolved anew, as a collider may have gone in the meantime.
  for (const auto& h : attached)
    if (Collider* c = h.Get()) c->Sync(true);
}

// Sweeps out empty handles along with the collider that leaves. Losing fixtures changes the mass
// Box2D works out, so the requested mass is applied again.
void Rigidbody2D::Detached(const Collider& c) {
  std::erase_if(attached_, [&](const Handle<Collider>& h) { return h.IsEmpty() || h.Get() == &c; });
  ApplyMass();
}

// ---- Settings ----

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from fixture density; keep its centre and the inertia's distribution but scale
  // everything to the mass asked for.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  const float target = std::max(_Mass, kMinMass);
  const float offsetSq = b2Dot(md.center, md.center);
  if (md.mass > 0) {
    // Box2D gives inertia about the body's origin, so the part due to the offset centre is taken
    // out, the rest scaled, and the offset part put back for the new mass. With mass 2, inertia 5,
    // squared offset 1 and target 4: 5 - 2 = 3, times 2 is 6, plus 4 is 10.
    const float centralI = md.I - md.mass * offsetSq;
    md.I = centralI * (target / md.mass) + target * offsetSq;
  } else {
    // No fixture contributes mass: treat the body as a point at its origin, with no inertia.
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = target;
  body_->SetMassData(&md);
}

// Compares each setting before writing it, because some Box2D setters have side effects: a type
// change drops contacts, and changing fixed rotation stops the spin. Without a body the fields
// simply wait for EnsureBody.
void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  const b2BodyType type = ToB2(_BodyType);
  if (body_->GetType() != type) {
    Physics* ph = PhysicsModule();
    const bool toKinematic = type == b2_kinematicBody;
    auto change = [&] {
      if (ph) ph->ForgetOverlaps(body_);
      body_->SetType(type);
      // Kinematic bodies go on moving at their velocity without gravity or drag to change it, so a
      // fall in progress would continue unchecked.
      if (toKinematic) {
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0);
      }
    };
    // Box2D drops the body's contacts on a type change; their ends are reported.
    if (ph)
      ph->Mutate(change);
    else
      change();
    if (!body_) return;  // a report destroyed us
  }
  if (body_->IsFixedRotation() != _FixedRotation) body_->SetFixedRotation(_FixedRotation);
  if (body_->GetGravityScale() != _GravityScale) {
    body_->SetGravityScale(_GravityScale);
    // A sleeping body would not react to the new gravity scale.
    if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
  }
  if (body_->GetLinearDamping() != _LinearDrag) body_->SetLinearDamping(_LinearDrag);
  // Stays after the type and rotation changes, since both make Box2D recompute the mass from
  // fixture densities.
  if (body_->GetType() == b2_dynamicBody && body_->GetMass() != std::max(_Mass, kMinMass)) ApplyMass();
  synced_ = FieldSettings();
}

void Rigidbody2D::SetBodyType(BodyType type) {
  _BodyType = type;
  // Does for the stored velocities what ApplySettings does for a live body that turns kinematic.
  if (type == BodyType::Kinematic && !body_) {
    velocity_ = {};
    spin_ = 0;
  }
  ApplySettings();
}

void Rigidbody2D::SetMass(float mass) {
  _Mass = mass;
  ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale) {
  _GravityScale = scale;
  ApplySettings();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  _FixedRotation = fixed;
  ApplySettings();
}

void Rigidbody2D::SetLinearDrag(float drag) {
  _LinearDrag = drag;
  ApplySettings();
}

// ---- Motion ----

Vec2 Rigidbody2D::LinearVelocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetLinearVelocity(Vec2 velocity) {
  if (body_)
    body_->SetLinearVelocity(nw::ToB2(velocity));
  else
    velocity_ = velocity;
}

float Rigidbody2D::AngularVelocity() const {
  // Angular speed is in degrees on this side, spin_ included, and in radians inside Box2D.
  return body_ ? ToDegrees(body_->GetAngularVelocity()) : spin_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_)
    body_->SetAngularVelocity(ToRadians(degreesPerSecond));
  else
    spin_ = degreesPerSecond;
}

Vec2 Rigidbody2D::Position() const {
  return body_ ? FromB2(body_->GetPosition()) : Object().Position().xy();
}

bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsEnabled() && body_->IsAwake();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode, Space space) {
  if (_BodyType != BodyType::Dynamic) return;
  if (space == Space::Self) {
    const float r = ToRadians(Object().Rotation());
    const float c = std::cos(r), s = std::sin(r);
    // Turns a local force into world axes: at 90 degrees, (1, 0) becomes (0, 1).
    force = {force.x * c - force.y * s, force.x * s + force.y * c};
  }
  if (mode == ForceMode::Force) {
    pendingForce_ += force;  // applied right before the coming step, cleared by it
    // Tells the module to visit the bodies before its next step. With no module the force waits
    // here, and Track raises the flag once there is a body.
    if (Physics* ph = PhysicsModule()) ph->ForcesPending();
    return;
  }
  // Impulses act at once. Without a body the same change goes into the stored velocity: an impulse
  // of 6 on mass 2 adds 3.
  if (body_)
    body_->ApplyLinearImpulseToCenter(nw::ToB2(force), true);
  else
    velocity_ += force / std::max(_Mass, kMinMass);
}

void Rigidbody2D::ApplyPendingForces() {
  const Vec2 f = pendingForce_;
  // Cleared before the checks, so a force given to a disabled body is dropped and not saved up. A
  // zero sum returns early because applying it would wake the body.
  pendingForce_ = {};
  if (!body_ || !body_->IsEnabled() || (f.x == 0 && f.y == 0)) return;
  body_->ApplyForceToCenter(nw::ToB2(f), true);
}

// ---- Transform sync ----

inline void Rigidbody2D::Teleport() {
  if (!body_) return;
  const GameObject& o = Object();
  const Vec2 p = o.Position().xy();
  const float r = o.Rotation();
  // Exact comparison works because both sides are read from the same transform. Without this test
  // every step would reset the body and wake it.
  if (p == syncedPosition_ && r == syncedRotation_) return;
  body_->SetTransform(nw::ToB2(p), ToRadians(r));
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  syncedPosition_ = p;
  syncedRotation_ = r;
}

void Rigidbody2D::SyncBeforeStep() {
  if (!body_) return;
  // The setters apply at once; fields may also have been written directly (content, inspector).
  if (!(FieldSettings() == synced_)) ApplySettings();
  // Applying settings can run reports that destroy the body, hence the second check.
  if (body_ && body_->IsEnabled()) Teleport();
}

void Rigidbody2D::SyncAfterStep() {
  if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
  GameObject& o = Object();
  const Vec2 p = FromB2(body_->GetPosition());
  const float r = ToDegrees(body_->GetAngle());
  const bool moved = p != syncedPosition_;
  // With fixed rotation the object's angle is left alone, so rounding between degrees and radians
  // cannot creep into it.
  const bool turned = !_FixedRotation && r != syncedRotation_;
  if (!moved && !turned) return;
  // Physics is flat; the object keeps its own z.
  if (moved) o.SetPosition(Vec3(p.x, p.y, o.Position().z));
  if (turned) o.SetRotation(r);
  // What the transform reads back (through its parents) is what the next step compares with.
  syncedPosition_ = o.Position().xy();
  syncedRotation_ = o.Rotation();
}

}  // namespace nw
