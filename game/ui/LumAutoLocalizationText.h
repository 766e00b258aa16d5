#pragma once
// A text widget that says its words in the preferred language: the localizing base (ui/LumAutoLocalization)
// with one text per language instead of one sprite, for short lines that are not worth a drawn label.
#include <vector>

#include "ui/LumAutoLocalization.h"

namespace nw::ui {
class Text;
}

namespace nightwick {

/// Swaps a text widget's words by language.
class LumAutoLocalizationText : public LumAutoLocalization {
 public:
  /// Serialized fields: "_text", "_localizedTexts" ({"Language", "Resource": the words}).
  static void DescribeFields(nw::FieldTable<LumAutoLocalizationText>& t);

  nw::Handle<nw::ui::Text> _text;  ///< the text (the one on this object when empty)
  std::vector<LocalizationSpriteConfig> _localizedTexts{{LanguageEnum::ENGLISH, {}},
                                                        {LanguageEnum::CHINESE, {}}};

 protected:
  /// Takes the text on its own object when none is set.
  void OnCreate() override;
  /// The first entry of the language gives the words; without one (or with empty words) the text keeps
  /// its own.
  void updateResource(LanguageEnum language) override;
};

}  // namespace nightwick
