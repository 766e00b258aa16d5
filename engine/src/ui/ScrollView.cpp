/*
 * Moves a content rect behind a viewport by dragging, inertia and an elastic pull back. Measure
 * takes both rects in y-up screen pixels, Offset tells how far a content position lies outside its
 * range, and MoveContentTo writes the new place and emits the change. During a drag OnDrag places
 * the content while OnUpdate only estimates its velocity; afterwards OnUpdate carries the content
 * on with it.
 */
#include "nw/ui/ScrollView.h"

#include <array>
#include <cmath>

#include "nw/core/GameObject.h"
#include "nw/core/Time.h"

namespace nw::ui {

namespace {
constexpr std::array<EnumEntry<MovementType>, 3> kMovementTypes{{{"Unrestricted", MovementType::Unrestricted},
                                                                 {"Elastic", MovementType::Elastic},
                                                                 {"Clamped", MovementType::Clamped}}};

float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far an elastic view follows a pull of `over` pixels past its end: less and less the further it goes.
float Rubber(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // Stays below viewSize: in a view of 100, a pull of 100 moves about 35 and one of 200 about 52.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped approach of `target`, the usual smooth-damp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the smoothing time is zero.
  smoothTime = std::fmax(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Passing the target or coming within half a pixel ends the motion; otherwise it would creep
  // closer without arriving.
  if ((target - current > 0) == (out > target) || std::fabs(out - target) < 0.5f) {
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

std::span<const EnumEntry<MovementType>> EnumEntries(MovementType) {
  return kMovementTypes;
}

void ScrollView::DescribeFields(FieldTable<ScrollView>& t) {
  t.Field("_Content", &ScrollView::_Content)
      .Field("_Viewport", &ScrollView::_Viewport)
      .Field("_Horizontal", &ScrollView::_Horizontal)
      .Field("_Vertical", &ScrollView::_Vertical)
      .Field("_MovementType", &ScrollView::_MovementType)
      .Field("_Elasticity", &ScrollView::_Elasticity)
      .Field("_Inertia", &ScrollView::_Inertia)
      .Field("_DecelerationRate", &ScrollView::_DecelerationRate);
}

ScrollView::Bounds ScrollView::Measure() const {
  Bounds b;
  const RectTransform* content = _Content.Get();
  if (!content) return b;
  // Without a viewport the scroll view's own rect is the window.
  const GameObject& viewObject = _Viewport ? _Viewport->Object() : Object();
  const auto view = RectTransform::FrameOf(viewObject);
  const auto frame = content->Frame();
  if (!view || !frame) return b;
  b.view = view->UpRect();
  b.content = frame->UpRect();
  // Set only once both frames exist; callers must check it before using the rects.
  b.ok = true;
  return b;
}

Vec2 ScrollView::Offset(const Bounds& b, Vec2 contentMin) const {
  Vec2 out;
  if (_MovementType == MovementType::Unrestricted) return out;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !_Horizontal : !_Vertical) continue;
    const float vmin = axis == 0 ? b.view.x : b.view.y, v = axis == 0 ? b.view.w : b.view.h;
    const float c = axis == 0 ? b.content.w : b.content.h;
    // Bounds for the content's lower edge. A view from 0 to 100 allows -200 to 0 for content of
    // 300, and 0 to 40 for content of 60, which may sit anywhere inside.
    const float lo = std::fmin(vmin, vmin + v - c), hi = std::fmax(vmin, vmin + v - c);
    const float p = AxisOf(contentMin, axis);
    Axis(out, axis) = p < lo ? p - lo : (p > hi ? p - hi : 0);
  }
  return out;
}

void ScrollView::MoveContentTo(const Bounds& b, Vec2 contentMin) {
  RectTransform* content = _Content.Get();
  if (!content) return;
  const Vec2 delta{contentMin.x - b.content.x, contentMin.y - b.content.y};
  // A view at rest returns here, so listeners hear only of real moves.
  if (delta.x == 0 && delta.y == 0) return;
  // The delta is in pixels but the anchored position is in the parent's units: at scale 2, 10
  // pixels are 5 units.
  Vec2 parentScale{1, 1};
  if (const GameObject* parent = content->Object().Parent())
    if (const auto pf = RectTransform::FrameOf(*parent)) parentScale = pf->scale;
  const Vec2 pos = content->AnchoredPosition();
  content->SetAnchoredPosition({pos.x + (parentScale.x != 0 ? delta.x / parentScale.x : 0),
                                pos.y + (parentScale.y != 0 ? delta.y / parentScale.y : 0)});
  // Measured afresh, since `b` still describes the place before the move.
  changed_.Emit(NormalizedPosition());
}

Vec2 ScrollView::NormalizedPosition() const {
  const Bounds b = Measure();
  if (!b.ok) return {};
  Vec2 n;
  const float hiddenX = b.content.w - b.view.w, hiddenY = b.content.h - b.view.h;
  // The hidden part left of the view over all that is hidden: content of 300 starting 50 before a
  // view of 100 gives 50 / 200 = 0.25.
  if (hiddenX > 0) n.x = Clamp01((b.view.x - b.content.x) / hiddenX);
  if (hiddenY > 0) n.y = Clamp01((b.view.y - b.content.y) / hiddenY);
  return n;
}

void ScrollView::SetNormalizedPosition(float horizontal) {
  SetNormalizedPosition(Vec2{horizontal, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float vertical) {
  SetNormalizedPosition(Vec2{NormalizedPosition().x, vertical});
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  const Bounds b = Measure();
  if (!b.ok) return;
  Vec2 target{b.content.x, b.content.y};
  const float hiddenX = b.content.w - b.view.w, hiddenY = b.content.h - b.view.h;
  // The reverse of NormalizedPosition; an axis with nothing hidden keeps its place.
  if (hiddenX > 0) target.x = b.view.x - Clamp01(position.x) * hiddenX;
  if (hiddenY > 0) target.y = b.view.y - Clamp01(position.y) * hiddenY;
  // Otherwise leftover inertia would carry the content away from the requested position.
  velocity_ = {};
  MoveContentTo(b, target);
  // Keeps a drag in progress from taking this jump for finger speed.
  prevContent_ = target;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (dragging_) return;  // one finger drives the view
  const Bounds b = Measure();
  if (!b.ok) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  pointerStart_ = e.pressPosition;  // the view follows the finger from where it went down
  contentStart_ = {b.content.x, b.content.y};
  prevContent_ = contentStart_;
  velocity_ = {};
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || e.pointerId != dragPointer_) return;
  const Bounds b = Measure();
  if (!b.ok) return;
  // Pointer positions are y down; layout is y up.
  const Vec2 moved{e.position.x - pointerStart_.x, pointerStart_.y - e.position.y};
  // Starts from the drag's origin each time, so the elastic resistance is applied to the whole
  // pull and does not build up from event to event.
  Vec2 target = contentStart_;
  if (_Horizontal) target.x += moved.x;
  if (_Vertical) target.y += moved.y;
  const Vec2 over = Offset(b, target);
  for (int axis = 0; axis < 2; ++axis) {
    const float o = AxisOf(over, axis);
    if (o == 0) continue;
    // Clamped removes the whole excess; Elastic leaves the part that Rubber grants.
    if (_MovementType == MovementType::Clamped)
      Axis(target, axis) -= o;
    else if (_MovementType == MovementType::Elastic)
      Axis(target, axis) -= o - Rubber(o, axis == 0 ? b.view.w : b.view.h);
  }
  MoveContentTo(b, target);
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
  // The velocity stays, for OnUpdate to go on with.
  if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollView::OnUpdate() {
  // Real time: the shop and other menus scroll while the game is frozen.
  const float dt = GetTime().UnscaledDeltaTime();
  // The drag branch divides by dt.
  if (dt <= 0) return;
  const Bounds b = Measure();
  if (!b.ok) return;
  Vec2 pos{b.content.x, b.content.y};
  if (dragging_) {
    const Vec2 v = (pos - prevContent_) / dt;
    // Blends samples to even out jitter: a 0.02 s frame counts for a fifth, one of 0.1 s or more
    // replaces the estimate. A finger held still lets the velocity fade, so letting go then does
    // not fling.
    const float k = std::fmin(1.0f, dt * 10);
    velocity_ = velocity_ + (v - velocity_) * k;
    prevContent_ = pos;
    return;
  }
  const Vec2 over = Offset(b, pos);
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !_Horizontal : !_Vertical) {
      Axis(velocity_, axis) = 0;
      continue;
    }
    float& p = Axis(pos, axis);
    float& v = Axis(velocity_, axis);
    const float o = AxisOf(over, axis);
    if (_MovementType == MovementType::Elastic && o != 0) {
      // The target p - o is the nearest allowed position. The fling's velocity feeds into the
      // damping, so content passing its end slows and returns without a jerk.
      p = SmoothDamp(p, p - o, v, _Elasticity, dt);
    } else if (_Inertia) {
      // The power of dt makes the decay independent of frame rate: a rate of 0.1 leaves a tenth of
      // the speed after one second.
      v *= std::pow(_DecelerationRate, dt);
      // Below one pixel per second the view comes to rest instead of decaying on.
      if (std::fabs(v) < 1) v = 0;
      p += v * dt;
    } else {
      v = 0;
    }
  }
  if (_MovementType == MovementType::Clamped) {
    // Measured again because inertia may have pushed pos past an end since `over` was taken.
    const Vec2 o = Offset(b, pos);
    for (int axis = 0; axis < 2; ++axis)
      if (AxisOf(o, axis) != 0) {
        Axis(pos, axis) -= AxisOf(o, axis);
        Axis(velocity_, axis) = 0;
      }
  }
  MoveContentTo(b, pos);
  prevContent_ = pos;
}

}  // namespace nw::ui
