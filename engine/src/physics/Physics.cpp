#include "nw/physics/Physics.h"

#include <algorithm>
#include <bit>

#include "ContactReporter.h"
#include "Convert.h"
#include "nw/core/World.h"

namespace nw {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

Physics::Physics() : Physics(Vec2{0, -9.81f}) {}

Physics::Physics(Vec2 gravity)
    : world_(std::make_unique<b2World>(ToB2(gravity))), contacts_(std::make_unique<ContactReporter>()) {
  world_->SetContactListener(contacts_.get());
}

// The engine destroys its world (and so every component) before its modules; should a collider
// outlive this module all the same, it no longer points here.
Physics::~Physics() {
  transformWatch_.Disconnect();
  for (Rigidbody2D* rb : bodies_)
    if (rb) {
      rb->tracked_ = false;
      rb->physics_ = nullptr;
    }
  for (Collider* c : colliders_)
    if (c) {
      c->tracked_ = false;
      c->physics_ = nullptr;
    }
}

Physics* Physics::Of(const Component& c) {
  return c.GetEngine().Get<Physics>();
}

Vec2 Physics::Gravity() const {
  return FromB2(world_->GetGravity());
}

void Physics::SetGravity(Vec2 gravity) {
  world_->SetGravity(ToB2(gravity));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

size_t Physics::BodyCount() const {
  return static_cast<size_t>(world_->GetBodyCount());
}

void Physics::Track(Rigidbody2D& rb) {
  if (rb.tracked_) return;
  rb.tracked_ = true;
  rb.trackIndex_ = bodies_.size();
  bodies_.push_back(&rb);
  forcesPending_ = true;  // it may have been given one before it had a body
}

void Physics::Untrack(Rigidbody2D& rb) {
  if (!rb.tracked_) return;
  rb.tracked_ = false;
  if (rb.trackIndex_ < bodies_.size() && bodies_[rb.trackIndex_] == &rb) bodies_[rb.trackIndex_] = nullptr;
  staleEntries_ = true;
}

void Physics::Track(Collider& c) {
  if (c.tracked_) return;
  c.tracked_ = true;
  c.trackIndex_ = colliders_.size();
  colliders_.push_back(&c);
  if (c.trackIndex_ % 64 == 0) awake_.push_back(0);
  Wake(c);
}

void Physics::Untrack(Collider& c) {
  if (!c.tracked_) return;
  c.tracked_ = false;
  if (c.trackIndex_ < colliders_.size() && colliders_[c.trackIndex_] == &c)
    colliders_[c.trackIndex_] = nullptr;
  staleEntries_ = true;
}

void Physics::TransformWatched(GameObject& o) {
  for (size_t i = 0; i < o.ComponentCount(); ++i)
    if (const Collider* c = o.ComponentAt(i).As<Collider>()) Wake(*c);
}

void Physics::ReportPending() {
  contacts_->ReportPending();
}

void Physics::ForgetOverlaps(const Collider& c) {
  contacts_->Forget(c);
}

void Physics::ForgetOverlaps(const b2Body* body) {
  contacts_->Forget(body);
}

void Physics::ScanWorld(Engine& engine) {
  // Components enabled before this module was added never found it; pick them up once.
  for (Rigidbody2D* rb : engine.GetWorld().FindAll<Rigidbody2D>())
    if (rb->IsActiveAndEnabled()) rb->EnsureBody();
  for (Collider* c : engine.GetWorld().FindAll<Collider>())
    if (c->IsActiveAndEnabled()) c->Sync(true);
}

void Physics::SyncBeforeStep() {
  // Reports run game code, which may add components (appended: not visited this time) or remove them
  // (their places read null) while we walk; indices stay valid, so nothing is copied.
  // Lists are compacted only once something has left them.
  if (staleEntries_) {
    size_t keptBodies = 0;
    for (Rigidbody2D* rb : bodies_)
      if (rb) {
        rb->trackIndex_ = keptBodies;
        bodies_[keptBodies++] = rb;
      }
    bodies_.resize(keptBodies);
    // Every bit moves down to a place already read.
    size_t kept = 0;
    for (size_t i = 0; i < colliders_.size(); ++i)
      if (Collider* c = colliders_[i]) {
        const bool awake = (awake_[i / 64] >> (i % 64)) & 1;
        const uint64_t bit = uint64_t{1} << (kept % 64);
        awake_[kept / 64] = awake ? awake_[kept / 64] | bit : awake_[kept / 64] & ~bit;
        c->trackIndex_ = kept;
        colliders_[kept++] = c;
      }
    colliders_.resize(kept);
    awake_.resize((kept + 63) / 64);
    if (kept % 64) awake_.back() &= ~(~uint64_t{0} << (kept % 64));
    staleEntries_ = false;
  }
  const size_t bodyCount = bodies_.size();
  for (size_t i = 0; i < bodyCount; ++i)
    if (Rigidbody2D* rb = bodies_[i]) rb->SyncBeforeStep();

  const bool resolve = bodiesChanged_;
  bodiesChanged_ = false;
  const size_t colliderCount = colliders_.size();
  auto sync = [&](size_t i) {
    Collider* c = colliders_[i];
    // Unchanged since the last step: quiet until its object moves or something of it is set.
    if (c && c->Sync(resolve) && c->tracked_ && c->trackIndex_ == i) {
      awake_[i / 64] &= ~(uint64_t{1} << (i % 64));
      c->Object().WatchTransformOnce();
    }
  };
  if (resolve) {
    for (size_t i = 0; i < colliderCount; ++i) sync(i);
  } else {
    // The bits are read again after each look: a collider woken by an earlier one's reports is looked
    // at in this walk.
    for (size_t word = 0; word * 64 < colliderCount; ++word)
      for (uint64_t bits = awake_[word]; bits;) {
        const size_t bit = static_cast<size_t>(std::countr_zero(bits));
        const size_t i = word * 64 + bit;
        if (i >= colliderCount) break;
        sync(i);
        bits = awake_[word] & ((~uint64_t{0} << bit) << 1);
      }
  }

  // Forces last: changing a body's type or mass clears what Box2D has accumulated.
  if (forcesPending_) {
    forcesPending_ = bodies_.size() > bodyCount;  // bodies made by this step's reports go next step
    for (size_t i = 0; i < bodyCount; ++i)
      if (Rigidbody2D* rb = bodies_[i]) rb->ApplyPendingForces();
  }
}

void Physics::SyncAfterStep() {
  const size_t bodyCount = bodies_.size();
  for (size_t i = 0; i < bodyCount; ++i)
    if (Rigidbody2D* rb = bodies_[i]) rb->SyncAfterStep();
}

void Physics::FixedStep(Engine& engine, float dt) {
  if (!scanned_) {
    scanned_ = true;
    transformWatch_ =
        engine.GetWorld().TransformWatched().Connect([this](GameObject& o) { TransformWatched(o); });
    ScanWorld(engine);
  }
  SyncBeforeStep();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  contacts_->UpdateKinematicOverlaps(*world_, bodies_);
  SyncAfterStep();
  ReportPending();
}

}  // namespace nw
