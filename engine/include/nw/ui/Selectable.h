#pragma once
// The base of every interactive widget: interactable switch, the visual state (normal, highlighted,
// pressed, selected by keys or pad, disabled) and its transition on a target graphic: a colour tint faded
// on unscaled time, or a sprite swap on a target Image.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/ui/Graphic.h"
#include "nw/ui/PointerHandler.h"

namespace nw::ui {

class CanvasGroup;
class Image;

/// How a widget shows its state.
enum class Transition { None, ColorTint, SpriteSwap };
/// Names for content files.
std::span<const EnumEntry<Transition>> EnumEntries(Transition);

/// The visual state of a widget.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// Sprites (atlas names) of a sprite-swap transition; an empty name shows the image's own sprite.
struct SpriteState {
  /// Sprite names per state.
  std::string highlighted, pressed, selected, disabled;
  /// Same sprites.
  bool operator==(const SpriteState&) const = default;
};

class Selectable : public Component, public PointerHandler {
 public:
  /// Serialized fields: _Interactable, _Navigable, _Transition, _TargetGraphic, the five colours,
  /// _FadeDuration and the four sprites of a sprite swap.
  static void DescribeFields(FieldTable<Selectable>& t);

  /// Own switch, active and enabled, and every canvas group above allows interaction.
  bool IsInteractable() const;
  /// Sets the own switch.
  void SetInteractable(bool on);
  /// Whether keys and pad may move the focus to it.
  bool IsNavigable() const { return _Navigable; }
  /// Includes or leaves it out of key and pad navigation.
  void SetNavigable(bool on) { _Navigable = on; }
  /// The graphic the transition acts on (the first Graphic on the object unless set).
  Graphic* TargetGraphic() const;
  /// Replaces the target graphic.
  void SetTargetGraphic(Graphic* graphic);
  /// The target graphic when it is an Image.
  Image* TargetImage() const;
  /// The transition kind.
  Transition GetTransition() const { return _Transition; }
  /// Switches the transition kind.
  void SetTransition(Transition t);
  /// The sprites of a sprite swap.
  SpriteState GetSpriteState() const;
  /// Replaces the sprites of a sprite swap.
  void SetSpriteState(const SpriteState& s);

  /// The state shown now.
  SelectionState CurrentState() const;
  /// A pointer holds it down and is over it.
  bool IsPressed() const { return pressers_ > 0 && hovers_ > 0; }
  /// Some pointer holds it down (over it or not).
  bool IsHeldDown() const { return pressers_ > 0; }
  /// Keys or pad focused it.
  bool IsFocused() const { return focused_; }

  /// Confirm (Enter, Space, the pad's south button) while focused.
  virtual void OnSubmit() {}
  /// A navigation move while focused; true when the widget used it (a slider changing its value).
  virtual bool OnMove(MoveDirection) { return false; }
  /// Called by the event system when the focus arrives or leaves.
  void SetFocused(bool focused);

  /// Takes pointers only while interactable.
  bool AcceptsPointer() const override { return IsInteractable(); }
  /// Highlights.
  void OnPointerEnter(const PointerEvent&) override;
  /// Ends the highlight (and the pressed look).
  void OnPointerExit(const PointerEvent&) override;
  /// Shows the pressed look.
  void OnPointerDown(const PointerEvent&) override;
  /// Ends the pressed look.
  void OnPointerUp(const PointerEvent&) override;

  /// Takes the object's first graphic as target when none is set.
  void OnCreate() override;
  /// Shows the current state at once.
  void OnEnable() override;
  /// Forgets pointers and focus.
  void OnDisable() override;
  /// Advances the colour fade on unscaled time.
  void OnUpdate() override;

  /// A canvas group arrived on `object` (called by CanvasGroup): the widgets of its subtree look their
  /// groups up again.
  static void ForgetGroupsBelow(GameObject& object);

  // serialized fields
  bool _Interactable = true;
  bool _Navigable = true;
  Transition _Transition = Transition::ColorTint;
  Handle<Graphic> _TargetGraphic;
  Color _NormalColor = Color::White();
  Color _HighlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color _PressedColor{0.78f, 0.78f, 0.78f, 1};
  Color _SelectedColor{0.96f, 0.96f, 0.96f, 1};
  Color _DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float _FadeDuration = 0.1f;  ///< seconds of real time
  std::string _HighlightedSprite, _PressedSprite, _SelectedSprite, _DisabledSprite;

 protected:
  /// Shows the current state on the target (at once, or fading the tint).
  void RefreshState(bool instant = false);

 private:
  Color TargetTint(SelectionState s) const;
  /// Whether the canvas groups above let it be used (CanvasGroup::AllowsInteraction, from the groups
  /// found on the way up the last time).
  bool GroupsAllowInteraction() const;
  /// Looks up the groups on the object and its parents.
  void FindGroups() const;
  int pressers_ = 0;
  int hovers_ = 0;
  bool focused_ = false;
  Color tintFrom_ = Color::White();
  Color tintTo_ = Color::White();
  float fadeTime_ = 0;
  bool fading_ = false;
  bool shownInteractable_ = true;
  // The canvas groups on the object and its parents, nearest first, as last looked up: their switches
  // are read each time (screens set them directly), and one destroyed reads empty. They are looked up
  // again when a group arrives in the subtree of one of those objects, or when the parents may have
  // changed (the world stamp moves with a re-parent anywhere above).
  mutable std::vector<Handle<CanvasGroup>> groups_;
  mutable uint32_t groupsStamp_ = 0;
  mutable bool groupsKnown_ = false;
};

}  // namespace nw::ui
