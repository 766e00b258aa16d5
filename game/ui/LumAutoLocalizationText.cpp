/*
 * Puts the preferred language's words on a text widget, with the base class deciding when
 * updateResource runs.
 */
#include "ui/LumAutoLocalizationText.h"

#include "nw/core/GameObject.h"
#include "nw/ui/Text.h"

namespace nightwick {

void LumAutoLocalizationText::DescribeFields(nw::FieldTable<LumAutoLocalizationText>& t) {
  t.Field("_text", &LumAutoLocalizationText::_text)
      .Field("_localizedTexts", &LumAutoLocalizationText::_localizedTexts);
}

void LumAutoLocalizationText::OnCreate() {
  if (!_text) _text = Object().GetComponent<nw::ui::Text>();
}

void LumAutoLocalizationText::updateResource(LanguageEnum language) {
  nw::ui::Text* text = _text.Get();
  if (language == LanguageEnum::UNKNOWN || !text) return;
  for (const LocalizationSpriteConfig& entry : _localizedTexts)
    if (entry.Language == language) {
      // The search ends at the first match even if its words are empty, so a later duplicate entry
      // is not used.
      if (!entry.Resource.empty()) text->SetText(entry.Resource);
      return;
    }
}

}  // namespace nightwick
