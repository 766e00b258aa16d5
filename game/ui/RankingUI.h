#pragma once
// The records screen: the player's lifetime totals (coins, shadow killers, bosses, shadows, deaths) from
// the saved history, refreshed each time it opens. A banner shows while it is open.
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw::ui {
class Button;
class Text;
}  // namespace nw::ui

namespace nightwick {

/// The records screen; see the top of this file.
class RankingUI : public UIBase {
 public:
  /// The type name of the records screen.
  static constexpr const char* UI_TYPE = "UI_RANKING";

  /// Serialized fields (after the screen's): "_CloseButton", "_CoinText", "_ShadowKillerText",
  /// "_BossText", "_ShadowText", "_KilledText".
  static void DescribeFields(nw::FieldTable<RankingUI>& t);
  /// Child names "CloseButton", "CoinText", "ShadowKillerText", "BossText", "ShadowText", "KilledText";
  /// the type name while it is empty or unknown.
  void StaticBindUIComponents() override;

  nw::Handle<nw::ui::Button> _CloseButton;
  nw::Handle<nw::ui::Text> _CoinText;
  nw::Handle<nw::ui::Text> _ShadowKillerText;
  nw::Handle<nw::ui::Text> _BossText;
  nw::Handle<nw::ui::Text> _ShadowText;
  nw::Handle<nw::ui::Text> _KilledText;

 protected:
  void BindUIComponents() override;
  /// The five totals as decimal numbers.
  void UpdateData() override;
  /// Then the banner.
  void onShowReady() override;
  /// Then the banner goes.
  void onHideReady() override;
};

}  // namespace nightwick
