/*
 * Maps sprite names to stable number ids and resolves those ids to the currently loaded sprites,
 * their shadow doubles and the heroes' animation controllers. BuildSpriteDict refreshes the sprite
 * pointers from the renderer, while the entries and their ids live on, so an id held by a caller
 * survives a reload. Lookups by name go through FindId to an id and from there into `_entries`.
 * IdOf can add entries later for sprites outside the catalogue.
 */
#include "stage/SpriteManager.h"

#include "framework/Singleton.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/render/Renderer.h"

namespace nw {

void FieldCodec<nightwick::HeroAnimation>::Read(nightwick::HeroAnimation& v, const Json& j,
                                                LoadContext& ctx) {
  if (!j.is_object())
    throw FieldError("expected a skin {\"_Name\", \"_SpriteName\", \"_AnimationController\"}");
  // Filled separately and moved into `v` only at the end, so an error in one member leaves `v`
  // unchanged. Members absent from the JSON keep their defaults.
  nightwick::HeroAnimation h;
  auto member = [&](const char* name, auto& m) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
      FieldCodec<std::decay_t<decltype(m)>>::Read(m, *it, ctx);
    } catch (const FieldError& e) {
      // Puts the member's name before the message so the error shows which part of the skin
      // failed.
      throw FieldError(std::string(name) + ": " + e.what());
    }
  };
  member("_Name", h._Name);
  member("_SpriteName", h._SpriteName);
  member("_AnimationController", h._AnimationController);
  v = std::move(h);
}

Json FieldCodec<nightwick::HeroAnimation>::Write(const nightwick::HeroAnimation& v) {
  return Json{{"_Name", v._Name},
              {"_SpriteName", v._SpriteName},
              {"_AnimationController", v._AnimationController.path}};
}

}  // namespace nw

namespace nightwick {

void SpriteManager::DescribeFields(nw::FieldTable<SpriteManager>& t) {
  t.Field("_TexturePath", &SpriteManager::_TexturePath)
      .Field("_AllTextures", &SpriteManager::_AllTextures)
      .Field("_AllSprites", &SpriteManager::_AllSprites)
      .Field("_DefaultHeroAnimation", &SpriteManager::_DefaultHeroAnimation)
      .Field("_DefaultHeroId", &SpriteManager::_DefaultHeroId)
      .Field("_OverrideHeroAnimations", &SpriteManager::_OverrideHeroAnimations)
      .Field("_HeroIdList", &SpriteManager::_HeroIdList);
}

SpriteManager* SpriteManager::Instance(nw::World& world) {
  return SingletonComponent<SpriteManager>::Instance(world);
}

void SpriteManager::OnCreate() {
  SingletonComponent<SpriteManager>::DestroyExtraObjects(*this);
}

void SpriteManager::OnStart() {
  BuildSpriteDict();
}

// An id is the entry's index plus one, which leaves 0 free for NO_SPRITE: the third name gets id 3
// and sits at `_entries[2]`. Entries must therefore never be removed or reordered.
SpriteId SpriteManager::idFor(std::string_view name) {
  if (const SpriteId known = FindId(name)) return known;
  _entries.push_back(Entry{std::string(name)});
  const auto id = static_cast<SpriteId>(_entries.size());
  _SpriteDict.emplace(_entries.back().name, id);
  return id;
}

void SpriteManager::enter(const nw::Sprite* sprite) {
  if (!sprite) return;
  const SpriteId id = idFor(sprite->name);
  // The entry may already exist without a sprite, either from before a rebuild or from IdOf; it is
  // then filled in under its old id.
  Entry& entry = _entries[id - 1];
  // Names are unique in valid content; a repeat keeps the first and says so.
  if (entry.sprite) {
    nw::Log::Warning("Sprite [{0}] listed twice, the first one is kept", sprite->name);
    return;
  }
  entry.sprite = sprite;
  _idBySprite.emplace(sprite, id);
  ++_catalogued;
}

SpriteId SpriteManager::shadowOf(const Entry& entry) const {
  const std::string name = ShadowSpriteName(entry.name);
  const SpriteId shadow = name.empty() ? NO_SPRITE : FindId(name);
  // The double must have a loaded sprite, not just a known name; otherwise the result is
  // NO_SPRITE.
  return GetSprite(shadow) ? shadow : NO_SPRITE;
}

// Pointers are cleared first because a reload may have freed the old sprites. Shadow doubles are
// resolved in a final pass, since a double may be listed after the sprite it belongs to. Without a
// renderer all entries stay but resolve to no sprite.
void SpriteManager::BuildSpriteDict() {
  ++_version;
  for (Entry& entry : _entries) entry.sprite = nullptr;
  _idBySprite.clear();
  _catalogued = 0;
  const nw::Renderer* renderer = GetEngine().Get<nw::Renderer>();
  if (renderer) {
    std::vector<std::string> loaded;
    for (const std::string& entry : _AllSprites) {
      if (!entry.empty() && entry.back() == '*') {
        // The renderer's name list is fetched at the first wildcard and shared by later ones.
        if (loaded.empty()) loaded = renderer->SpriteNames();
        // An entry ending in '*' takes in all loaded names with that prefix, and a lone '*' takes
        // in every name. Names already catalogued are passed over here, so overlapping patterns do
        // not set off the repeat warning in enter.
        const std::string_view prefix(entry.data(), entry.size() - 1);
        for (const std::string& name : loaded)
          if (name.starts_with(prefix) && !GetSprite(name)) enter(renderer->FindSprite(name));
        continue;
      }
      const nw::Sprite* sprite = renderer->FindSprite(entry);
      if (!sprite) {
        nw::Log::Warning("Sprite [{0}] not found", entry);
        continue;
      }
      enter(sprite);
    }
  }
  // Each sprite's shadow double, once, so the shadows never build names while they replay.
  for (Entry& entry : _entries) entry.shadow = shadowOf(entry);
}

const nw::Sprite* SpriteManager::GetSprite(std::string_view name) const {
  return GetSprite(FindId(name));
}

const nw::Sprite* SpriteManager::GetSprite(SpriteId id) const {
  return id == NO_SPRITE || id > _entries.size() ? nullptr : _entries[id - 1].sprite;
}

SpriteId SpriteManager::FindId(std::string_view name) const {
  auto it = _SpriteDict.find(name);
  return it == _SpriteDict.end() ? NO_SPRITE : it->second;
}

// Tries the pointer first, which needs no string lookup, then the name. A name new to the
// catalogue gets an entry without a sprite pointer: SpriteName works for its id, but GetSprite
// returns null until a rebuild lists that name.
SpriteId SpriteManager::IdOf(const nw::Sprite* sprite) {
  if (!sprite) return NO_SPRITE;
  if (auto it = _idBySprite.find(sprite); it != _idBySprite.end()) return it->second;
  // Shown but not catalogued: an id by name, with its shadow double looked up once.
  const SpriteId known = FindId(sprite->name);
  if (known) return known;
  const SpriteId id = idFor(sprite->name);
  _entries[id - 1].shadow = shadowOf(_entries[id - 1]);
  return id;
}

std::string_view SpriteManager::SpriteName(SpriteId id) const {
  return id == NO_SPRITE || id > _entries.size() ? std::string_view{} : _entries[id - 1].name;
}

const nw::Sprite* SpriteManager::ShadowSprite(SpriteId id) const {
  return id == NO_SPRITE || id > _entries.size() ? nullptr : GetSprite(_entries[id - 1].shadow);
}

std::string SpriteManager::ShadowSpriteName(std::string_view spriteName) {
  // Splits at the last underscore, so "hero_run_3" becomes "hero_run_影子_3". A name without an
  // underscore gives an empty string, which shadowOf treats as having no double.
  const size_t underscore = spriteName.rfind('_');
  if (underscore == std::string_view::npos) return {};
  std::string name;
  name.reserve(spriteName.size() + 8);
  name.append(spriteName.substr(0, underscore)).append("_影子").append(spriteName.substr(underscore));
  return name;
}

// `_HeroIdList` and `_OverrideHeroAnimations` are paired by index. The default id is tested first,
// so an override for the same id has no effect, and the first match in the list decides. An id
// without a matching animation gives nullopt, not the default.
std::optional<nw::AssetRef> SpriteManager::GetHeroAnimator(int32_t heroId) const {
  if (heroId == _DefaultHeroId) return _DefaultHeroAnimation._AnimationController;
  for (size_t i = 0; i < _HeroIdList.size(); ++i) {
    if (_HeroIdList[i] != heroId) continue;
    if (i < _OverrideHeroAnimations.size()) return _OverrideHeroAnimations[i]._AnimationController;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace nightwick
