/*
 * Sets the sprite's sorting order from the object's world height, base order and scale, once, in a
 * zero-delay callback queued at start; without a sprite renderer it does nothing.
 */
#include "stage/SceneAutoOrder.h"

#include "nw/core/GameObject.h"
#include "nw/render/SpriteRenderer.h"

namespace nightwick {

void SceneAutoOrder::OnStart() {
  RunDelayed(0, false, [this] {
    if (auto* sprite = Object().GetComponent<nw::SpriteRenderer>())
      sprite->SetSortingOrder(OrderForHeight(Object().Position().y, _BaseOrder, _OrderScale));
  });
}

void SceneAutoOrder::DescribeFields(nw::FieldTable<SceneAutoOrder>& t) {
  t.Field("_BaseOrder", &SceneAutoOrder::_BaseOrder).Field("_OrderScale", &SceneAutoOrder::_OrderScale);
}

}  // namespace nightwick
