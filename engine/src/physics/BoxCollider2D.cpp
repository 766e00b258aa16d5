/*
 * Builds a box as four corners around the offset, mapped into the body's space, and reshapes a
 * live fixture when the size changes.
 */
#include "nw/physics/BoxCollider2D.h"

#include <cmath>

namespace nw {

void BoxCollider2D::DescribeFields(FieldTable<BoxCollider2D>& t) {
  t.Field("_Size", &BoxCollider2D::_Size);
}

void BoxCollider2D::SetSize(Vec2 size) {
  _Size = size;
  ShapeChanged();
}

ColliderShape BoxCollider2D::BuildShape(const ColliderSpace& space) const {
  // A size of (-4, 2) gives half extents (2, 1), so the sign does not matter.
  const Vec2 h{std::abs(_Size.x) * 0.5f, std::abs(_Size.y) * 0.5f};
  const Vec2 o = Offset();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.count = 4;
  s.points = {space.Apply({o.x - h.x, o.y - h.y}), space.Apply({o.x + h.x, o.y - h.y}),
              space.Apply({o.x + h.x, o.y + h.y}), space.Apply({o.x - h.x, o.y + h.y})};
  return s;
}

}  // namespace nw
