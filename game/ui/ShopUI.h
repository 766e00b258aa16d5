#pragma once
// The hero shop: a sideways scrolling row of hero cells, two arrows that scroll while held, the coin
// total and a close button. Coins buy heroes; an owned hero can be chosen for the next run. The coin total
// follows "Event.Inventory.Money.Change" while the shop is open; closing it saves the inventory. Keys and
// pads move the focus from cell to cell and the row scrolls to keep the focused cell in view.
#include <cstdint>
#include <vector>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw {
class GameObject;
namespace ui {
class Button;
class HoldButton;
class ScrollView;
class Text;
}  // namespace ui
}  // namespace nw

namespace nightwick {

class HeroShopItem;

/// The hero shop screen; see the top of this file.
class ShopUI : public UIBase {
 public:
  /// The type name of the shop.
  static constexpr const char* UI_TYPE = "UI_SHOP";

  /// Serialized fields (after the screen's): "_CloseButton", "_NavLeftButton", "_NavRightButton",
  /// "_ScrollArea", "_MoneyText", "_ScrollStep", "_ScrollContentLength", "_HeroItemTemplate",
  /// "_HeroItemBasePositions", "_HeroItems".
  static void DescribeFields(nw::FieldTable<ShopUI>& t);
  /// Child names "CloseButton", "LeftButton", "RightButton", "ScrollAreaPanel", "MoneyText"; the cells
  /// below the shop, or one made from the template under each base position, named "Hero_<slot>".
  void StaticBindUIComponents() override;

  /// The hero shown as selected.
  int32_t SelectedHeroId() const { return _selectedHeroId; }
  void SetSelectedHeroId(int32_t id) { _selectedHeroId = id; }
  /// The cell shown as selected, or nullptr.
  HeroShopItem* SelectedItem() const;
  /// A buy or select button of the cell nearest the selected one (or the close button).
  nw::ui::Selectable* FirstSelected() const override;

  /// The coin total.
  bool OnEvent(ILumEvent& event) override;
  /// Keeps the focused cell in view.
  void OnUpdate() override;

  nw::Handle<nw::ui::Button> _CloseButton;
  nw::Handle<nw::ui::HoldButton> _NavLeftButton;
  nw::Handle<nw::ui::HoldButton> _NavRightButton;
  nw::Handle<nw::ui::ScrollView> _ScrollArea;
  nw::Handle<nw::ui::Text> _MoneyText;
  float _ScrollStep = 0.05f;          ///< scroll distance per held frame, content units
  float _ScrollContentLength = 2800;  ///< how far the content scrolls, the same units
  nw::TemplateRef _HeroItemTemplate;  ///< a cell, for the authoring binding
  std::vector<nw::Handle<nw::GameObject>> _HeroItemBasePositions;  ///< one anchor per cell slot
  std::vector<nw::Handle<HeroShopItem>> _HeroItems;                ///< the cells in slot order

 protected:
  void BindUIComponents() override;
  /// The hero in battle, every cell from the catalogue and the inventory, the coin total.
  void UpdateData() override;
  /// Then the banner.
  void onShowReady() override;
  /// Then the banner goes and the inventory is saved.
  void onHideReady() override;
  /// "Event.Inventory.Money.Change".
  void addEventsToList() const override;

 private:
  void onNavLeft(bool held);
  void onNavRight(bool held);
  void moveScrollRect(float delta);
  void onSelectHero(HeroShopItem& cell);
  bool onBuyHero(HeroShopItem& cell);
  void showMoney();
  void keepFocusInView();
  void centerOn(const HeroShopItem& cell);

  nw::Handle<HeroShopItem> _currentSelectedHeroItem;
  int32_t _selectedHeroId = 0;
};

}  // namespace nightwick
