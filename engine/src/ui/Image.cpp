/*
 * Draws a sprite stretched, fitted or with borders, or a plain coloured rect when there is none.
 * The sprite comes from an override, a name looked up in the renderer or a pointer handed in, and
 * the setters keep name, pointer and ownership in step. Until OnCreate or a setter has resolved
 * it, GetSprite looks the name up on each call.
 */
#include "nw/ui/Image.h"

#include <array>

#include "nw/core/GameObject.h"
#include "nw/render/Renderer.h"
#include "nw/render/Sprite.h"
#include "nw/ui/RectTransform.h"

namespace nw::ui {

namespace {
constexpr std::array<EnumEntry<ImageType>, 2> kImageTypes{
    {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}}};
}  // namespace

std::span<const EnumEntry<ImageType>> EnumEntries(ImageType) {
  return kImageTypes;
}

void Image::DescribeFields(FieldTable<Image>& t) {
  t.Field("_Sprite", &Image::_Sprite)
      .Field("_Type", &Image::_Type)
      .Field("_PreserveAspect", &Image::_PreserveAspect)
      .Field("_BorderScale", &Image::_BorderScale);
}

const Sprite* Image::Lookup(std::string_view name) const {
  if (name.empty()) return nullptr;
  const Renderer* r = GetEngine().Get<Renderer>();
  return r ? r->FindSprite(name) : nullptr;
}

void Image::OnCreate() {
  // A setter may have run before creation, and its sprite must not be replaced by a lookup.
  if (!resolved_) {
    sprite_ = Lookup(_Sprite);
    resolved_ = true;
  }
}

const Sprite* Image::GetSprite() const {
  if (override_) return override_;
  if (!resolved_) return Lookup(_Sprite);
  return sprite_;
}

void Image::SetSpriteByName(std::string_view name) {
  _Sprite = std::string(name);
  owned_.reset();
  sprite_ = Lookup(name);
  resolved_ = true;
}

void Image::SetSprite(const Sprite* sprite) {
  _Sprite = sprite ? sprite->name : std::string();
  owned_.reset();
  sprite_ = sprite;
  resolved_ = true;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  _Sprite = sprite ? sprite->name : std::string();
  // Read before the move below, which leaves `sprite` empty.
  sprite_ = sprite.get();
  owned_ = std::move(sprite);
  resolved_ = true;
}

void Image::SetNativeSize() {
  const Sprite* s = GetSprite();
  auto* rt = Object().GetComponent<RectTransform>();
  if (!s || !rt) return;
  // Stretched anchors keep their span of the parent; the size delta makes up the rest.
  const Vec2 span{rt->AnchorMax().x - rt->AnchorMin().x, rt->AnchorMax().y - rt->AnchorMin().y};
  Vec2 parentSize{0, 0};
  // With no span the parent's size cancels out, so its frame is not worked out.
  if ((span.x != 0 || span.y != 0) && Object().Parent())
    if (const auto pf = RectTransform::FrameOf(*Object().Parent())) parentSize = {pf->rect.w, pf->rect.h};
  // Solves SizeIn for the delta: a span of 0.5 in a 400 wide parent already gives 200, so a 120
  // wide sprite needs -80.
  rt->SetSizeDelta({s->rect.w - parentSize.x * span.x, s->rect.h - parentSize.y * span.y});
}

void Image::Draw(Renderer& renderer, Rect rect, Vec2 scale, float groupAlpha, float /*canvasScale*/) {
  const Color c = DrawColor(groupAlpha);
  if (c.a <= 0) return;
  const Sprite* s = GetSprite();
  if (!s) {
    renderer.FillRect(rect, c);
    return;
  }
  // A sliced image whose sprite has no border is drawn like a simple one.
  if (_Type == ImageType::Sliced && !s->border.IsEmpty()) {
    renderer.DrawSpriteSliced(*s, rect, c, {}, _BorderScale * scale.y);
    return;
  }
  Rect dst = rect;
  if (_PreserveAspect && s->rect.w > 0 && s->rect.h > 0 && rect.w > 0 && rect.h > 0) {
    const float aspect = s->rect.w / s->rect.h;
    // The rect is wider than the sprite, so height decides: a square sprite in 200x100 becomes
    // 100x100, moved right by 50.
    if (rect.w / rect.h > aspect) {
      dst.w = rect.h * aspect;
      dst.x = rect.x + (rect.w - dst.w) / 2;
    } else {
      dst.h = rect.w / aspect;
      dst.y = rect.y + (rect.h - dst.h) / 2;
    }
  }
  renderer.DrawSprite(*s, dst, c);
}

}  // namespace nw::ui
