#include "nw/physics/Collider.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Convert.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Physics.h"
#include "nw/physics/Rigidbody2D.h"

namespace nw {

namespace {
constexpr float kMinExtent = 0.005f;

// Writes `shape` into a Box2D shape of the same kind.
void WriteShape(const ColliderShape& shape, b2PolygonShape& poly, b2CircleShape& circle) {
  if (shape.kind == ColliderShape::Kind::Circle) {
    circle.m_p = ToB2(shape.center);
    circle.m_radius = std::max(shape.radius, kMinExtent);
    return;
  }
  b2Vec2 pts[4];
  b2AABB box{ToB2(shape.points[0]), ToB2(shape.points[0])};
  for (int i = 0; i < shape.count; ++i) {
    pts[i] = ToB2(shape.points[static_cast<size_t>(i)]);
    box.lowerBound = b2Min(box.lowerBound, pts[i]);
    box.upperBound = b2Max(box.upperBound, pts[i]);
  }
  const b2Vec2 extent = box.upperBound - box.lowerBound;
  if (shape.count < 3 || extent.x < 2 * kMinExtent || extent.y < 2 * kMinExtent) {
    // Box2D would weld a collapsed outline into a unit box; keep it a speck where it is instead.
    poly.SetAsBox(std::max(extent.x * 0.5f, kMinExtent), std::max(extent.y * 0.5f, kMinExtent),
                  box.GetCenter(), 0);
    return;
  }
  poly.Set(pts, shape.count);
}

b2Filter FilterFor(int layer, uint32_t mask) {
  b2Filter f;
  f.categoryBits = static_cast<uint16_t>(1u << std::clamp(layer, 0, 15));
  f.maskBits = static_cast<uint16_t>(mask & kAllLayers);
  return f;
}
}  // namespace

float ColliderSpace::MaxScale() const {
  return std::max(std::hypot(m00, m10), std::hypot(m01, m11));
}

void Collider::DescribeFields(FieldTable<Collider>& t) {
  t.Field("_Offset", &Collider::_Offset)
      .Field("_IsTrigger", &Collider::_IsTrigger)
      .Field("_Friction", &Collider::_Friction)
      .Field("_Bounciness", &Collider::_Bounciness)
      .Field("_Layer", &Collider::_Layer)
      .Field("_CollidesWith", &Collider::_CollidesWith);
}

Collider::~Collider() {
  if (tracked_ && physics_) physics_->Untrack(*this);
}

Physics* Collider::PhysicsModule() const {
  if (!physics_) physics_ = Physics::Of(*this);
  return physics_;
}

void Collider::OnEnable() {
  Sync(true);
}
void Collider::OnDisable() {
  Leave();
}
void Collider::OnDestroy() {
  Leave();
}

void Collider::Leave() {
  Detach();
  // The reports of the detach run game code, which may have switched this collider on again.
  if (!fixture_ && !IsActiveAndEnabled() && tracked_ && physics_) physics_->Untrack(*this);
}

// ---- Placement ----

Rigidbody2D* Collider::ResolveBody() const {
  return Object().GetComponentInParent<Rigidbody2D>();
}

Rigidbody2D* Collider::AttachedRigidbody() const {
  return fixture_ ? body_.Get() : nullptr;
}

ColliderSpace Collider::SpaceIn(const GameObject& bodyObject) const {
  // Local transforms from this object up to the body's object, then the body object's world scale
  // (the body itself carries only position and rotation).
  ColliderSpace m;
  for (const GameObject* o = &Object(); o && o != &bodyObject; o = o->Parent()) {
    const float r = ToRadians(o->LocalRotation());
    const float c = std::cos(r), s = std::sin(r);
    const Vec3 sc = o->LocalScale();
    const Vec3 p = o->LocalPosition();
    // L = T * R * S applied after m: m' = L * m
    const float l00 = c * sc.x, l01 = -s * sc.y, l10 = s * sc.x, l11 = c * sc.y;
    ColliderSpace n;
    n.m00 = l00 * m.m00 + l01 * m.m10;
    n.m01 = l00 * m.m01 + l01 * m.m11;
    n.m10 = l10 * m.m00 + l11 * m.m10;
    n.m11 = l10 * m.m01 + l11 * m.m11;
    n.t = {l00 * m.t.x + l01 * m.t.y + p.x, l10 * m.t.x + l11 * m.t.y + p.y};
    m = n;
  }
  const Vec3 s = bodyObject.LossyScale();
  m.m00 *= s.x;
  m.m01 *= s.x;
  m.t.x *= s.x;
  m.m10 *= s.y;
  m.m11 *= s.y;
  m.t.y *= s.y;
  return m;
}

inline uint64_t Collider::ShapeKey() const {
  // What SpaceIn reads: the local transforms below the body's object, then that object's world scale.
  uint64_t key = 1469598103934665603ull;
  auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
  for (const GameObject* o = &Object(); o && o != bodyObject_; o = o->Parent()) {
    mix(reinterpret_cast<uintptr_t>(o));
    mix(o->TransformRevision());
  }
  const Vec3 scale = bodyObject_->LossyScale();
  mix(std::bit_cast<uint32_t>(scale.x));
  mix(std::bit_cast<uint32_t>(scale.y));
  return key | 1;  // never 0
}

ColliderShape Collider::CurrentShape() const {
  return BuildShape(SpaceIn(*bodyObject_));
}

bool Collider::IsSimulated() const {
  return fixture_ && fixture_->GetBody()->IsEnabled();
}

bool Collider::OverlapPoint(Vec2 world) const {
  return IsSimulated() && fixture_->TestPoint(ToB2(world));
}

// ---- Attachment ----

void Collider::Attach(Rigidbody2D* rb) {
  Physics* ph = PhysicsModule();
  if (!ph || fixture_) return;
  b2Body* body = nullptr;
  if (rb) {
    body = rb->EnsureBody();
    if (!body) return;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(Object().Position().xy());
    def.angle = ToRadians(Object().Rotation());
    ownBody_ = body = ph->B2().CreateBody(&def);
    syncedPosition_ = Object().Position().xy();
    syncedRotation_ = Object().Rotation();
  }
  body_ = rb;
  bodyObject_ = rb ? &rb->Object() : &Object();
  shape_ = CurrentShape();
  shapeKey_ = ShapeKey();
  stampKnown_ = false;
  b2PolygonShape poly;
  b2CircleShape circle;
  WriteShape(shape_, poly, circle);
  b2FixtureDef def;
  def.shape = shape_.kind == ColliderShape::Kind::Circle ? static_cast<const b2Shape*>(&circle) : &poly;
  def.friction = _Friction;
  def.restitution = _Bounciness;
  def.density = 1;  // the body's mass comes from Rigidbody2D; density only shapes the inertia
  def.isSensor = _IsTrigger;
  def.filter = FilterFor(_Layer, _CollidesWith);
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixture_ = body->CreateFixture(&def);
  attachId_ = ph->NextAttachId();
  parentAtAttach_ = Object().Parent();
  if (rb) {
    rb->attached_.emplace_back(this);
    rb->ApplyMass();
  }
  ph->Track(*this);
}

void Collider::Detach() {
  if (!fixture_) return;
  Physics* ph = PhysicsModule();
  b2Fixture* fixture = fixture_;
  b2Body* own = ownBody_;
  Rigidbody2D* rb = body_.Get();
  // Cleared first: the reports below run game code, which may enable this collider again.
  fixture_ = nullptr;
  ownBody_ = nullptr;
  body_.Reset();
  bodyObject_ = nullptr;
  shapeKey_ = 0;
  stampKnown_ = false;
  if (ph) ph->Wake(*this);
  auto change = [&] {
    if (ph) ph->ForgetOverlaps(*this);
    b2Body* body = fixture->GetBody();
    body->DestroyFixture(fixture);
    if (own) body->GetWorld()->DestroyBody(own);
    if (rb) rb->Detached(*this);
  };
  if (ph)
    ph->Mutate(change);
  else
    change();
}

bool Collider::Sync(bool resolveBody) {
  // Most colliders of a level stand still, and most of the others only move: while the fields, the
  // parent and the activity are as the fixture last took them, only the transforms up the parents can
  // have changed.
  const GameObject& o = Object();
  if (!stampKnown_ || resolveBody || !physics_ || !IsActiveAndEnabled() || o.Parent() != parentAtAttach_ ||
      !(SyncedFields{_IsTrigger, _Friction, _Bounciness, _Layer, _CollidesWith} == synced_))
    return SyncAll(resolveBody);
  // The fixture stands in the space of the body's object, built from the local transforms below that
  // object and its world scale (the shape key): the body object's world stamp and the key tell whether
  // anything of it changed, and the collider's own world transform is derived only to go quiet.
  const uint32_t stamp = bodyObject_->WorldStamp();
  if (stamp == seenStamp_ && (bodyObject_ == &o || ShapeKey() == shapeKey_)) {
    o.WorldStamp();  // derived now, so that the next change up the parents reaches the watcher
    return true;
  }
  physics_->Wake(*this);
  FollowTransforms(stamp);
  return false;
}

bool Collider::SyncAll(bool resolveBody) {
  if (!PhysicsModule()) return false;
  physics_->Wake(*this);
  if (!IsActiveAndEnabled()) {
    Leave();
    return false;
  }
  if (fixture_ && (resolveBody || Object().Parent() != parentAtAttach_)) {
    Rigidbody2D* rb = ResolveBody();
    if (rb != body_.Get() || (!rb && !ownBody_)) Detach();
    parentAtAttach_ = Object().Parent();
  }
  // A trigger switch changes what kind of contact this is: end the old ones, begin afresh.
  if (fixture_ && fixture_->IsSensor() != _IsTrigger) Detach();
  // Reports from a detach may have changed anything; look again.
  if (!fixture_) {
    if (IsActiveAndEnabled()) Attach(ResolveBody());
    return false;
  }
  FollowTransforms(bodyObject_->WorldStamp());
  UpdateSettings();
  return false;
}

inline void Collider::FollowTransforms(uint32_t stamp) {
  // The own body follows the whole transform, the shape only what it is built from.
  if (ownBody_) FollowTransform();
  Reshape(ShapeKey());
  seenStamp_ = stamp;
  stampKnown_ = true;
}

void Collider::FollowTransform() {
  if (!ownBody_) return;
  const Vec2 p = Object().Position().xy();
  const float r = Object().Rotation();
  if (p == syncedPosition_ && r == syncedRotation_) return;
  ownBody_->SetTransform(ToB2(p), ToRadians(r));
  syncedPosition_ = p;
  syncedRotation_ = r;
}

void Collider::ReshapeTo(const ColliderShape& shape) {
  if (shape == shape_) return;
  // Reshaped in place so contacts carry on (a facing flip is not a new touch).
  shape_ = shape;
  b2Shape* s = fixture_->GetShape();
  b2PolygonShape poly;
  b2CircleShape circle;
  WriteShape(shape, poly, circle);
  if (s->GetType() == b2Shape::e_circle)
    *static_cast<b2CircleShape*>(s) = circle;
  else
    *static_cast<b2PolygonShape*>(s) = poly;
  b2Body* body = fixture_->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase bounds
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  if (Rigidbody2D* rb = body_.Get()) rb->ApplyMass();
}

void Collider::Reshape(uint64_t key) {
  if (key == shapeKey_) return;
  shapeKey_ = key;
  ReshapeTo(CurrentShape());
}

void Collider::UpdateSettings() {
  if (fixture_->GetFriction() != _Friction || fixture_->GetRestitution() != _Bounciness) {
    fixture_->SetFriction(_Friction);
    fixture_->SetRestitution(_Bounciness);
    for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e; e = e->next)
      if (e->contact->GetFixtureA() == fixture_ || e->contact->GetFixtureB() == fixture_) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
      }
  }
  const b2Filter want = FilterFor(_Layer, _CollidesWith);
  const b2Filter& have = fixture_->GetFilterData();
  if (have.categoryBits != want.categoryBits || have.maskBits != want.maskBits) fixture_->SetFilterData(want);
  synced_ = {fixture_->IsSensor(), _Friction, _Bounciness, _Layer, _CollidesWith};
}

void Collider::ShapeChanged() {
  shapeKey_ = 0;
  if (!fixture_) return;
  Reshape(ShapeKey());
  UpdateSettings();
}

// ---- Settings ----

void Collider::SetOffset(Vec2 offset) {
  _Offset = offset;
  ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  _IsTrigger = trigger;
  if (fixture_) Sync(false);
}

void Collider::SetFriction(float friction) {
  _Friction = friction;
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  _Bounciness = bounciness;
  ShapeChanged();
}

void Collider::SetLayer(int layer) {
  _Layer = std::clamp(layer, 0, 15);
  ShapeChanged();
}

void Collider::SetCollidesWith(uint32_t mask) {
  _CollidesWith = mask;
  ShapeChanged();
}

}  // namespace nw
