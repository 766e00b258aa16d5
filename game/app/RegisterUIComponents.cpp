// Registers the component types of the screens: the screen base and stack, the game's own widgets, the
// localized pictures and every screen, in a fixed order; the game's one registration function calls this.
#include "nw/core/ComponentRegistry.h"
#include "nw/ui/Toggle.h"
#include "ui/GameModeUI.h"
#include "ui/HeroShopItem.h"
#include "ui/HomeUI.h"
#include "ui/LumAutoLocalization.h"
#include "ui/LumAutoLocalizationText.h"
#include "ui/RankingUI.h"
#include "ui/ScreenStack.h"
#include "ui/SettingsUI.h"
#include "ui/ShopUI.h"
#include "ui/ToggleButton.h"
#include "ui/UIBase.h"

namespace nightwick {

/// Registers every screen component type with `registry` (needs the engine's UI types).
void RegisterUIComponents(nw::ComponentRegistry& registry) {
  registry.Register<ScreenStack>("ScreenStack");
  registry.Register<UIBase>("UIBase");
  registry.Register<ToggleButton, nw::ui::Toggle>("ToggleButton");
  registry.Register<LumAutoLocalization>("LumAutoLocalization");
  registry.Register<LumAutoLocalizationImage, LumAutoLocalization>("LumAutoLocalizationImage");
  registry.Register<LumAutoLocalizationButton, LumAutoLocalization>("LumAutoLocalizationButton");
  registry.Register<LumAutoLocalizationText, LumAutoLocalization>("LumAutoLocalizationText");
  registry.Register<HomeUI, UIBase>("HomeUI");
  registry.Register<GameModeUI, UIBase>("GameModeUI");
  registry.Register<RankingUI, UIBase>("RankingUI");
  registry.Register<HeroShopItem>("HeroShopItem");
  registry.Register<ShopUI, UIBase>("ShopUI");
  registry.Register<SettingsUI, UIBase>("SettingsUI");
}

}  // namespace nightwick
