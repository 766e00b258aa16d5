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
  nightwick::HeroAnimation h;
  auto member = [&](const char* name, auto& m) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
      FieldCodec<std::decay_t<decltype(m)>>::Read(m, *it, ctx);
    } catch (const FieldError& e) {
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

void SpriteManager::enter(const nw::Sprite* sprite) {
  if (!sprite) return;
  // Names are unique in valid content; a repeat keeps the first and says so.
  if (!_SpriteDict.emplace(sprite->name, sprite).second)
    nw::Log::Warning("Sprite [{0}] listed twice, the first one is kept", sprite->name);
}

void SpriteManager::BuildSpriteDict() {
  _SpriteDict.clear();
  const nw::Renderer* renderer = GetEngine().Get<nw::Renderer>();
  if (!renderer) return;
  std::vector<std::string> loaded;
  for (const std::string& entry : _AllSprites) {
    if (!entry.empty() && entry.back() == '*') {
      if (loaded.empty()) loaded = renderer->SpriteNames();
      const std::string_view prefix(entry.data(), entry.size() - 1);
      for (const std::string& name : loaded)
        if (name.starts_with(prefix) && !_SpriteDict.contains(name)) enter(renderer->FindSprite(name));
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

const nw::Sprite* SpriteManager::GetSprite(std::string_view name) const {
  auto it = _SpriteDict.find(name);
  return it == _SpriteDict.end() ? nullptr : it->second;
}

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
