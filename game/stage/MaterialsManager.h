#pragma once
// Render queues (drawing order classes) given to materials when a scene starts. A material here is a
// group of sprite renderers that share one look: the renderers under one object of the scene.
#include <cstdint>
#include <span>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/GameObject.h"
#include "nw/core/Handle.h"

namespace nightwick {

/// Render queue bases; lower queues draw first.
enum class RENDER_QUEUE : int32_t {
  DEFAULT = 0,  ///< leave the queue alone
  BACKGROUND = 1000,
  GEOMETRY = 2000,
  ALPHA_TEST = 2450,
  TRANSPARENT = 3000,
  OVERLAY = 4000,
};
/// Content names of the render queue bases.
std::span<const nw::EnumEntry<RENDER_QUEUE>> EnumEntries(RENDER_QUEUE);

/// A render queue base and an offset.
struct RenderQueueConfig {
  RENDER_QUEUE _RenderQueue = RENDER_QUEUE::DEFAULT;  ///< base
  int32_t _RenderQueueOffset = 0;                     ///< added to the base
  /// Base plus offset.
  int32_t GetRenderQueue() const { return static_cast<int32_t>(_RenderQueue) + _RenderQueueOffset; }
  /// Whether the queue is to be set at all (the base is not DEFAULT).
  bool Applies() const { return _RenderQueue != RENDER_QUEUE::DEFAULT; }
  bool operator==(const RenderQueueConfig&) const = default;
};

/// One material and the queue it gets.
struct MaterialConfig {
  /// The material: every sprite renderer on this object and below it (inactive ones included).
  nw::Handle<nw::GameObject> _Materail;
  RenderQueueConfig _RenderQueueConfig;  ///< the queue
};

/// Sets the render queue of each configured material when it is created.
class MaterialsManager : public nw::Component {
 public:
  /// Applies every configuration whose base is not DEFAULT, in order.
  void ApplyAll();
  /// Sets `queue` on every sprite renderer of `material`'s subtree.
  static void ApplyQueue(nw::GameObject& material, int32_t queue);

  /// Serialized fields: "_MaterialConfigs".
  static void DescribeFields(nw::FieldTable<MaterialsManager>& t);

  std::vector<MaterialConfig> _MaterialConfigs;  ///< in order

 protected:
  void OnCreate() override;
};

}  // namespace nightwick

namespace nw {

/// {"_RenderQueue": "TRANSPARENT", "_RenderQueueOffset": 5}, each optional.
template <>
struct FieldCodec<nightwick::RenderQueueConfig> : BasicCodec<nightwick::RenderQueueConfig> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::RenderQueueConfig& v, const Json& j, LoadContext& ctx);
  static Json Write(const nightwick::RenderQueueConfig& v);
};

/// {"_Materail": {"object": path}, "_RenderQueueConfig": {...}}; the reference is remapped on copies.
template <>
struct FieldCodec<nightwick::MaterialConfig> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::MaterialConfig& v, const Json& j, LoadContext& ctx);
  static Json Write(const nightwick::MaterialConfig& v);
  static void Copy(const nightwick::MaterialConfig& src, nightwick::MaterialConfig& dst,
                   const CopyContext& ctx);
};

}  // namespace nw
