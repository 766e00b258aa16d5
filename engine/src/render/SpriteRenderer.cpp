#include "nw/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/Renderer.h"
#include "render/SameText.h"

namespace nw {

namespace {

// Properties are set every frame by name and added once: the adding is out of the setters' path.
template <class V>
[[gnu::noinline]] void AddProperty(std::vector<std::pair<std::string, V>>& list, std::string_view name,
                                   V value) {
  list.emplace_back(std::string(name), value);
}

// Animation frames mostly swap a name for one as long: copied over in place, which is far cheaper than
// a general assign (and, unlike a temporary, allocates nothing for long names).
void AssignName(std::string& to, std::string_view name) {
  if (to.size() == name.size())
    std::char_traits<char>::move(to.data(), name.data(), name.size());
  else
    to.assign(name);
}

}  // namespace

void SpriteRenderer::SetSprite(const Sprite* sprite) {
  sprite_ = sprite;
  // Assigned in place: animators set sprites every frame, and a copy would allocate for long names.
  if (sprite)
    _Sprite.assign(sprite->name);
  else
    _Sprite.clear();
}

void SpriteRenderer::SetSpriteByName(std::string_view name) {
  AssignName(_Sprite, name);
  const Renderer* r = renderer_ ? renderer_ : GetEngine().Get<Renderer>();
  sprite_ = r && !name.empty() ? r->FindSprite(name) : nullptr;
}

void SpriteRenderer::SetFoundSprite(std::string_view name, const Sprite& sprite) {
  AssignName(_Sprite, name);
  sprite_ = &sprite;
}

Rect SpriteRenderer::WorldBounds() const {
  if (!sprite_) return {};
  const GameObject& o = Object();
  const Vec3 p = o.Position();
  const Vec3 s = o.LossyScale();
  const Vec2 size = sprite_->WorldSize();
  const float left = -sprite_->pivot.x * size.x, right = left + size.x;
  const float bottom = -sprite_->pivot.y * size.y, top = bottom + size.y;
  const float rad = o.Rotation() * 3.14159265f / 180.0f;
  const float c = std::cos(rad), sn = std::sin(rad);
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (float lx : {left, right})
    for (float ly : {bottom, top}) {
      const float x = lx * s.x, y = ly * s.y;
      const float wx = p.x + x * c - y * sn, wy = p.y + x * sn + y * c;
      minX = std::min(minX, wx);
      maxX = std::max(maxX, wx);
      minY = std::min(minY, wy);
      maxY = std::max(maxY, wy);
    }
  return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::SetFloatProperty(std::string_view name, float value) {
  for (auto& [n, v] : floats_)
    if (SameText(n, name)) {
      v = value;
      return;
    }
  AddProperty(floats_, name, value);
}

float SpriteRenderer::GetFloatProperty(std::string_view name, float fallback) const {
  for (const auto& [n, v] : floats_)
    if (SameText(n, name)) return v;
  return fallback;
}

void SpriteRenderer::SetColorProperty(std::string_view name, Color value) {
  for (auto& [n, v] : colors_)
    if (SameText(n, name)) {
      v = value;
      return;
    }
  AddProperty(colors_, name, value);
}

Color SpriteRenderer::GetColorProperty(std::string_view name, Color fallback) const {
  for (const auto& [n, v] : colors_)
    if (SameText(n, name)) return v;
  return fallback;
}

void SpriteRenderer::OnEnable() {
  Renderer* r = GetEngine().Get<Renderer>();
  if (!r) return;
  // The name is the serialized truth; a sprite set directly and still matching it is kept.
  if (!_Sprite.empty() && (!sprite_ || sprite_->name != _Sprite)) sprite_ = r->FindSprite(_Sprite);
  if (_Sprite.empty()) sprite_ = nullptr;
  r->Register(*this);
}

void SpriteRenderer::OnDisable() {
  if (renderer_) renderer_->Unregister(*this);
}

void SpriteRenderer::DescribeFields(FieldTable<SpriteRenderer>& t) {
  t.Field("_Sprite", &SpriteRenderer::_Sprite)
      .Field("_Color", &SpriteRenderer::_Color)
      .Field("_SortingOrder", &SpriteRenderer::_SortingOrder)
      .Field("_RenderQueue", &SpriteRenderer::_RenderQueue)
      .Field("_FlipX", &SpriteRenderer::_FlipX);
}

}  // namespace nw
