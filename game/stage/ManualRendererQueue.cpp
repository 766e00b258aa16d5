/*
 * Copies the queue made from the two serialized fields to this object's sprite renderer at start;
 * the DEFAULT base skips that, and without a renderer nothing happens.
 */
#include "stage/ManualRendererQueue.h"

#include "nw/core/GameObject.h"
#include "nw/render/SpriteRenderer.h"

namespace nightwick {

void ManualRendererQueue::DescribeFields(nw::FieldTable<ManualRendererQueue>& t) {
  t.Field("_RenderQueue", &ManualRendererQueue::_RenderQueue)
      .Field("_RenderQueueOffset", &ManualRendererQueue::_RenderQueueOffset);
}

void ManualRendererQueue::OnStart() {
  if (_RenderQueue != RENDER_QUEUE::DEFAULT) SetRenderer();
}

void ManualRendererQueue::SetRenderer() {
  if (nw::SpriteRenderer* r = Object().GetComponent<nw::SpriteRenderer>())
    r->SetRenderQueue(GetRenderQueue());
}

}  // namespace nightwick
