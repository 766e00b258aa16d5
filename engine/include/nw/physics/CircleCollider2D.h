#pragma once
// A circle collider.
#include "nw/physics/Collider.h"

namespace nw {

class CircleCollider2D final : public Collider {
 public:
  /// Radius in the object's local units (the larger axis scale applies).
  float Radius() const { return _Radius; }
  void SetRadius(float radius);

  static void DescribeFields(FieldTable<CircleCollider2D>& t);

 protected:
  ColliderShape BuildShape(const ColliderSpace& space) const override;

 private:
  float _Radius = 0.5f;
};

}  // namespace nw
