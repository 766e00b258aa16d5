/*
 * Builds a circle mapped into the body's space, and reshapes a live fixture when the radius
 * changes.
 */
#include "nw/physics/CircleCollider2D.h"

#include <cmath>

namespace nw {

void CircleCollider2D::DescribeFields(FieldTable<CircleCollider2D>& t) {
  t.Field("_Radius", &CircleCollider2D::_Radius);
}

void CircleCollider2D::SetRadius(float radius) {
  _Radius = radius;
  ShapeChanged();
}

ColliderShape CircleCollider2D::BuildShape(const ColliderSpace& space) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = space.Apply(Offset());
  // A circle cannot stretch, so axis scales of 2 and 3 turn radius 1 into 3.
  s.radius = std::abs(_Radius) * space.MaxScale();
  return s;
}

}  // namespace nw
