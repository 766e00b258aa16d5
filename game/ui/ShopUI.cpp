/*
 * Runs the hero shop: a scrolling row of cells, each with a hero to buy or select.
 * StaticBindUIComponents gathers the cells or builds them from a template, BindUIComponents
 * attaches the callbacks, and UpdateData fills each cell from the account's inventory and the hero
 * catalogue. Presses in a cell come back to onSelectHero and onBuyHero, which change the
 * inventory, while the money text follows the inventory's money event. The rest moves the scroll
 * view, either by the arrow buttons or to keep the focused cell visible.
 */
#include "ui/ShopUI.h"

#include <algorithm>
#include <string>

#include "audio/AudioController.h"
#include "data/DataConfig.h"
#include "data/GameData.h"
#include "data/InventoryData.h"
#include "framework/ComponentExtension.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/ui/Button.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/HoldButton.h"
#include "nw/ui/RectTransform.h"
#include "nw/ui/ScrollView.h"
#include "nw/ui/Text.h"
#include "services/AdsManager.h"
#include "ui/HeroShopItem.h"

namespace nightwick {

namespace {

// Visible is not enough: a button that is shown but not interactable is passed over as a place for
// the focus.
bool Usable(const nw::ui::Button* b) {
  return b && b->IsActiveAndEnabled() && b->IsInteractable();
}

// The cell's buy or select button, whichever it shows.
nw::ui::Button* CellButton(const HeroShopItem& cell) {
  if (Usable(cell._UnlockButton.Get())) return cell._UnlockButton.Get();
  if (Usable(cell._SelectButton.Get())) return cell._SelectButton.Get();
  return nullptr;
}

}  // namespace

void ShopUI::DescribeFields(nw::FieldTable<ShopUI>& t) {
  t.Field("_CloseButton", &ShopUI::_CloseButton)
      .Field("_NavLeftButton", &ShopUI::_NavLeftButton)
      .Field("_NavRightButton", &ShopUI::_NavRightButton)
      .Field("_ScrollArea", &ShopUI::_ScrollArea)
      .Field("_MoneyText", &ShopUI::_MoneyText)
      .Field("_ScrollStep", &ShopUI::_ScrollStep)
      .Field("_ScrollContentLength", &ShopUI::_ScrollContentLength)
      .Field("_HeroItemTemplate", &ShopUI::_HeroItemTemplate)
      .Field("_HeroItemBasePositions", &ShopUI::_HeroItemBasePositions)
      .Field("_HeroItems", &ShopUI::_HeroItems);
}

void ShopUI::StaticBindUIComponents() {
  using ComponentExtension::GetComponentInChildrenByName;
  _UIType = UI_TYPE;
  _CloseButton = GetComponentInChildrenByName<nw::ui::Button>(this, "CloseButton");
  _NavLeftButton = GetComponentInChildrenByName<nw::ui::HoldButton>(this, "LeftButton");
  _NavRightButton = GetComponentInChildrenByName<nw::ui::HoldButton>(this, "RightButton");
  _ScrollArea = GetComponentInChildrenByName<nw::ui::ScrollView>(this, "ScrollAreaPanel");
  _MoneyText = GetComponentInChildrenByName<nw::ui::Text>(this, "MoneyText");
  // Emptied first, so that running this again does not list the same cells twice.
  _HeroItems.clear();
  std::vector<HeroShopItem*> found;
  Object().GetComponentsInChildren<HeroShopItem>(found, true);
  // Cells already placed under the screen win; the template is used only when there are none, one
  // copy for each base position.
  if (found.empty() && !_HeroItemTemplate.IsEmpty()) {
    for (size_t slot = 0; slot < _HeroItemBasePositions.size(); ++slot) {
      nw::GameObject* anchor = _HeroItemBasePositions[slot].Get();
      nw::GameObject* made = anchor ? GetEngine().Instantiate(_HeroItemTemplate, anchor) : nullptr;
      HeroShopItem* cell = made ? made->GetComponent<HeroShopItem>() : nullptr;
      if (!cell) continue;
      if (auto* rt = made->GetComponent<nw::ui::RectTransform>()) rt->SetAnchoredPosition({0, 0});
      // The hero's number is the slot, not the count of cells made. If slot 1 has no anchor, the
      // cell in slot 2 still sells hero 2.
      cell->Hero = static_cast<int32_t>(slot);
      made->SetName("Hero_" + std::to_string(slot));
      found.push_back(cell);
    }
  }
  for (HeroShopItem* cell : found) _HeroItems.emplace_back(cell);
}

void ShopUI::BindUIComponents() {
  UIBase::BindUIComponents();
  bindCloseButton(_CloseButton.Get(), SoundEnum::UI_DEFAULT_CLICK_01);
  if (nw::ui::HoldButton* left = _NavLeftButton.Get())
    left->AddHoldListener([this](bool held) { onNavLeft(held); });
  if (nw::ui::HoldButton* right = _NavRightButton.Get())
    right->AddHoldListener([this](bool held) { onNavRight(held); });
  for (const auto& item : _HeroItems)
    if (HeroShopItem* cell = item.Get())
      cell->AddListener([this](HeroShopItem& c) { onSelectHero(c); },
                        [this](HeroShopItem& c) { return onBuyHero(c); });
}

// onBuyHero does not redraw the money itself; the text changes when this event reaches OnEvent.
void ShopUI::addEventsToList() const {
  addInterestedEvent(InventoryData::EVENT_MONEY_CHANGE);
}

// Works without an account or catalogue: hero 0 then counts as selected, nothing is owned, and the
// cells get a default HeroData.
void ShopUI::UpdateData() {
  GameData* account = Account();
  const InventoryData* inventory = account ? &account->Inventory() : nullptr;
  const DataConfig* catalogue = DataConfig::Instance(GetWorld());
  _selectedHeroId = inventory ? inventory->HeroInBattle : 0;
  _currentSelectedHeroItem = {};
  for (const auto& item : _HeroItems) {
    HeroShopItem* cell = item.Get();
    if (!cell) continue;
    cell->AddListener([this](HeroShopItem& c) { onSelectHero(c); },
                      [this](HeroShopItem& c) { return onBuyHero(c); });
    const HeroData hero = catalogue ? catalogue->GetHeroData(cell->Hero) : HeroData{};
    const bool owned = inventory && inventory->IsHeroPossessed(cell->Hero);
    const bool selected = cell->Hero == _selectedHeroId;
    cell->UpdateData(cell->Hero, hero.Price, hero.Image.path, hero.AnimatorController, owned, selected);
    // Only an owned hero becomes the current item. Without an account, cell 0 is still drawn with
    // the selected flag, but nothing is current and the view is not centred.
    if (owned && selected) _currentSelectedHeroItem = cell;
  }
  showMoney();
  // The shop opens on the hero in battle.
  if (const HeroShopItem* chosen = _currentSelectedHeroItem.Get()) centerOn(*chosen);
}

// Finds the scroll position that puts the cell's middle in the viewport's middle. Measuring from
// the content's left edge cancels out the present scroll. With content 2000 wide starting at 0, a
// viewport of 800 and a cell at 900 that is 200 wide, the offset is 900 + 100 - 400 = 600, and 600
// / 1200 gives 0.5. Cells near either end are clamped to 0 or 1.
void ShopUI::centerOn(const HeroShopItem& cell) {
  nw::ui::ScrollView* view = _ScrollArea.Get();
  const nw::ui::RectTransform* content = view ? view->_Content.Get() : nullptr;
  const nw::ui::RectTransform* viewport = !view ? nullptr
                                          : view->_Viewport
                                              ? view->_Viewport.Get()
                                              : view->Object().GetComponent<nw::ui::RectTransform>();
  const auto* cellRect = cell.Object().GetComponent<nw::ui::RectTransform>();
  if (!content || !viewport || !cellRect) return;
  const nw::Rect c = cellRect->ScreenRect(), v = viewport->ScreenRect(), all = content->ScreenRect();
  const float scrollable = all.w - v.w;
  // Content that fits the viewport has nowhere to scroll, and the division below would be by zero.
  if (scrollable <= 0) return;
  const float offset = c.x + c.w / 2 - all.x - v.w / 2;
  view->SetNormalizedPosition(std::clamp(offset / scrollable, 0.0f, 1.0f));
}

void ShopUI::showMoney() {
  GameData* account = Account();
  if (nw::ui::Text* money = _MoneyText.Get())
    money->SetText(std::to_string(account ? account->Inventory().Money : 0));
}

bool ShopUI::OnEvent(ILumEvent& event) {
  if (event.Name() == InventoryData::EVENT_MONEY_CHANGE) showMoney();
  return UIBase::OnEvent(event);
}

HeroShopItem* ShopUI::SelectedItem() const {
  return _currentSelectedHeroItem.Get();
}

// Looks to the right before the left at each distance. Starting from cell 2 of 5, the order is 2,
// 3, 1, 4, 0. When no cell matches the selection the search begins at cell 0, and when no cell has
// a usable button the close button gets the focus.
nw::ui::Selectable* ShopUI::FirstSelected() const {
  // The cells from the selected one outwards: the nearest buy or select button.
  const auto at = std::find_if(_HeroItems.begin(), _HeroItems.end(),
                               [&](const nw::Handle<HeroShopItem>& h) { return h.Get() == SelectedItem(); });
  const ptrdiff_t start = at == _HeroItems.end() ? 0 : at - _HeroItems.begin();
  const ptrdiff_t n = static_cast<ptrdiff_t>(_HeroItems.size());
  for (ptrdiff_t d = 0; d < n; ++d)
    for (ptrdiff_t i : {start + d, start - d})
      if (i >= 0 && i < n)
        if (const HeroShopItem* cell = _HeroItems[static_cast<size_t>(i)].Get())
          if (nw::ui::Button* b = CellButton(*cell)) return b;
  return _CloseButton.Get();
}

// The hold listener also reports the release, with false, which must not scroll.
void ShopUI::onNavLeft(bool held) {
  if (held) moveScrollRect(-_ScrollStep / _ScrollContentLength);
}

void ShopUI::onNavRight(bool held) {
  if (held) moveScrollRect(_ScrollStep / _ScrollContentLength);
}

void ShopUI::moveScrollRect(float delta) {
  nw::ui::ScrollView* view = _ScrollArea.Get();
  // The callers have already divided by this length, so with a length that is not positive their
  // delta means nothing and is dropped here.
  if (!view || !(_ScrollContentLength > 0)) return;
  // The clamp stops at the ends: from 0.9, a delta of 0.2 gives 1.0.
  view->SetNormalizedPosition(std::clamp(view->HorizontalNormalizedPosition() + delta, 0.0f, 1.0f));
}

// The previous cell is unselected first, unless it is the same one, which would otherwise lose its
// mark. Nothing is saved here; onHideReady saves the inventory when the shop closes.
void ShopUI::onSelectHero(HeroShopItem& cell) {
  if (HeroShopItem* previous = _currentSelectedHeroItem.Get(); previous && previous != &cell)
    previous->Unselect();
  _currentSelectedHeroItem = &cell;
  if (GameData* account = Account()) account->Inventory().SelectHero(cell.Hero);
  _selectedHeroId = cell.Hero;
}

// All the checks come before the first change, so a false result leaves the money and the heroes
// as they were. Owning the hero already refuses the purchase, which keeps it from being paid for
// twice. Money exactly equal to the price is enough.
bool ShopUI::onBuyHero(HeroShopItem& cell) {
  GameData* account = Account();
  const DataConfig* catalogue = DataConfig::Instance(GetWorld());
  if (!account || !catalogue) return false;
  InventoryData& inventory = account->Inventory();
  if (inventory.IsHeroPossessed(cell.Hero)) return false;
  const int64_t price = catalogue->GetHeroData(cell.Hero).Price;
  if (inventory.Money < price) return false;
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::UI_SHOP_UNLOCK_11);
  inventory.ConsumeMoney(price);
  inventory.PossessHero(cell.Hero);
  // Saved at once rather than on closing, so the payment and the hero are stored together.
  account->SaveInventory(true);
  return true;
}

void ShopUI::onShowReady() {
  UIBase::onShowReady();
  AdsManager::ShowBanner();
}

// Takes down the banner that onShowReady put up, so the two must stay a pair.
void ShopUI::onHideReady() {
  UIBase::onHideReady();
  AdsManager::RemoveBanner();
  if (GameData* account = Account()) account->SaveInventory(true);
}

void ShopUI::OnUpdate() {
  keepFocusInView();
}

// Runs every frame but acts only while the focus is visible and sits inside a cell. It stays out
// of the way during a drag, when it would pull against the player's finger.
void ShopUI::keepFocusInView() {
  nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine());
  nw::ui::ScrollView* view = _ScrollArea.Get();
  if (!ui || !view || !ui->FocusVisible() || view->IsDragging()) return;
  const nw::ui::Selectable* focus = ui->Focused();
  const HeroShopItem* cell = focus ? focus->Object().GetComponentInParent<HeroShopItem>() : nullptr;
  const nw::ui::RectTransform* content = view->_Content.Get();
  const nw::ui::RectTransform* viewport =
      view->_Viewport ? view->_Viewport.Get() : view->Object().GetComponent<nw::ui::RectTransform>();
  const nw::ui::RectTransform* cellRect =
      cell ? cell->Object().GetComponent<nw::ui::RectTransform>() : nullptr;
  if (!cellRect || !content || !viewport) return;
  const nw::Rect c = cellRect->ScreenRect(), v = viewport->ScreenRect(), all = content->ScreenRect();
  const float scrollable = all.w - v.w;
  if (scrollable <= 0) return;
  // The signed distance by which the cell sticks out. With a viewport from 100 to 900, a cell from
  // 850 to 1050 gives 150, a move to the right, and one starting at 40 gives -60. A cell fully
  // inside gives 0, and the view rests.
  float dx = 0;
  if (c.x < v.x)
    dx = c.x - v.x;
  else if (c.x + c.w > v.x + v.w)
    dx = c.x + c.w - (v.x + v.w);
  if (dx == 0) return;
  // Glide rather than jump: most of the way in a tenth of a second.
  const float step = dx * std::min(1.0f, GetTime().UnscaledDeltaTime() * 14);
  // Once the step falls below one unit the whole remainder is taken, or the glide would creep
  // towards the edge without arriving. Dividing by the scrollable width turns the distance into a
  // normalized position.
  const float next = view->HorizontalNormalizedPosition() + (std::abs(step) < 1 ? dx : step) / scrollable;
  view->SetNormalizedPosition(std::clamp(next, 0.0f, 1.0f));
}

}  // namespace nightwick
