/*
 * Works out which of five looks a widget should have (normal, highlighted, pressed, selected or
 * disabled) and shows it on a target graphic as a tint or a swapped sprite. Pointer and focus
 * callbacks only change counters and flags, then call RefreshState, which derives the state again
 * through CurrentState and applies it. A tint change may start a fade that OnUpdate carries
 * forward frame by frame. Whether the widget can be used also depends on the canvas groups on its
 * object and its ancestors, kept in a list that is rebuilt when the world stamp changes or
 * ForgetGroupsBelow drops it.
 */
#include "nw/ui/Selectable.h"

#include <array>

#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "nw/render/Renderer.h"
#include "nw/ui/CanvasGroup.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Image.h"

namespace nw::ui {

namespace {
constexpr std::array<EnumEntry<Transition>, 3> kTransitions{{{"None", Transition::None},
                                                             {"ColorTint", Transition::ColorTint},
                                                             {"SpriteSwap", Transition::SpriteSwap}}};
}  // namespace

// The unnamed argument only selects the overload by enum type; its value is not read.
std::span<const EnumEntry<Transition>> EnumEntries(Transition) {
  return kTransitions;
}

void Selectable::DescribeFields(FieldTable<Selectable>& t) {
  t.Field("_Interactable", &Selectable::_Interactable)
      .Field("_Navigable", &Selectable::_Navigable)
      .Field("_Transition", &Selectable::_Transition)
      .Field("_TargetGraphic", &Selectable::_TargetGraphic)
      .Field("_NormalColor", &Selectable::_NormalColor)
      .Field("_HighlightedColor", &Selectable::_HighlightedColor)
      .Field("_PressedColor", &Selectable::_PressedColor)
      .Field("_SelectedColor", &Selectable::_SelectedColor)
      .Field("_DisabledColor", &Selectable::_DisabledColor)
      .Field("_FadeDuration", &Selectable::_FadeDuration)
      .Field("_HighlightedSprite", &Selectable::_HighlightedSprite)
      .Field("_PressedSprite", &Selectable::_PressedSprite)
      .Field("_SelectedSprite", &Selectable::_SelectedSprite)
      .Field("_DisabledSprite", &Selectable::_DisabledSprite);
}

bool Selectable::IsInteractable() const {
  return _Interactable && IsActiveAndEnabled() && GroupsAllowInteraction();
}

// Collects groups from the widget's own object upwards, nearest first, which is the order
// GroupsAllowInteraction relies on. Disabled groups are kept too, because their switches are read
// at each query, so toggling one needs no new walk.
void Selectable::FindGroups() const {
  groups_.clear();
  for (const GameObject* o = &Object(); o; o = o->Parent())
    for (size_t i = 0; i < o->ComponentCount(); ++i)
      if (auto* g = o->ComponentAt(i).As<CanvasGroup>(); g && !g->IsDestroyed()) groups_.emplace_back(g);
  groupsStamp_ = Object().WorldStamp();
  groupsKnown_ = true;
}

// Returns false at the first enabled group that is not interactable. Example: the widget's object
// has an interactable group that ignores its parents, and the parent's group is not interactable.
// The first sets last, the second sits on another object and ends the loop, and the result is
// true. Without the ignore flag the second group would give false.
bool Selectable::GroupsAllowInteraction() const {
  if (!groupsKnown_ || Object().WorldStamp() != groupsStamp_) FindGroups();
  // The walk of CanvasGroup::AllowsInteraction: a group that ignores its parents ends it after the
  // other groups of its own object.
  const GameObject* last = nullptr;  // the object of an enabled group that ignores its parents
  for (const Handle<CanvasGroup>& h : groups_) {
    const CanvasGroup* g = h.Get();
    if (!g || g->IsDestroyed()) continue;
    if (last && &g->Object() != last) break;
    if (!g->Enabled()) continue;
    if (!g->_Interactable) return false;
    if (g->_IgnoreParentGroups) last = &g->Object();
  }
  return true;
}

// Marks the cached group lists of the object and its whole subtree as unknown, so that each widget
// there walks its ancestors again at its next query.
void Selectable::ForgetGroupsBelow(GameObject& object) {
  for (size_t i = 0; i < object.ComponentCount(); ++i)
    if (auto* s = object.ComponentAt(i).As<Selectable>()) s->groupsKnown_ = false;
  for (size_t i = 0; i < object.ChildCount(); ++i) ForgetGroupsBelow(object.Child(i));
}

void Selectable::SetInteractable(bool on) {
  if (_Interactable == on) return;
  _Interactable = on;
  RefreshState();
}

Graphic* Selectable::TargetGraphic() const {
  return _TargetGraphic.Get();
}

// The old graphic gets a white tint and no override sprite, because RefreshState writes only to
// the current target and would leave the last look on the old one.
void Selectable::SetTargetGraphic(Graphic* graphic) {
  if (Graphic* old = _TargetGraphic.Get()) {
    old->SetTint(Color::White());
    if (auto* img = dynamic_cast<Image*>(old)) img->SetOverrideSprite(nullptr);
  }
  _TargetGraphic = graphic;
  RefreshState(true);
}

Image* Selectable::TargetImage() const {
  return dynamic_cast<Image*>(_TargetGraphic.Get());
}

// Both tint and override are reset first, since RefreshState writes only the one that belongs to
// the new transition.
void Selectable::SetTransition(Transition t) {
  if (Graphic* g = TargetGraphic()) {
    g->SetTint(Color::White());
    if (auto* img = dynamic_cast<Image*>(g)) img->SetOverrideSprite(nullptr);
  }
  _Transition = t;
  RefreshState(true);
}

SpriteState Selectable::GetSpriteState() const {
  return {_HighlightedSprite, _PressedSprite, _SelectedSprite, _DisabledSprite};
}

void Selectable::SetSpriteState(const SpriteState& s) {
  _HighlightedSprite = s.highlighted;
  _PressedSprite = s.pressed;
  _SelectedSprite = s.selected;
  _DisabledSprite = s.disabled;
  RefreshState(true);
}

// The order of the tests is the priority: a widget that is both focused and hovered shows
// Selected, not Highlighted.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (IsPressed()) return SelectionState::Pressed;
  if (focused_) return SelectionState::Selected;
  if (hovers_ > 0) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::SetFocused(bool focused) {
  focused_ = focused;
  RefreshState();
}

// Hovering is counted rather than flagged: with two pointers on the widget, one leaving takes the
// count from 2 to 1 and it still counts as hovered.
void Selectable::OnPointerEnter(const PointerEvent&) {
  ++hovers_;
  RefreshState();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  // An exit can arrive after OnDisable has zeroed the count, so it must not go below 0.
  if (hovers_ > 0) --hovers_;
  RefreshState();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  ++pressers_;
  RefreshState();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  if (pressers_ > 0) --pressers_;
  RefreshState();
}

// A graphic that is already assigned is kept; otherwise the one on the widget's own object is
// used.
void Selectable::OnCreate() {
  if (!_TargetGraphic) _TargetGraphic = Object().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  RefreshState(true);
}

void Selectable::OnDisable() {
  // Pointers that were on it are forgotten by the event system; start clean when enabled again.
  pressers_ = hovers_ = 0;
  focused_ = false;
  RefreshState(true);
}

Color Selectable::TargetTint(SelectionState s) const {
  switch (s) {
    case SelectionState::Highlighted:
      return _HighlightedColor;
    case SelectionState::Pressed:
      return _PressedColor;
    case SelectionState::Selected:
      return _SelectedColor;
    case SelectionState::Disabled:
      return _DisabledColor;
    default:
      return _NormalColor;
  }
}

void Selectable::RefreshState(bool instant) {
  // Recorded before the early return, so that a widget without a graphic does not make OnUpdate
  // refresh it on every frame.
  shownInteractable_ = IsInteractable();
  Graphic* g = TargetGraphic();
  if (!g) return;
  // An inactive or disabled widget takes the normal look; CurrentState alone would report Disabled
  // for it.
  const SelectionState s = IsActiveAndEnabled() ? CurrentState() : SelectionState::Normal;
  if (_Transition == Transition::ColorTint) {
    const Color to = TargetTint(s);
    if (instant || _FadeDuration <= 0) {
      g->SetTint(to);
      fading_ = false;
    } else if (fading_ ? !(tintTo_ == to) : !(g->Tint() == to)) {
      // A fade starts from the tint now on screen, so a change of state in the middle of a fade
      // does not jump. A refresh towards the target already being faded to does not get here, and
      // the running fade keeps its time.
      tintFrom_ = g->Tint();
      fadeTime_ = 0;
      fading_ = true;
    }
    tintTo_ = to;
  } else if (_Transition == Transition::SpriteSwap) {
    auto* img = dynamic_cast<Image*>(g);
    if (!img) return;
    // Stays null for Normal, which clears the override, as do an empty sprite name and an absent
    // renderer.
    const std::string* name = nullptr;
    switch (s) {
      case SelectionState::Highlighted:
        name = &_HighlightedSprite;
        break;
      case SelectionState::Pressed:
        name = &_PressedSprite;
        break;
      case SelectionState::Selected:
        name = &_SelectedSprite;
        break;
      case SelectionState::Disabled:
        name = &_DisabledSprite;
        break;
      default:
        break;
    }
    const Renderer* r = GetEngine().Get<Renderer>();
    img->SetOverrideSprite(name && !name->empty() && r ? r->FindSprite(*name) : nullptr);
  }
}

void Selectable::OnUpdate() {
  // Canvas groups above may switch interaction without telling their widgets.
  if (IsInteractable() != shownInteractable_) RefreshState();
  if (!fading_) return;
  Graphic* g = TargetGraphic();
  if (!g) {
    fading_ = false;
    return;
  }
  // Real time: menus fade the same while the game is frozen.
  fadeTime_ += GetTime().UnscaledDeltaTime();
  // RefreshState starts a fade only with a duration above 0. With a duration of 0.1 s, 0.05 s
  // after the start gives t = 0.5, halfway between the two tints.
  const float t = Clamp01(fadeTime_ / _FadeDuration);
  g->SetTint(Lerp(tintFrom_, tintTo_, t));
  if (t >= 1) fading_ = false;
}

}  // namespace nw::ui
