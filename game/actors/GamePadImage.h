#pragma once
// One on-screen control picture (left, right, jump): a sprite drawn in screen space over the world,
// inside its layout rectangle, while it is shown.
#include <string>
#include <string_view>

#include "actors/GamePadRect.h"
#include "nw/render/Renderer.h"

namespace nightwick {

/// A sprite drawn in its screen rectangle by a renderer overlay pass.
class GamePadImage : public GamePadRect {
 public:
  /// Shows the sprite of that name (nothing when the name is unknown).
  void SetSprite(std::string_view spriteName);
  /// Name of the sprite shown.
  const std::string& SpriteName() const { return _Sprite; }
  /// Whether the picture is drawn.
  bool Visible() const { return _Visible; }
  /// Shows or hides the picture.
  void SetVisible(bool visible) { _Visible = visible; }

  /// Serialized fields (after those of GamePadRect): "_Sprite", "_Color", "_Visible", "_Order".
  static void DescribeFields(nw::FieldTable<GamePadImage>& t);

  std::string _Sprite;   ///< sprite name
  nw::Color _Color{};    ///< tint
  bool _Visible = true;  ///< drawn at all
  int32_t _Order = 100;  ///< overlay order (higher draws later)

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void draw(nw::Renderer& renderer);
  const nw::Sprite* _sprite = nullptr;
  bool _resolved = false;
  nw::OverlayId _overlay = 0;
};

}  // namespace nightwick
