#pragma once
// A viewport onto a larger content rectangle, dragged by touch or mouse. The normalized position is 0..1
// per axis (0 = content's left / bottom edge at the viewport's, 1 = its right / top edge). Elastic views
// stretch past the ends while dragged and spring back; clamped ones stop at the ends. Movement after a
// release (inertia, springing) runs on unscaled time, so it works while the game is frozen.
#include <functional>
#include <span>

#include "nw/core/Handle.h"
#include "nw/core/Signal.h"
#include "nw/ui/PointerHandler.h"
#include "nw/ui/RectTransform.h"

namespace nw::ui {

/// What happens at the ends of the content.
enum class MovementType { Unrestricted, Elastic, Clamped };
/// Names for content files.
std::span<const EnumEntry<MovementType>> EnumEntries(MovementType);

class ScrollView : public Component, public PointerHandler {
 public:
  /// Serialized fields: _Content, _Viewport, _Horizontal, _Vertical, _MovementType, _Elasticity,
  /// _Inertia, _DecelerationRate.
  static void DescribeFields(FieldTable<ScrollView>& t);

  /// Normalized position of both axes, each clamped to [0, 1] (0 where the content fits the viewport).
  Vec2 NormalizedPosition() const;
  /// Horizontal normalized position, 0..1.
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  /// Vertical normalized position, 0..1.
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  /// Moves the content to a horizontal position (clamped to [0, 1]); stops any movement.
  void SetNormalizedPosition(float horizontal);
  /// Moves the content to a position on both axes (each clamped to [0, 1]); stops any movement.
  void SetNormalizedPosition(Vec2 position);
  /// Moves the content vertically (clamped to [0, 1]).
  void SetVerticalNormalizedPosition(float vertical);
  /// Content velocity, screen pixels per second (y up).
  Vec2 Velocity() const { return velocity_; }
  /// Stops inertia and springing.
  void StopMovement() { velocity_ = {}; }
  /// Whether a pointer drags it now.
  bool IsDragging() const { return dragging_; }
  /// Calls `fn(normalizedPosition)` whenever the content moved, until the returned connection is
  /// disconnected.
  Connection AddValueChangedListener(std::function<void(Vec2)> fn) { return changed_.Connect(std::move(fn)); }

  /// Takes drags, also those that start on widgets inside it.
  bool HandlesDrag() const override { return true; }
  /// Starts following the pointer.
  void OnBeginDrag(const PointerEvent& e) override;
  /// Moves the content with the pointer (stretching or stopping at the ends).
  void OnDrag(const PointerEvent& e) override;
  /// Lets the content coast and spring back.
  void OnEndDrag(const PointerEvent& e) override;
  /// Inertia and springing, on unscaled time.
  void OnUpdate() override;
  /// Stops any drag or movement.
  void OnDisable() override;

  // serialized fields
  Handle<RectTransform> _Content;
  Handle<RectTransform> _Viewport;  ///< empty: the scroll view's own rectangle
  bool _Horizontal = true;
  bool _Vertical = false;
  MovementType _MovementType = MovementType::Elastic;
  float _Elasticity = 0.1f;  ///< seconds to spring back, roughly
  bool _Inertia = true;
  float _DecelerationRate = 0.135f;  ///< fraction of the speed kept after one second

 private:
  struct Bounds {
    Rect view, content;  // y-up screen pixels
    bool ok = false;
  };
  Bounds Measure() const;
  Vec2 Offset(const Bounds& b, Vec2 contentMin) const;
  void MoveContentTo(const Bounds& b, Vec2 contentMin);

  Signal<Vec2> changed_;
  bool dragging_ = false;
  int64_t dragPointer_ = 0;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 prevContent_;
  Vec2 velocity_;
};

}  // namespace nw::ui
