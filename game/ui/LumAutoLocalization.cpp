/*
 * Applies the preferred language to image and button sprites. OnEnable and the language event both
 * go through onLanguageChange, which filters out repeats by _currentLanguage and hands real
 * changes to the virtual updateResource of the image or button class.
 */
#include "ui/LumAutoLocalization.h"

#include "data/GameConfigs.h"
#include "framework/LumControlCenter.h"
#include "nw/core/GameObject.h"
#include "nw/ui/Button.h"
#include "nw/ui/Image.h"

namespace nightwick {

void LumAutoLocalization::OnEnable() {
  // Runs through the same filter as the event, so enabling again in an unchanged language leaves
  // the widget alone.
  onLanguageChange(GameConfigs::Language());
  LumControlCenter::Instance().RegisterEventObserver(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, *this);
}

void LumAutoLocalization::OnDisable() {
  LumControlCenter::Instance().UnregisterEventObserver(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, *this);
}

bool LumAutoLocalization::OnEvent(ILumEvent& event) {
  if (event.Name() == GameConfigEvents::PREFERED_LANGUAGE_CHANGE)
    if (const auto language = event.Body().As<LanguageEnum>()) onLanguageChange(*language);
  return true;
}

void LumAutoLocalization::onLanguageChange(LanguageEnum language) {
  if (language == LanguageEnum::UNKNOWN || language == _currentLanguage) return;
  // Recorded even if updateResource then finds no widget or entry. Entries edited afterwards
  // therefore take effect only once the language changes to another one.
  _currentLanguage = language;
  updateResource(language);
}

void LumAutoLocalizationImage::DescribeFields(nw::FieldTable<LumAutoLocalizationImage>& t) {
  t.Field("_image", &LumAutoLocalizationImage::_image)
      .Field("_localizedTextures", &LumAutoLocalizationImage::_localizedTextures)
      .Field("_SetNativeSize", &LumAutoLocalizationImage::_SetNativeSize);
}

void LumAutoLocalizationImage::OnCreate() {
  if (!_image) _image = Object().GetComponent<nw::ui::Image>();
}

void LumAutoLocalizationImage::updateResource(LanguageEnum language) {
  nw::ui::Image* image = _image.Get();
  if (language == LanguageEnum::UNKNOWN || !image) return;
  for (const LocalizationSpriteConfig& entry : _localizedTextures)
    if (entry.Language == language) {
      // The first match ends the search even when it is empty; a later duplicate for the language
      // is not tried.
      if (entry.Resource.empty()) return;
      image->SetSpriteByName(entry.Resource);
      // Must follow the sprite change, since the size is taken from the sprite now on the image.
      if (_SetNativeSize) image->SetNativeSize();
      return;
    }
}

void LumAutoLocalizationButton::DescribeFields(nw::FieldTable<LumAutoLocalizationButton>& t) {
  t.Field("_button", &LumAutoLocalizationButton::_button)
      .Field("_localizedTextures", &LumAutoLocalizationButton::_localizedTextures);
}

void LumAutoLocalizationButton::OnCreate() {
  if (!_button) _button = Object().GetComponent<nw::ui::Button>();
}

void LumAutoLocalizationButton::updateResource(LanguageEnum language) {
  nw::ui::Button* button = _button.Get();
  if (language == LanguageEnum::UNKNOWN || !button) return;
  for (const LocalizationButtonConfig& entry : _localizedTextures) {
    if (entry.Language != language) continue;
    if (!entry.Resource) return;
    const ButtonSprites& sprites = *entry.Resource;
    if (!sprites.NormalSprite.empty())
      if (nw::ui::Image* image = button->TargetImage()) image->SetSpriteByName(sprites.NormalSprite);
    // The set is built afresh and replaces the old one whole, so an empty pressed or disabled name
    // clears the previous language's sprite, whereas an empty normal name leaves the current
    // picture.
    nw::ui::SpriteState set;
    set.pressed = sprites.PressedSprite;
    set.disabled = sprites.DisabledSprite;
    button->SetSpriteState(set);
    return;
  }
}

}  // namespace nightwick
