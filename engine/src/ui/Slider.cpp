/*
 * Holds a number within a range, shows it by moving the anchors of a fill and a handle, and
 * changes it from pointer positions and directional moves. Changes made through SetValue,
 * SetValueWithoutNotify and SetRange meet in Set, which limits the number, stores it, updates the
 * visuals and then may emit the change. The position along the track is handled as a fraction from
 * 0 to 1, which UpdateVisuals and SetFromPointer map according to the direction.
 */
#include "nw/ui/Slider.h"

#include <array>
#include <cmath>

#include "nw/core/GameObject.h"

namespace nw::ui {

namespace {
constexpr std::array<EnumEntry<SliderDirection>, 4> kDirections{
    {{"LeftToRight", SliderDirection::LeftToRight},
     {"RightToLeft", SliderDirection::RightToLeft},
     {"BottomToTop", SliderDirection::BottomToTop},
     {"TopToBottom", SliderDirection::TopToBottom}}};
}  // namespace

std::span<const EnumEntry<SliderDirection>> EnumEntries(SliderDirection) {
  return kDirections;
}

void Slider::DescribeFields(FieldTable<Slider>& t) {
  t.Field("_MinValue", &Slider::_MinValue)
      .Field("_MaxValue", &Slider::_MaxValue)
      .Field("_Value", &Slider::_Value)
      .Field("_WholeNumbers", &Slider::_WholeNumbers)
      .Field("_Direction", &Slider::_Direction)
      .Field("_FillRect", &Slider::_FillRect)
      .Field("_HandleRect", &Slider::_HandleRect);
}

// The bounds are sorted first, so a range given backwards still limits the value: with _MinValue
// 10 and _MaxValue 0, an input of 12 gives 10.
float Slider::Clean(float v) const {
  const float lo = std::fmin(_MinValue, _MaxValue), hi = std::fmax(_MinValue, _MaxValue);
  v = std::fmin(std::fmax(v, lo), hi);
  if (_WholeNumbers) v = std::round(v);
  return v;
}

// Cleans on reading as well, because _Value is a described field and can hold a number that never
// passed through Set.
float Slider::Value() const {
  return Clean(_Value);
}

void Slider::Set(float v, bool notify) {
  const float old = Value();
  _Value = Clean(v);
  // Runs even when the value is unchanged, since a new range can move it along the track: 5 lies
  // at 0.5 in 0 to 10 but at 0.25 in 0 to 20. It also comes before the signal, so listeners find
  // the visuals up to date.
  UpdateVisuals();
  if (notify && _Value != old) changed_.Emit(_Value);
}

void Slider::SetValue(float v) {
  Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

float Slider::NormalizedValue() const {
  // Equal bounds would make the division below 0 / 0.
  if (_MaxValue == _MinValue) return 0;
  return Clamp01((Value() - _MinValue) / (_MaxValue - _MinValue));
}

void Slider::SetRange(float min, float max) {
  _MinValue = min;
  _MaxValue = max;
  Set(_Value, true);
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool horizontal =
      _Direction == SliderDirection::LeftToRight || _Direction == SliderDirection::RightToLeft;
  const bool reversed =
      _Direction == SliderDirection::RightToLeft || _Direction == SliderDirection::TopToBottom;
  if (RectTransform* fill = _FillRect.Get()) {
    Vec2 min{0, 0}, max{1, 1};
    // The references pick the axis the slider runs along; the other axis keeps its full 0 to 1
    // span. At n = 0.25, LeftToRight fills x from 0 to 0.25 and RightToLeft from 0.75 to 1.
    float& lo = horizontal ? min.x : min.y;
    float& hi = horizontal ? max.x : max.y;
    if (reversed)
      lo = 1 - n;
    else
      hi = n;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = _HandleRect.Get()) {
    const float at = reversed ? 1 - n : n;
    // Both anchors share the same coordinate along the track, so the handle is pinned to one point
    // there and stretches across the other axis.
    handle->SetAnchors(horizontal ? Vec2{at, 0} : Vec2{0, at}, horizontal ? Vec2{at, 1} : Vec2{1, at});
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // The slide area is the handle's (or fill's) parent, so the handle's centre can reach both ends.
  const GameObject* area = &Object();
  if (RectTransform* h = _HandleRect.Get(); h && h->Object().Parent())
    area = h->Object().Parent();
  else if (RectTransform* f = _FillRect.Get(); f && f->Object().Parent())
    area = f->Object().Parent();
  const auto frame = RectTransform::FrameOf(*area);
  if (!frame) return;
  const Rect r = frame->ScreenRect();
  float n = 0;
  // Screen y grows downwards while anchor y grows upwards, so BottomToTop measures from the lower
  // edge. For an area at x = 100 with width 200, a pointer at 150 gives 0.25 LeftToRight and 0.75
  // RightToLeft. An area without extent gives 0 instead of dividing by it.
  switch (_Direction) {
    case SliderDirection::LeftToRight:
      n = r.w > 0 ? (screen.x - r.x) / r.w : 0;
      break;
    case SliderDirection::RightToLeft:
      n = r.w > 0 ? (r.x + r.w - screen.x) / r.w : 0;
      break;
    case SliderDirection::BottomToTop:
      n = r.h > 0 ? (r.y + r.h - screen.y) / r.h : 0;
      break;
    case SliderDirection::TopToBottom:
      n = r.h > 0 ? (screen.y - r.y) / r.h : 0;
      break;
  }
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

// Returns false for moves across the track. A move along it returns true even at the end of the
// range, where Clean holds the value.
bool Slider::OnMove(MoveDirection d) {
  if (!IsInteractable()) return false;
  const bool horizontal =
      _Direction == SliderDirection::LeftToRight || _Direction == SliderDirection::RightToLeft;
  int sign = 0;
  if (horizontal && (d == MoveDirection::Left || d == MoveDirection::Right))
    sign = d == MoveDirection::Right ? 1 : -1;
  else if (!horizontal && (d == MoveDirection::Up || d == MoveDirection::Down))
    sign = d == MoveDirection::Up ? 1 : -1;
  if (sign == 0) return false;
  // The sign so far follows the screen; reversed directions flip it, so Right lowers a RightToLeft
  // slider.
  if (_Direction == SliderDirection::RightToLeft || _Direction == SliderDirection::TopToBottom) sign = -sign;
  const float step = _WholeNumbers ? 1 : (_MaxValue - _MinValue) * 0.1f;
  SetValue(Value() + sign * step);
  return true;
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace nw::ui
