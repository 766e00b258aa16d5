// Overlap tests, raycasts and debug outlines over the Box2D world.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Convert.h"
#include "nw/physics/Physics.h"

namespace nw {

namespace {
// Box2D's user data is an integer field that holds the Collider's address, zero becoming null. The
// const_cast is there because GetUserData is not a const method; the fixture is not changed.
Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Layers are matched against the fixture's category bits alone; its mask bits play no part. A
// fixture without a collider is refused too, so the collectors can use ColliderOf without a null
// check.
bool Accepts(const b2Fixture* f, const QueryFilter& filter) {
  if (f->IsSensor() && !filter.triggers) return false;
  return (f->GetFilterData().categoryBits & filter.layers) != 0 && ColliderOf(f) != nullptr;
}

// QueryAABB reports fixtures whose enlarged broad-phase boxes meet the query box, which is too
// coarse for an answer. The test passed in does the exact shape check. Results are listed per
// fixture, with no removal of duplicates.
class AabbCollector final : public b2QueryCallback {
 public:
  template <class Test>
  AabbCollector(QueryFilter filter, Test test) : filter_(filter), test_(std::move(test)) {}
  bool ReportFixture(b2Fixture* f) override {
    if (Accepts(f, filter_) && test_(f)) found.emplace_back(ColliderOf(f));
    // True asks Box2D to go on with the query; false would end it at this fixture.
    return true;
  }
  std::vector<Handle<Collider>> found;

 private:
  QueryFilter filter_;
  std::function<bool(b2Fixture*)> test_;
};

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(QueryFilter filter, float length, bool all) : filter_(filter), length_(length), all_(all) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(f, filter_)) return -1;  // ignore and go on
    // The fraction runs from 0 to 1 along the ray: length 10 and fraction 0.25 store a distance of
    // 2.5.
    hits.push_back({Handle<Collider>(ColliderOf(f)), FromB2(point), FromB2(normal), fraction * length_});
    return all_ ? 1 : fraction;  // all: keep going; nearest: clip the ray here
  }
  std::vector<RaycastHit> hits;

 private:
  QueryFilter filter_;
  float length_;
  bool all_;
};

// Box2D reports hits in no useful order, so they are sorted here. In nearest mode each hit clips
// the ray, but farther hits reported earlier are still in the list; sorting and then cutting to
// one drops them.
std::vector<RaycastHit> CastRay(const b2World& world, Vec2 origin, Vec2 direction, float distance,
                                QueryFilter filter, bool all) {
  const float len = direction.Length();
  // A zero direction would divide by zero below. Written as a negation, the distance test also
  // turns away NaN.
  if (len <= 0 || !(distance > 0)) return {};
  // Direction need not be of unit length: (3, 4) with distance 10 has length 5, so the end lies at
  // origin + (6, 8).
  const Vec2 end = origin + direction * (distance / len);
  RayCollector rc(filter, distance, all);
  world.RayCast(&rc, ToB2(origin), ToB2(end));
  std::sort(rc.hits.begin(), rc.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  if (!all && rc.hits.size() > 1) rc.hits.resize(1);
  return rc.hits;
}
}  // namespace

std::vector<Handle<Collider>> Physics::OverlapPoint(Vec2 point, QueryFilter filter) const {
  const b2Vec2 p = ToB2(point);
  AabbCollector q(filter, [p](b2Fixture* f) { return f->TestPoint(p); });
  // The tiny box merely finds candidates, since the broad phase needs an area; TestPoint decides.
  b2AABB box;
  box.lowerBound = p - b2Vec2(0.001f, 0.001f);
  box.upperBound = p + b2Vec2(0.001f, 0.001f);
  world_->QueryAABB(&q, box);
  return q.found;
}

std::vector<Handle<Collider>> Physics::OverlapBox(Vec2 center, Vec2 size, float degrees,
                                                  QueryFilter filter) const {
  b2PolygonShape probe;
  // Negative sizes count as positive, and the floor keeps the polygon from collapsing: size (2, 0)
  // gives half extents 1 and 0.0005.
  probe.SetAsBox(std::max(std::abs(size.x) * 0.5f, 0.0005f), std::max(std::abs(size.y) * 0.5f, 0.0005f));
  const b2Transform at(ToB2(center), b2Rot(ToRadians(degrees)));
  b2AABB box;
  probe.ComputeAABB(&box, at, 0);
  AabbCollector q(filter, [&](b2Fixture* f) {
    return b2TestOverlap(&probe, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform());
  });
  world_->QueryAABB(&q, box);
  return q.found;
}

std::optional<RaycastHit> Physics::Raycast(Vec2 origin, Vec2 direction, float distance,
                                           QueryFilter filter) const {
  auto hits = CastRay(*world_, origin, direction, distance, filter, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                            QueryFilter filter) const {
  return CastRay(*world_, origin, direction, distance, filter, true);
}

PhysicsDebugShapes Physics::DebugShapes() const {
  PhysicsDebugShapes out;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Disabled bodies take no part in the simulation and are not drawn.
    if (!b->IsEnabled()) continue;
    Color body = PhysicsDebugShapes::kStatic;
    if (b->GetType() == b2_dynamicBody)
      body = b->IsAwake() ? PhysicsDebugShapes::kDynamic : PhysicsDebugShapes::kAsleep;
    else if (b->GetType() == b2_kinematicBody)
      body = PhysicsDebugShapes::kKinematic;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      // A sensor keeps the trigger colour whatever its body's type or sleep state.
      const Color color = f->IsSensor() ? PhysicsDebugShapes::kTrigger : body;
      const b2Shape* s = f->GetShape();
      if (s->GetType() == b2Shape::e_circle) {
        const auto* c = static_cast<const b2CircleShape*>(s);
        out.circles.push_back({FromB2(b->GetWorldPoint(c->m_p)), c->m_radius, color});
      } else if (s->GetType() == b2Shape::e_polygon) {
        const auto* p = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < p->m_count; ++i) {
          const b2Vec2 a = b->GetWorldPoint(p->m_vertices[i]);
          // The modulo closes the outline: with four vertices, the last segment joins vertex 3 to
          // vertex 0.
          const b2Vec2 z = b->GetWorldPoint(p->m_vertices[(i + 1) % p->m_count]);
          out.segments.push_back({FromB2(a), FromB2(z), color});
        }
      }
    }
  }
  return out;
}

}  // namespace nw
