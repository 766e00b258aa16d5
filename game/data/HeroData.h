#pragma once
// Hero catalogue entries, set in content and read by the shop and the hero actor.
#include <cstdint>
#include <string>

#include "nw/core/Fields.h"

namespace nightwick {

/// One hero of the catalogue.
struct HeroData {
  std::string Name;
  int32_t HeroId = 0;
  nw::AssetRef Image;               ///< the hero's picture (sprite name)
  nw::AssetRef AnimatorController;  ///< the hero actor's animation controller ("animators/hero_XX")
  int64_t Price = 0;                ///< coins
  bool operator==(const HeroData&) const = default;
};

/// A hero offered in the shop.
struct HeroShopData {
  int32_t HeroId = 0;
  bool operator==(const HeroShopData&) const = default;
};

}  // namespace nightwick

namespace nw {

/// Catalogue entries in content: {"Name", "HeroId", "Image", "AnimatorController", "Price"}, each optional.
template <>
struct FieldCodec<nightwick::HeroData> : BasicCodec<nightwick::HeroData> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::HeroData& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a hero {\"Name\", \"HeroId\", ...}");
    nightwick::HeroData h;
    Member(j, "Name", h.Name, ctx);
    Member(j, "HeroId", h.HeroId, ctx);
    Member(j, "Image", h.Image, ctx);
    Member(j, "AnimatorController", h.AnimatorController, ctx);
    Member(j, "Price", h.Price, ctx);
    v = std::move(h);
  }
  static Json Write(const nightwick::HeroData& v) {
    return Json{{"Name", v.Name},
                {"HeroId", v.HeroId},
                {"Image", v.Image.path},
                {"AnimatorController", v.AnimatorController.path},
                {"Price", v.Price}};
  }

 private:
  template <class M>
  static void Member(const Json& j, const char* name, M& m, LoadContext& ctx) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
      FieldCodec<M>::Read(m, *it, ctx);
    } catch (const FieldError& e) {
      throw FieldError(std::string(name) + ": " + e.what());
    }
  }
};

/// Shop entries in content: {"HeroId": id}.
template <>
struct FieldCodec<nightwick::HeroShopData> : BasicCodec<nightwick::HeroShopData> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::HeroShopData& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"HeroId\": id}");
    nightwick::HeroShopData s;
    if (auto it = j.find("HeroId"); it != j.end()) FieldCodec<int32_t>::Read(s.HeroId, *it, ctx);
    v = s;
  }
  static Json Write(const nightwick::HeroShopData& v) { return Json{{"HeroId", v.HeroId}}; }
};

}  // namespace nw
