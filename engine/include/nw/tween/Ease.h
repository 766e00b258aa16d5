#pragma once
// Easing curves for tweens: a progress of 0..1 in, an eased progress out (0 at 0, 1 at 1).
#include <span>

#include "nw/core/Fields.h"

namespace nw {

/// The curve a tween follows between its start and end values.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease every new tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for a linear progress `t` (clamped to 0..1); exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

/// Names of the eases for content files ("OutQuad", ...).
std::span<const EnumEntry<Ease>> EnumEntries(Ease);

}  // namespace nw
