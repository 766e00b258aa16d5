/*
 * Converts render queue settings to and from JSON and hands the resulting queues to sprite
 * renderers in the scene. The codecs fill the configuration list; on creation ApplyAll walks it,
 * follows each object reference and passes base plus offset to ApplyQueue. Entries run in list
 * order, so where two subtrees overlap the later entry sets its queue last.
 */
#include "stage/MaterialsManager.h"

#include <array>

#include "nw/render/SpriteRenderer.h"

namespace nw {

void FieldCodec<nightwick::RenderQueueConfig>::Read(nightwick::RenderQueueConfig& v, const Json& j,
                                                    LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected {\"_RenderQueue\", \"_RenderQueueOffset\"}");
  // Reading into a fresh value gives an absent key its default, so a base without an offset gets
  // offset 0, and a throw part way leaves `v` as it was.
  nightwick::RenderQueueConfig c;
  if (auto it = j.find("_RenderQueue"); it != j.end())
    FieldCodec<nightwick::RENDER_QUEUE>::Read(c._RenderQueue, *it, ctx);
  if (auto it = j.find("_RenderQueueOffset"); it != j.end())
    FieldCodec<int32_t>::Read(c._RenderQueueOffset, *it, ctx);
  v = c;
}

Json FieldCodec<nightwick::RenderQueueConfig>::Write(const nightwick::RenderQueueConfig& v) {
  return Json{{"_RenderQueue", FieldCodec<nightwick::RENDER_QUEUE>::Write(v._RenderQueue)},
              {"_RenderQueueOffset", v._RenderQueueOffset}};
}

void FieldCodec<nightwick::MaterialConfig>::Read(nightwick::MaterialConfig& v, const Json& j,
                                                 LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected {\"_Materail\", \"_RenderQueueConfig\"}");
  // The object reference resolves in a later phase and writes into `v`, which lives in the component.
  if (auto it = j.find("_Materail"); it != j.end())
    FieldCodec<Handle<GameObject>>::Read(v._Materail, *it, ctx);
  // An absent key keeps the queue `v` already holds, while a present one replaces base and offset
  // together.
  if (auto it = j.find("_RenderQueueConfig"); it != j.end())
    FieldCodec<nightwick::RenderQueueConfig>::Read(v._RenderQueueConfig, *it, ctx);
}

Json FieldCodec<nightwick::MaterialConfig>::Write(const nightwick::MaterialConfig& v) {
  return Json{{"_Materail", FieldCodec<Handle<GameObject>>::Write(v._Materail)},
              {"_RenderQueueConfig", FieldCodec<nightwick::RenderQueueConfig>::Write(v._RenderQueueConfig)}};
}

void FieldCodec<nightwick::MaterialConfig>::Copy(const nightwick::MaterialConfig& src,
                                                 nightwick::MaterialConfig& dst, const CopyContext& ctx) {
  // The handle goes through its own codec because it needs `ctx` to be remapped; the queue is
  // plain numbers and is simply assigned.
  FieldCodec<Handle<GameObject>>::Copy(src._Materail, dst._Materail, ctx);
  dst._RenderQueueConfig = src._RenderQueueConfig;
}

}  // namespace nw

namespace nightwick {

std::span<const nw::EnumEntry<RENDER_QUEUE>> EnumEntries(RENDER_QUEUE) {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array<nw::EnumEntry<RENDER_QUEUE>, 6> kEntries{{
      {"DEFAULT", RENDER_QUEUE::DEFAULT},
      {"BACKGROUND", RENDER_QUEUE::BACKGROUND},
      {"GEOMETRY", RENDER_QUEUE::GEOMETRY},
      {"ALPHA_TEST", RENDER_QUEUE::ALPHA_TEST},
      {"TRANSPARENT", RENDER_QUEUE::TRANSPARENT},
      {"OVERLAY", RENDER_QUEUE::OVERLAY},
  }};
  return kEntries;
}

void MaterialsManager::DescribeFields(nw::FieldTable<MaterialsManager>& t) {
  t.Field("_MaterialConfigs", &MaterialsManager::_MaterialConfigs);
}

void MaterialsManager::OnCreate() {
  ApplyAll();
}

void MaterialsManager::ApplyAll() {
  for (const MaterialConfig& config : _MaterialConfigs) {
    // The offset alone never counts: DEFAULT with offset 5 would otherwise give queue 5, below
    // BACKGROUND at 1000. TRANSPARENT with offset 5 gives 3005.
    if (!config._RenderQueueConfig.Applies()) continue;
    if (nw::GameObject* material = config._Materail.Get())
      ApplyQueue(*material, config._RenderQueueConfig.GetRenderQueue());
  }
}

void MaterialsManager::ApplyQueue(nw::GameObject& material, int32_t queue) {
  std::vector<nw::SpriteRenderer*> renderers;
  material.GetComponentsInChildren(renderers, true);
  for (nw::SpriteRenderer* r : renderers) r->SetRenderQueue(queue);
}

}  // namespace nightwick
