#pragma once
// The sprite catalogue of the process: sprites by name (the shadows look up the shadow variant of the
// hero's current sprite every physics step) and the body animator controller of each hero skin.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nw {
struct Sprite;
class World;
}  // namespace nw

namespace nightwick {

/// One hero skin: its name, its picture and its body animator controller.
struct HeroAnimation {
  std::string _Name = "Warrior";      ///< skin name
  std::string _SpriteName = "战士";   ///< picture name
  nw::AssetRef _AnimationController;  ///< body controller ("animators/hero_00")
  bool operator==(const HeroAnimation&) const = default;
};

/// Scene component, one for the whole process (the first created survives scene loads).
class SpriteManager : public nw::Component {
 public:
  /// The process's manager, or nullptr.
  static SpriteManager* Instance(nw::World& world);

  /// The sprite of that name, or nullptr.
  const nw::Sprite* GetSprite(std::string_view name) const;
  /// The body controller of a hero skin: the default skin's for `_DefaultHeroId`, else the skin at the
  /// first position of `heroId` in `_HeroIdList`; nothing when the id is unknown or has no skin.
  std::optional<nw::AssetRef> GetHeroAnimator(int32_t heroId) const;
  /// Number of sprites that can be looked up.
  size_t SpriteCount() const { return _SpriteDict.size(); }
  /// Rebuilds the name map from `_AllSprites` (also done on the first frame).
  void BuildSpriteDict();

  /// Serialized fields: "_TexturePath", "_AllTextures", "_AllSprites", "_DefaultHeroAnimation",
  /// "_DefaultHeroId", "_OverrideHeroAnimations", "_HeroIdList".
  static void DescribeFields(nw::FieldTable<SpriteManager>& t);

  std::string _TexturePath;               ///< kept for content; not read
  std::vector<std::string> _AllTextures;  ///< kept for content; not read
  /// Sprite names that can be looked up; a name ending in "*" enters every loaded sprite with that prefix.
  std::vector<std::string> _AllSprites;
  HeroAnimation _DefaultHeroAnimation;                 ///< skin of the default hero
  int32_t _DefaultHeroId = 0;                          ///< hero id of the default skin
  std::vector<HeroAnimation> _OverrideHeroAnimations;  ///< skins, parallel to _HeroIdList
  std::vector<int32_t> _HeroIdList;                    ///< hero ids of _OverrideHeroAnimations

 protected:
  /// Keeps the first manager for the whole process; a later copy removes itself.
  void OnCreate() override;
  void OnStart() override;

 private:
  /// Hashes texts and text views alike, so a lookup by view builds no string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  void enter(const nw::Sprite* sprite);
  std::unordered_map<std::string, const nw::Sprite*, NameHash, std::equal_to<>> _SpriteDict;
};

}  // namespace nightwick

namespace nw {

/// Skins in content: {"_Name", "_SpriteName", "_AnimationController"}, each optional.
template <>
struct FieldCodec<nightwick::HeroAnimation> : BasicCodec<nightwick::HeroAnimation> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::HeroAnimation& v, const Json& j, LoadContext& ctx);
  static Json Write(const nightwick::HeroAnimation& v);
};

}  // namespace nw
