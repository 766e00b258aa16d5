#include "stage/StageControl.h"

#include "actors/HeroActor.h"
#include "nw/core/GameObject.h"

namespace nightwick {

bool StageControl::takeHero() {
  HeroActor* hero = HeroActor::ActiveHero(GetWorld());
  if (!hero) return false;
  _focusTarget = &hero->Object();
  _BaseLine = hero->Object().Position().y;
  return true;
}

void StageControl::OnStart() {
  if (!_focusTarget) takeHero();
  _layerOriginPositions.clear();
  for (const auto& layer : _Layers) _layerOriginPositions.push_back(layer ? layer->Position() : nw::Vec3{});
}

void StageControl::OnUpdate() {
  // The run makes its hero after the theme; follow it from the frame it appears.
  const nw::GameObject* target = _focusTarget.Get();
  if (!target) {
    if (!takeHero()) return;
    target = _focusTarget.Get();
  }
  const float d = _BaseLine - target->Position().y;
  // Read once: to the compiler a layer's move could change them, so it would read them per layer.
  const float offsetStep = _OffsetStep, layerStep = _LayerStep;
  const size_t count = std::min(_Layers.size(), _layerOriginPositions.size());
  for (size_t i = _StartLayerIndex < 0 ? 0 : static_cast<size_t>(_StartLayerIndex); i < count; ++i) {
    nw::GameObject* layer = _Layers[i].Get();
    if (!layer) continue;
    const nw::Vec3& origin = _layerOriginPositions[i];
    layer->SetPosition(
        {origin.x, origin.y + LayerOffset(d, static_cast<int32_t>(i), offsetStep, layerStep), origin.z});
  }
}

void StageControl::DescribeFields(nw::FieldTable<StageControl>& t) {
  t.Field("_focusTarget", &StageControl::_focusTarget)
      .Field("_Layers", &StageControl::_Layers)
      .Field("_BaseLine", &StageControl::_BaseLine)
      .Field("_OffsetStep", &StageControl::_OffsetStep)
      .Field("_LayerStep", &StageControl::_LayerStep)
      .Field("_StartLayerIndex", &StageControl::_StartLayerIndex);
}

}  // namespace nightwick
