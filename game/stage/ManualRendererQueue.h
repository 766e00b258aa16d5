#pragma once
// Gives the sprite renderer on its object a fixed render queue on the object's first frame.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "stage/MaterialsManager.h"

namespace nightwick {

/// A render queue for the renderer on the same object.
class ManualRendererQueue : public nw::Component {
 public:
  /// Sets base plus offset on the renderer of this object (even for the DEFAULT base).
  void SetRenderer();
  /// Base plus offset.
  int32_t GetRenderQueue() const {
    return RenderQueueConfig{_RenderQueue, _RenderQueueOffset}.GetRenderQueue();
  }

  /// Serialized fields: "_RenderQueue", "_RenderQueueOffset".
  static void DescribeFields(nw::FieldTable<ManualRendererQueue>& t);

  RENDER_QUEUE _RenderQueue = RENDER_QUEUE::DEFAULT;  ///< base; DEFAULT leaves the renderer alone
  int32_t _RenderQueueOffset = 0;                     ///< added to the base

 protected:
  void OnStart() override;
};

}  // namespace nightwick
