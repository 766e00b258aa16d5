/*
 * Draws one named sprite in screen space through a renderer overlay pass that is added on enable
 * and removed on disable. Changing the name only marks it unresolved; the next visible draw looks
 * the sprite up and keeps the pointer for later frames.
 */
#include "actors/GamePadImage.h"

#include "nw/core/Engine.h"
#include "nw/core/Handle.h"

namespace nightwick {

void GamePadImage::DescribeFields(nw::FieldTable<GamePadImage>& t) {
  t.Field("_Sprite", &GamePadImage::_Sprite)
      .Field("_Color", &GamePadImage::_Color)
      .Field("_Visible", &GamePadImage::_Visible)
      .Field("_Order", &GamePadImage::_Order);
}

void GamePadImage::SetSprite(std::string_view spriteName) {
  if (_resolved && _Sprite == spriteName) return;  // every physics step sets it: no lookup when unchanged
  _Sprite = std::string(spriteName);
  _resolved = false;
}

void GamePadImage::OnEnable() {
  nw::Renderer* renderer = GetEngine().Get<nw::Renderer>();
  if (!renderer) return;
  // The callback captures a handle instead of the raw pointer, so it draws nothing once the
  // component is gone.
  nw::Handle<GamePadImage> self(this);
  _overlay = renderer->AddOverlayPass(
      [self](nw::Renderer& r) {
        if (GamePadImage* image = self.Get()) image->draw(r);
      },
      _Order);
}

void GamePadImage::OnDisable() {
  if (_overlay)
    if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>()) renderer->RemoveOverlayPass(_overlay);
  _overlay = 0;
}

void GamePadImage::draw(nw::Renderer& renderer) {
  if (!_Visible) return;
  if (!_resolved) {
    _sprite = _Sprite.empty() ? nullptr : renderer.FindSprite(_Sprite);
    // Set even when the lookup found nothing, so a missing sprite is not searched for every frame.
    _resolved = true;
  }
  if (_sprite) renderer.DrawSprite(*_sprite, ScreenRect(), _Color);
}

}  // namespace nightwick
