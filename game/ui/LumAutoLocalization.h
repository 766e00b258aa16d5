#pragma once
// Texts drawn into pictures are localized by swapping sprites. A localizing component holds one sprite
// (or one set of button sprites) per language and applies the one of the preferred language when its
// widget becomes active and whenever "Event.GameConfig.Prefered.Language.Change" arrives. It observes the
// event only while active; a widget that was inactive during a change catches up when it is enabled,
// because the enable hook compares the setting with the language it applied last.
#include <optional>
#include <string>
#include <vector>

#include "data/LanguageEnum.h"
#include "framework/LumEventObserver.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw::ui {
class Button;
class Image;
}  // namespace nw::ui

namespace nightwick {

/// A (language, resource) pair.
template <class R>
struct LocalizationResourceConfig {
  LanguageEnum Language = LanguageEnum::UNKNOWN;
  R Resource{};
  bool operator==(const LocalizationResourceConfig&) const = default;
};

/// A language's sprite (atlas name; empty for none).
using LocalizationSpriteConfig = LocalizationResourceConfig<std::string>;

/// The sprites of a button in one language; empty names are no sprite.
struct ButtonSprites {
  std::string NormalSprite;
  std::string PressedSprite;
  std::string DisabledSprite;
  bool operator==(const ButtonSprites&) const = default;
};

/// A language's button sprites; an entry may hold none.
using LocalizationButtonConfig = LocalizationResourceConfig<std::optional<ButtonSprites>>;

/// The base of the localizing components; see the top of this file.
class LumAutoLocalization : public nw::Component, public ILumEventObserver {
 public:
  /// The language change: applied with the change rule. Other events are ignored. Always true.
  bool OnEvent(ILumEvent& event) override;
  /// The language applied last (UNKNOWN before the first).
  LanguageEnum CurrentLanguage() const { return _currentLanguage; }

 protected:
  /// Applies the setting, then observes the language event.
  void OnEnable() override;
  /// Stops observing.
  void OnDisable() override;
  /// Puts the language's resource on the widget.
  virtual void updateResource(LanguageEnum language) { (void)language; }

 private:
  /// UNKNOWN, or the language applied last, changes nothing; otherwise it is applied.
  void onLanguageChange(LanguageEnum language);
  LanguageEnum _currentLanguage = LanguageEnum::UNKNOWN;
};

/// Swaps an image's sprite by language.
class LumAutoLocalizationImage : public LumAutoLocalization {
 public:
  /// Serialized fields: "_image", "_localizedTextures", "_SetNativeSize".
  static void DescribeFields(nw::FieldTable<LumAutoLocalizationImage>& t);

  nw::Handle<nw::ui::Image> _image;  ///< the image (the one on this object when empty)
  /// The rectangle takes the sprite's size: a word is as long as it is in each language (the pivot says
  /// which way it grows).
  bool _SetNativeSize = false;
  std::vector<LocalizationSpriteConfig> _localizedTextures{{LanguageEnum::ENGLISH, {}},
                                                           {LanguageEnum::CHINESE, {}}};

 protected:
  /// Takes the image on its own object when none is set.
  void OnCreate() override;
  /// The first entry of the language gives the sprite; without one (or without a sprite) the image
  /// keeps its own.
  void updateResource(LanguageEnum language) override;
};

/// Swaps a button's sprites by language.
class LumAutoLocalizationButton : public LumAutoLocalization {
 public:
  /// Serialized fields: "_button", "_localizedTextures".
  static void DescribeFields(nw::FieldTable<LumAutoLocalizationButton>& t);

  nw::Handle<nw::ui::Button> _button;  ///< the button (the one on this object when empty)
  std::vector<LocalizationButtonConfig> _localizedTextures{{LanguageEnum::ENGLISH, ButtonSprites{}},
                                                           {LanguageEnum::CHINESE, ButtonSprites{}}};

 protected:
  /// Takes the button on its own object when none is set.
  void OnCreate() override;
  /// The first entry of the language: its normal sprite on the button's image when present, and the
  /// button's sprite set becomes (none, pressed, none, disabled). No entry, or one without sprites,
  /// changes nothing.
  void updateResource(LanguageEnum language) override;
};

}  // namespace nightwick

namespace nw {

/// {"Language": "ENGLISH", "Resource": "ui_title_shop_en"}.
template <>
struct FieldCodec<nightwick::LocalizationSpriteConfig> : BasicCodec<nightwick::LocalizationSpriteConfig> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::LocalizationSpriteConfig& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"Language\", \"Resource\"}");
    nightwick::LocalizationSpriteConfig c;
    if (auto it = j.find("Language"); it != j.end())
      FieldCodec<nightwick::LanguageEnum>::Read(c.Language, *it, ctx);
    if (auto it = j.find("Resource"); it != j.end()) FieldCodec<std::string>::Read(c.Resource, *it, ctx);
    v = std::move(c);
  }
  static Json Write(const nightwick::LocalizationSpriteConfig& v) {
    return Json{{"Language", FieldCodec<nightwick::LanguageEnum>::Write(v.Language)},
                {"Resource", v.Resource}};
  }
};

/// {"Language": "CHINESE", "Resource": {"NormalSprite", "PressedSprite", "DisabledSprite"}}; a missing or
/// null "Resource" is an entry without sprites.
template <>
struct FieldCodec<nightwick::LocalizationButtonConfig> : BasicCodec<nightwick::LocalizationButtonConfig> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::LocalizationButtonConfig& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"Language\", \"Resource\"}");
    nightwick::LocalizationButtonConfig c;
    if (auto it = j.find("Language"); it != j.end())
      FieldCodec<nightwick::LanguageEnum>::Read(c.Language, *it, ctx);
    if (auto it = j.find("Resource"); it != j.end() && !it->is_null()) {
      if (!it->is_object())
        throw FieldError("Resource: expected {\"NormalSprite\", \"PressedSprite\", \"DisabledSprite\"}");
      nightwick::ButtonSprites s;
      for (auto m = it->begin(); m != it->end(); ++m) {
        std::string* slot = m.key() == "NormalSprite"     ? &s.NormalSprite
                            : m.key() == "PressedSprite"  ? &s.PressedSprite
                            : m.key() == "DisabledSprite" ? &s.DisabledSprite
                                                          : nullptr;
        if (!slot) throw FieldError("Resource: unknown member '" + m.key() + "'");
        FieldCodec<std::string>::Read(*slot, m.value(), ctx);
      }
      c.Resource = std::move(s);
    }
    v = std::move(c);
  }
  static Json Write(const nightwick::LocalizationButtonConfig& v) {
    Json out{{"Language", FieldCodec<nightwick::LanguageEnum>::Write(v.Language)}, {"Resource", nullptr}};
    if (v.Resource)
      out["Resource"] = Json{{"NormalSprite", v.Resource->NormalSprite},
                             {"PressedSprite", v.Resource->PressedSprite},
                             {"DisabledSprite", v.Resource->DisabledSprite}};
    return out;
  }
};

}  // namespace nw
