#pragma once
// A value between a minimum and a maximum, set by pressing and dragging along the slide area (the handle's
// parent, else the fill's parent, else the slider itself) or by left/right (up/down) while focused. The fill
// rectangle spans from the start to the value and the handle sits at the value.
#include <functional>
#include <span>

#include "nw/core/Handle.h"
#include "nw/core/Signal.h"
#include "nw/ui/RectTransform.h"
#include "nw/ui/Selectable.h"

namespace nw::ui {

/// Which way the value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
/// Names for content files.
std::span<const EnumEntry<SliderDirection>> EnumEntries(SliderDirection);

class Slider : public Selectable {
 public:
  /// Serialized fields: the Selectable's, then _MinValue, _MaxValue, _Value, _WholeNumbers, _Direction,
  /// _FillRect, _HandleRect.
  static void DescribeFields(FieldTable<Slider>& t);

  /// The value, within [min, max].
  float Value() const;
  /// Sets the value (clamped, rounded for whole numbers); listeners run when it changes.
  void SetValue(float v);
  /// Sets the value without telling the listeners.
  void SetValueWithoutNotify(float v);
  /// The value as a fraction 0..1 of the range.
  float NormalizedValue() const;
  /// Sets the value by fraction of the range.
  void SetNormalizedValue(float n) { SetValue(Lerp(_MinValue, _MaxValue, Clamp01(n))); }
  /// Sets the range (the value is clamped into it).
  void SetRange(float min, float max);
  /// Calls `fn(newValue)` on every change until the returned connection is disconnected.
  Connection AddValueChangedListener(std::function<void(float)> fn) {
    return changed_.Connect(std::move(fn));
  }

  /// Drags move the value rather than a scroll view above.
  bool HandlesDrag() const override { return true; }
  /// Jumps to the pressed point.
  void OnPointerDown(const PointerEvent& e) override;
  /// Follows the pointer.
  void OnDrag(const PointerEvent& e) override;
  /// Steps the value along its direction (a tenth of the range, or 1).
  bool OnMove(MoveDirection d) override;
  /// Places the fill and the handle.
  void OnEnable() override;

  // serialized fields
  float _MinValue = 0;
  float _MaxValue = 1;
  float _Value = 0;
  bool _WholeNumbers = false;
  SliderDirection _Direction = SliderDirection::LeftToRight;
  Handle<RectTransform> _FillRect;
  Handle<RectTransform> _HandleRect;

 private:
  float Clean(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 screen);
  void UpdateVisuals();
  Signal<float> changed_;
};

}  // namespace nw::ui
