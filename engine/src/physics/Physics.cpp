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

// Components stay listed for as long as they live; dead handles are dropped here.
template <class T>
void Compact(std::vector<Handle<T>>& list) {
  std::erase_if(list, [](const Handle<T>& h) { return h.IsEmpty(); });
}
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
  bodies_.emplace_back(&rb);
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

size_t Physics::NextAwake(size_t i, size_t end) const {
  if (i >= end) return end;
  size_t word = i / 64;
  uint64_t bits = awake_[word] & (~uint64_t{0} << (i % 64));
  while (!bits) {
    if (++word * 64 >= end) return end;
    bits = awake_[word];
  }
  return std::min(word * 64 + static_cast<size_t>(std::countr_zero(bits)), end);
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
  // (their handles read empty) while we walk; indices stay valid, so nothing is copied.
  // Lists are compacted only once a walk has met a dead handle.
  if (staleEntries_) {
    Compact(bodies_);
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
    if (Rigidbody2D* rb = bodies_[i].Get())
      rb->SyncBeforeStep();
    else
      staleEntries_ = true;

  const bool resolve = bodiesChanged_;
  bodiesChanged_ = false;
  // The bits are read as the walk goes: a collider woken by an earlier one's reports is looked at now.
  const size_t colliderCount = colliders_.size();
  for (size_t i = resolve ? 0 : NextAwake(0, colliderCount); i < colliderCount;
       i = resolve ? i + 1 : NextAwake(i + 1, colliderCount)) {
    Collider* c = colliders_[i];
    // Unchanged since the last step: quiet until its object moves or something of it is set.
    if (c && c->Sync(resolve) && c->tracked_ && c->trackIndex_ == i) {
      awake_[i / 64] &= ~(uint64_t{1} << (i % 64));
      c->Object().WatchTransformOnce();
    }
  }

  // Forces last: changing a body's type or mass clears what Box2D has accumulated.
  for (size_t i = 0; i < bodyCount; ++i)
    if (Rigidbody2D* rb = bodies_[i].Get()) rb->ApplyPendingForces();
}

void Physics::SyncAfterStep() {
  for (const auto& h : bodies_)
    if (Rigidbody2D* rb = h.Get()) rb->SyncAfterStep();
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
