#pragma once
// The sprite catalogue of the process: sprites by name and by a number that outlives atlas reloads (the
// hero's recorded poses keep the number), the shadow double of every sprite resolved once when the
// catalogue is built (so a shadow finds its sprite without building a name each physics step), and the
// body animator controller of each hero skin.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "stage/SpriteId.h"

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

  /// The catalogue's sprite of that name, or nullptr.
  const nw::Sprite* GetSprite(std::string_view name) const;
  /// The catalogue's sprite of `id`, or nullptr (NO_SPRITE, an unknown id, or a name outside the
  /// catalogue).
  const nw::Sprite* GetSprite(SpriteId id) const;
  /// The id of a name seen before, or NO_SPRITE.
  SpriteId FindId(std::string_view name) const;
  /// The id of a sprite being shown: the same id for the same name for the whole process. A sprite
  /// outside the catalogue gets an id of its own the first time it is asked for (its name is kept).
  SpriteId IdOf(const nw::Sprite* sprite);
  /// The name `id` stands for ("" for NO_SPRITE or an unknown id).
  std::string_view SpriteName(SpriteId id) const;
  /// The catalogue's shadow double of sprite `id` (the name ShadowSpriteName gives), or nullptr.
  const nw::Sprite* ShadowSprite(SpriteId id) const;
  /// The shadow double's name: "_影子" inserted before the last "_" (hero_03 gives hero_影子_03, a_b_c
  /// gives a_b_影子_c); "" for a name without "_".
  static std::string ShadowSpriteName(std::string_view spriteName);
  /// Changes whenever the catalogue is rebuilt; sprite pointers from before may be gone then.
  uint32_t CatalogueVersion() const { return _version; }
  /// The body controller of a hero skin: the default skin's for `_DefaultHeroId`, else the skin at the
  /// first position of `heroId` in `_HeroIdList`; nothing when the id is unknown or has no skin.
  std::optional<nw::AssetRef> GetHeroAnimator(int32_t heroId) const;
  /// Number of sprites that can be looked up.
  size_t SpriteCount() const { return _catalogued; }
  /// Rebuilds the catalogue from `_AllSprites` (also done on the first frame); ids stay as they were.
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
  /// One name that has an id (its position + 1).
  struct Entry {
    std::string name;
    const nw::Sprite* sprite = nullptr;  ///< in the catalogue now, else nullptr
    SpriteId shadow = NO_SPRITE;         ///< the catalogued shadow double
  };
  SpriteId idFor(std::string_view name);
  void enter(const nw::Sprite* sprite);
  SpriteId shadowOf(const Entry& entry) const;

  std::vector<Entry> _entries;  // by id - 1; only grows, so ids outlive every rebuild
  std::unordered_map<std::string, SpriteId, NameHash, std::equal_to<>> _SpriteDict;  // name -> id
  std::unordered_map<const nw::Sprite*, SpriteId> _idBySprite;                       // catalogued now
  size_t _catalogued = 0;
  uint32_t _version = 0;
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
