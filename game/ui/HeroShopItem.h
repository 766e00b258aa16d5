#pragma once
// One cell of the hero shop: a hero with its animation, its price and one of three states. Locked, it
// shows a lock, the price and a buy button; owned, a select button; selected, a check mark and the hero
// running. Buying asks the shop; a refused purchase shakes the cell, a granted one plays the unlock effect
// and selects the hero 2.3 s later.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Animator;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace nw

namespace nightwick {

/// The state of a shop cell; the numbers are the content's.
enum class HeroItemState : int32_t {
  LOCKED = 0,    ///< not owned
  UNLOCKED = 1,  ///< owned, not in battle
  SELECTED = 2,  ///< owned and in battle
};
/// Content names of the states.
std::span<const nw::EnumEntry<HeroItemState>> EnumEntries(HeroItemState);

/// A shop cell; see the top of this file.
class HeroShopItem : public nw::Component {
 public:
  /// The hero runs in the selected cell.
  static constexpr const char* ANI_STATE_SELECTED = "Selected";
  /// The hero stands in the other cells.
  static constexpr const char* ANI_STATE_UNSELECTED = "Unselected";
  /// Seconds from a purchase to the selection (and the unlock effect's life).
  static constexpr float UNLOCK_TIME = 2.3f;

  using SelectedAction = std::function<void(HeroShopItem&)>;
  using BuyFunction = std::function<bool(HeroShopItem&)>;

  /// Serialized fields: "Hero", "_Price", "_UnlockButton", "_SelectButton", "_HeroImage", "_HeroAnimator",
  /// "_UnlockEffectTemplate", "_CellImage", "_CellLockedSprite", "_CellUnlockedSprite", "_SelectedMark".
  static void DescribeFields(nw::FieldTable<HeroShopItem>& t);

  /// Price text, picture and controller replaced; the state from owned and selected. The id is not kept
  /// (the cell keeps its Hero).
  void UpdateData(int32_t heroId, int64_t price, const std::string& picture, const nw::AssetRef& controller,
                  bool owned, bool selected);
  /// Replaces the shop's callbacks.
  void AddListener(SelectedAction onSelected, BuyFunction onBuy);
  /// The buy button: asks the shop; shakes when refused, else the unlock effect and, 2.3 s later, SelectItem.
  void UnlockItem();
  /// The select sound, the selected state, then the shop's callback.
  void SelectItem();
  /// A selected cell becomes unlocked; other states stay.
  void Unselect();

  HeroItemState State() const { return _state; }
  /// Applies the state's visuals, then stores it.
  void SetState(HeroItemState state);
  /// Between a granted purchase and its selection.
  bool IsUnlocking() const { return _unlocking; }

  int32_t Hero = 0;                          ///< the hero id of the cell
  nw::Handle<nw::ui::Text> _Price;           ///< the price
  nw::Handle<nw::ui::Button> _UnlockButton;  ///< buy
  nw::Handle<nw::ui::Button> _SelectButton;  ///< select
  nw::Handle<nw::ui::Image> _HeroImage;      ///< the hero's picture
  nw::Handle<nw::Animator> _HeroAnimator;    ///< the hero's animation
  nw::TemplateRef _UnlockEffectTemplate;     ///< played on purchase
  nw::Handle<nw::ui::Image> _CellImage;      ///< the cell background
  std::string _CellLockedSprite;             ///< background while locked
  std::string _CellUnlockedSprite;           ///< background once owned
  nw::Handle<nw::GameObject> _SelectedMark;  ///< shown on the selected cell

 protected:
  /// Binds the buy and select buttons.
  void OnCreate() override;
  /// A purchase cut short by closing the shop is not selected later.
  void OnDisable() override;

 private:
  void updateState(HeroItemState state);
  void shake();

  HeroItemState _state = HeroItemState::LOCKED;
  SelectedAction _onSelectedAction;
  BuyFunction _onBuyItem;
  bool _unlocking = false;
};

}  // namespace nightwick
