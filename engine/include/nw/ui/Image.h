#pragma once
// A sprite (by atlas name, or one made at run time) stretched or nine-sliced into its rectangle and
// tinted by its colour; without a sprite it fills the rectangle with its colour.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "nw/render/SpriteTarget.h"
#include "nw/ui/Graphic.h"

namespace nw {
struct Sprite;
}

namespace nw::ui {

/// How an image fills its rectangle.
enum class ImageType {
  Simple,  ///< the whole sprite stretched over the rectangle
  Sliced,  ///< nine-sliced by the sprite's border: corners keep their size
};
/// Names of the image types for content files.
std::span<const EnumEntry<ImageType>> EnumEntries(ImageType);

class Image : public Graphic, public SpriteTarget {
 public:
  /// Serialized fields: the Graphic's, then _Sprite, _Type, _PreserveAspect, _BorderScale.
  static void DescribeFields(FieldTable<Image>& t);

  /// The sprite shown (the override sprite of a transition when one is set), or nullptr.
  const Sprite* GetSprite() const;
  /// The name of the image's own sprite ("" for none).
  const std::string& SpriteName() const { return _Sprite; }
  /// Shows the atlas sprite of that name (none when unknown or empty).
  void SetSpriteByName(std::string_view name) override;
  /// Shows an atlas sprite (owned by the renderer) or none.
  void SetSprite(const Sprite* sprite);
  /// Shows a sprite made at run time; the image keeps it alive while it shows it.
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  /// A sprite drawn instead of the own one (sprite-swap transitions); nullptr goes back to the own one.
  void SetOverrideSprite(const Sprite* sprite) { override_ = sprite; }
  /// Resizes the rectangle to the sprite's size in texture pixels (one pixel a canvas unit).
  void SetNativeSize();
  /// Simple or sliced.
  ImageType Type() const { return _Type; }
  /// Switches between simple and sliced drawing.
  void SetType(ImageType type) { _Type = type; }

  /// Draws the sprite (or a filled rectangle) tinted by the colour.
  void Draw(Renderer& renderer, Rect rect, Vec2 scale, float groupAlpha, float canvasScale) override;
  /// Looks up the sprite named in content.
  void OnCreate() override;

  // serialized fields
  std::string _Sprite;  ///< atlas sprite name
  ImageType _Type = ImageType::Simple;
  bool _PreserveAspect = false;  ///< simple images keep the sprite's proportions, centred
  float _BorderScale = 1;        ///< multiplies the corner size of sliced images

 private:
  const Sprite* Lookup(std::string_view name) const;
  const Sprite* sprite_ = nullptr;
  const Sprite* override_ = nullptr;
  std::shared_ptr<const Sprite> owned_;
  bool resolved_ = false;
};

}  // namespace nw::ui
