// Registers the component types of the screens: the screen base and stack, the game's own widgets, the
// localized pictures and every screen, in a fixed order; the game's one registration function calls this.
#include "nw/core/ComponentRegistry.h"
#include "nw/ui/Toggle.h"
#include "ui/AdsButton.h"
#include "ui/AdsClip.h"
#include "ui/AdsInterstitialUI.h"
#include "ui/AdsPresenter.h"
#include "ui/AdsVideoUI.h"
#include "ui/CountingText.h"
#include "ui/DebugOverlays.h"
#include "ui/GameModeUI.h"
#include "ui/GamePlayUI.h"
#include "ui/HeroShopItem.h"
#include "ui/HomeUI.h"
#include "ui/LeaderboardUI.h"
#include "ui/LumAutoLocalization.h"
#include "ui/LumAutoLocalizationText.h"
#include "ui/PauseGameUI.h"
#include "ui/QuitUI.h"
#include "ui/RankingUI.h"
#include "ui/ResultUI.h"
#include "ui/RetryUI.h"
#include "ui/ScreenStack.h"
#include "ui/SettingsUI.h"
#include "ui/ShopUI.h"
#include "ui/ToggleButton.h"
#include "ui/UIBase.h"

namespace nightwick {

/// Registers every screen component type with `registry` (needs the engine's UI types).
void RegisterUIComponents(nw::ComponentRegistry& registry) {
  // The string is given separately from the type, so renaming a class leaves its registered name
  // as it was until the string is changed too. In this list each string equals the class name.
  registry.Register<ScreenStack>("ScreenStack");
  // Stands before the first screen that names it as its base. Each base that is registered in this
  // function comes ahead of the types that use it, and a new screen below keeps to that.
  registry.Register<UIBase>("UIBase");
  // The base here is an engine type that this function does not register, so the engine's UI types
  // have to be in the registry first.
  registry.Register<ToggleButton, nw::ui::Toggle>("ToggleButton");
  // Comes before the image, button and text variants, which name it as their second template
  // argument.
  registry.Register<LumAutoLocalization>("LumAutoLocalization");
  registry.Register<LumAutoLocalizationImage, LumAutoLocalization>("LumAutoLocalizationImage");
  registry.Register<LumAutoLocalizationButton, LumAutoLocalization>("LumAutoLocalizationButton");
  registry.Register<LumAutoLocalizationText, LumAutoLocalization>("LumAutoLocalizationText");
  registry.Register<HomeUI, UIBase>("HomeUI");
  registry.Register<GameModeUI, UIBase>("GameModeUI");
  registry.Register<RankingUI, UIBase>("RankingUI");
  registry.Register<LeaderboardUI, UIBase>("LeaderboardUI");
  // Registered without a base, unlike the screens around it, so it goes in as a plain component
  // and not as a UIBase.
  registry.Register<HeroShopItem>("HeroShopItem");
  registry.Register<ShopUI, UIBase>("ShopUI");
  registry.Register<SettingsUI, UIBase>("SettingsUI");
  registry.Register<CountingText>("CountingText");
  registry.Register<GamePlayUI, UIBase>("GamePlayUI");
  registry.Register<PauseGameUI, UIBase>("PauseGameUI");
  registry.Register<RetryUI, UIBase>("RetryUI");
  registry.Register<ResultUI, UIBase>("ResultUI");
  registry.Register<QuitUI, UIBase>("QuitUI");
  // Of the five Ads types only AdsInterstitialUI and AdsVideoUI are registered as UIBase screens;
  // this one, AdsClip and AdsButton name no base.
  registry.Register<AdsPresenter>("AdsPresenter");
  registry.Register<AdsInterstitialUI, UIBase>("AdsInterstitialUI");
  registry.Register<AdsVideoUI, UIBase>("AdsVideoUI");
  registry.Register<AdsClip>("AdsClip");
  registry.Register<AdsButton>("AdsButton");
  registry.Register<FPSUI>("FPSUI");
  registry.Register<TouchView>("TouchView");
  registry.Register<AccelerationView>("AccelerationView");
  registry.Register<RandomText>("RandomText");
  registry.Register<SpriteBug>("SpriteBug");
  registry.Register<DebugOverlayKeys>("DebugOverlayKeys");
}

}  // namespace nightwick
