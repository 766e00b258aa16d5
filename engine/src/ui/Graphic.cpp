/*
 * Computes a graphic's drawing colour from its own colour, the tint and the group's alpha.
 */
#include "nw/ui/Graphic.h"

namespace nw::ui {

void Graphic::DescribeFields(FieldTable<Graphic>& t) {
  t.Field("_Color", &Graphic::_Color).Field("_RaycastTarget", &Graphic::_RaycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = _Color * tint_;
  c.a *= groupAlpha;
  return c;
}

}  // namespace nw::ui
