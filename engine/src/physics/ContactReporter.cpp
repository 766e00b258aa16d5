/*
 * Queues contact begins and ends as records, then delivers them to the components on both sides.
 * Box2D's callbacks enter through Add, while kinematic sensor pairs come from comparing two sorted
 * overlap lists; both paths fill pending_, which ReportRecords drains through ReportSide. The
 * sorted begun_ list remembers who was told of a begin and decides who hears the end. Forget has
 * to run while the fixtures still exist, because recording an end reads their bodies and
 * colliders.
 */
#include "ContactReporter.h"

#include <algorithm>

#include "Convert.h"
#include "nw/core/ComponentRegistry.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Collider.h"
#include "nw/physics/Contact.h"
#include "nw/physics/Rigidbody2D.h"

namespace nw {

namespace {
// Collider::Attach stores the collider's address as the fixture's user data.
Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
}  // namespace

void ContactReporter::Add(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  if (!a || !b) return;
  Record r;
  r.begin = begin;
  r.trigger = fa->IsSensor() || fb->IsSensor();
  r.a = a;
  r.b = b;
  r.attachA = a->attachId_;
  r.attachB = b->attachId_;
  r.bodyA = a->body_;
  r.bodyB = b->body_;
  // Only a solid begin reads the manifold. Otherwise pointCount stays 0 and the velocities below
  // are sampled at body A's centre of mass.
  if (!r.trigger && begin) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.normal = FromB2(wm.normal);
    r.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < r.pointCount; ++i) r.points[static_cast<size_t>(i)] = FromB2(wm.points[i]);
  }
  // Velocities before the solver resolves the contact, as the touch happened.
  const b2Vec2 at = r.pointCount > 0 ? ToB2(r.points[0]) : fa->GetBody()->GetWorldCenter();
  r.velocityA = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
  r.velocityB = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
  pending_.push_back(r);
}

ContactReporter::PairKey ContactReporter::KeyOf(const Collider& x, const Collider& y) {
  // Ids 9 and 4 give (4, 9) in either argument order, so one key serves both directions.
  return std::minmax(x.attachId_, y.attachId_);
}

void ContactReporter::AddOverlap(const Overlap& o, bool begin) {
  Collider* a = ColliderOf(o.a);
  Collider* b = ColliderOf(o.b);
  Record r;
  r.begin = begin;
  r.trigger = true;
  r.a = a;
  r.b = b;
  r.attachA = a->attachId_;
  r.attachB = b->attachId_;
  r.bodyA = a->body_;
  r.bodyB = b->body_;
  // No touch point is known here, so these are the velocities of the centres of mass.
  r.velocityA = FromB2(o.a->GetBody()->GetLinearVelocity());
  r.velocityB = FromB2(o.b->GetBody()->GetLinearVelocity());
  pending_.push_back(r);
}

// The body must be enabled, since Box2D drops the broad-phase proxies of a disabled body and
// GetAABB needs one.
void ContactReporter::FindOverlaps(b2World& world, b2Body& body, OverlapList& now) {
  struct Candidates final : b2QueryCallback {
    explicit Candidates(std::vector<b2Fixture*>& into) : found(into) {}
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      // Returning true keeps the query going; false would stop it at this fixture.
      return true;
    }
  };
  b2ContactFilter filter;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    Collider* cf = ColliderOf(f);
    if (!cf) continue;
    candidates_.clear();
    Candidates q(candidates_);
    // The query compares bounding boxes only, so a candidate may still be apart; b2TestOverlap
    // below decides.
    world.QueryAABB(&q, f->GetAABB(0));
    for (b2Fixture* g : candidates_) {
      const b2Body* other = g->GetBody();
      Collider* cg = ColliderOf(g);
      // Pairs with a dynamic body already arrive through Add and would be reported twice if taken
      // here too.
      if (!cg || other == &body || other->GetType() == b2_dynamicBody) continue;  // Box2D's own
      if (!f->IsSensor() && !g->IsSensor()) continue;
      if (!filter.ShouldCollide(f, g)) continue;
      if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body.GetTransform(), other->GetTransform()))
        continue;
      // The first overlap found of a pair stands for it.
      const PairKey key = KeyOf(*cf, *cg);
      // Inserting at the lower bound keeps the list sorted, which the binary search in Holds
      // depends on.
      const auto at = std::lower_bound(now.begin(), now.end(), key,
                                       [](const auto& entry, const PairKey& k) { return entry.first < k; });
      if (at != now.end() && at->first == key) continue;
      const bool fFirst = cf->attachId_ < cg->attachId_;
      now.insert(at, {key, Overlap{fFirst ? f : g, fFirst ? g : f}});
    }
  }
}

// With (1,2) and (1,5) in the last step and (1,5) and (3,4) now, this records an end for (1,2) and
// a begin for (3,4); (1,5) carries on silently.
void ContactReporter::ReportOverlapChanges() {
  // Ends first, then begins, each in the order of their keys.
  for (const auto& [key, o] : overlaps_)
    if (!Holds(overlapsNow_, key)) AddOverlap(o, false);
  for (const auto& [key, o] : overlapsNow_)
    if (!Holds(overlaps_, key)) AddOverlap(o, true);
  // Swapped before anything is reported, because StillTouching looks up current pairs in
  // overlaps_.
  overlaps_.swap(overlapsNow_);
}

bool ContactReporter::Holds(const OverlapList& list, PairKey key) {
  const auto at = std::lower_bound(list.begin(), list.end(), key,
                                   [](const auto& entry, const PairKey& k) { return entry.first < k; });
  return at != list.end() && at->first == key;
}

// Matches by the current attachment id, so it must run before the collider attaches again. The
// ends are only queued here; ReportPending delivers them.
void ContactReporter::Forget(const Collider& c) {
  for (auto it = overlaps_.begin(); it != overlaps_.end();) {
    if (it->first.first == c.attachId_ || it->first.second == c.attachId_) {
      AddOverlap(it->second, false);
      it = overlaps_.erase(it);
    } else {
      ++it;
    }
  }
}

void ContactReporter::Forget(const b2Body* body) {
  for (auto it = overlaps_.begin(); it != overlaps_.end();) {
    if (it->second.a->GetBody() == body || it->second.b->GetBody() == body) {
      AddOverlap(it->second, false);
      it = overlaps_.erase(it);
    } else {
      ++it;
    }
  }
}

void ContactReporter::ReportRecords() {
  // A callback that reports again runs one level deeper with its own lists, leaving the outer
  // loop's records alone. The unique_ptr keeps `level` valid when scratch_ grows.
  if (depth_ == scratch_.size()) scratch_.push_back(std::make_unique<Scratch>());
  Scratch& level = *scratch_[depth_];
  // The records change places with the level's empty list, so both keep what they have grown to.
  level.records.clear();
  level.records.swap(pending_);
  ++depth_;
  for (const Record& r : level.records) {
    ReportSide(r, true, level.targets);
    ReportSide(r, false, level.targets);
  }
  --depth_;
  level.records.clear();
}

bool ContactReporter::StillTouching(const Collider& self, const Collider& other) const {
  const b2Fixture* f = self.fixture_;
  const b2Fixture* g = other.fixture_;
  if (!f || !g || !f->GetBody()->IsEnabled() || !g->GetBody()->IsEnabled()) return false;
  // Kinematic sensor pairs have no Box2D contact, so the list walk below would miss them.
  if (Holds(overlaps_, KeyOf(self, other))) return true;
  for (const b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    // A contact exists as soon as the bounding boxes overlap, so its presence alone does not mean
    // touching.
    if (!c->IsTouching()) continue;
    if ((c->GetFixtureA() == f && c->GetFixtureB() == g) || (c->GetFixtureA() == g && c->GetFixtureB() == f))
      return true;
  }
  return false;
}

void ContactReporter::ReportSide(const Record& r, bool toA, std::vector<Handle<Component>>& targets) {
  const Handle<Collider>& selfH = toA ? r.a : r.b;
  const Handle<Collider>& otherH = toA ? r.b : r.a;
  const uint64_t selfId = toA ? r.attachA : r.attachB;
  const uint64_t otherId = toA ? r.attachB : r.attachA;
  Collider* self = selfH.Get();

  // Only the components whose type overrides this kind's hooks are told (the others' hooks are empty),
  // so only they are remembered as told of a begin.
  const uint8_t listens = r.trigger ? kTriggerHooks : kContactHooks;
  // Handles, because any call may destroy components, colliders or the object itself.
  targets.clear();
  if (r.begin) {
    Collider* other = otherH.Get();
    // A new attachment gets a new id, so a mismatch means the record describes an earlier
    // attachment.
    if (!self || !other || self->attachId_ != selfId || other->attachId_ != otherId) return;
    GameObject& o = self->Object();
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
      Component& c = o.ComponentAt(i);
      if (c.Type().contactHooks & listens) targets.emplace_back(&c);
    }
    // A callback earlier in this report may have ended the contact already.
    if (targets.empty() || !StillTouching(*self, *other)) return;
  } else {
    // Hash 0 sorts before or level with any real one, so this finds the first entry for the pair;
    // the loop below extends the range to its end.
    const auto first = std::lower_bound(begun_.begin(), begun_.end(), Key{selfId, otherId, 0});
    auto last = first;
    while (last != begun_.end() && std::get<0>(*last) == selfId && std::get<1>(*last) == otherId) ++last;
    if (first == last) return;
    if (self) {
      GameObject& o = self->Object();
      for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (!(c.Type().contactHooks & listens)) continue;
        Handle<Component> h(&c);
        // Walking the components rather than begun_ delivers ends in component order.
        if (std::find(first, last, Key{selfId, otherId, h.Hash()}) != last) targets.push_back(h);
      }
    }
    // Erased before any callback runs, since a nested report may change begun_ and invalidate
    // these iterators. It happens even when the receiver is gone, so no stale entries remain.
    begun_.erase(first, last);
  }
  if (targets.empty()) return;

  Contact contact;
  if (!r.trigger) {
    contact.collider = selfH;
    contact.otherCollider = otherH;
    contact.otherBody = toA ? r.bodyB : r.bodyA;
    // The normal points from the other collider towards the receiver: a stored (0, 1) reaches a as
    // (0, -1) and b as (0, 1).
    contact.normal = toA ? -r.normal : r.normal;
    contact.points = r.points;
    contact.pointCount = r.pointCount;
    // Receiver minus other: velocities (3, 0) for a and (1, 0) for b give a (2, 0) and b (-2, 0).
    contact.relativeVelocity = toA ? r.velocityA - r.velocityB : r.velocityB - r.velocityA;
  }
  for (const auto& h : targets) {
    Component* c = h.Get();
    // Checked again for each target, because an earlier callback may have destroyed or disabled
    // it.
    if (!c || !c->IsActiveAndEnabled()) continue;
    Collider* other = otherH.Get();
    if (r.begin) {
      // The other side died during an earlier call: its end was reported to those already told.
      if (!other || !selfH.Get()) return;
      const Key key{selfId, otherId, h.Hash()};
      const auto at = std::lower_bound(begun_.begin(), begun_.end(), key);
      // Noted before the call, so that an end reported from inside the callback already finds this
      // component.
      if (at == begun_.end() || *at != key) begun_.insert(at, key);
      if (r.trigger)
        c->OnTriggerBegin(*other);
      else
        c->OnContactBegin(contact);
    } else if (r.trigger) {
      if (!other) return;  // nothing to pass; the collider is gone
      c->OnTriggerEnd(*other);
    } else {
      // Unlike a trigger end, this goes out even if the other collider is gone, as the contact
      // carries handles.
      c->OnContactEnd(contact);
    }
  }
}

}  // namespace nw
