#pragma once
// A rectangle collider.
#include "nw/physics/Collider.h"

namespace nw {

class BoxCollider2D final : public Collider {
 public:
  /// Width and height in the object's local units.
  Vec2 Size() const { return _Size; }
  void SetSize(Vec2 size);

  static void DescribeFields(FieldTable<BoxCollider2D>& t);

 protected:
  ColliderShape BuildShape(const ColliderSpace& space) const override;

 private:
  Vec2 _Size{1, 1};
};

}  // namespace nw
