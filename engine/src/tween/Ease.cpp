/*
 * Turns a tween's linear progress into eased progress and lists the curve names for lookup by
 * text. Evaluate settles both ends itself, then hands anything in between to the matching tweeny
 * curve through Run. Nothing here holds state, so calls may come in any order.
 */
#include "nw/tween/Ease.h"

#include <array>
#include <cmath>

#include <tweeny/easing.h>

namespace nw {

namespace {

// A template because each tweeny curve is a distinct type with its own run.
template <class Curve>
float Run(const Curve& curve, float t) {
  // Running from 0 to 1 in floats makes the result a fraction the caller can use as a Lerp weight.
  return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The endpoints are pinned so a finished tween lands exactly on its target whatever the curve's
  // floating-point wobble at 1.
  if (!(t > 0)) return 0;
  // Past this line t lies strictly between 0 and 1; a NaN has already left as 0 above.
  if (t >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return Run(E::quadraticIn, t);
    case Ease::OutQuad:
      return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, t);
    case Ease::InCubic:
      return Run(E::cubicIn, t);
    case Ease::OutCubic:
      return Run(E::cubicOut, t);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, t);
    case Ease::InSine:
      return Run(E::sinusoidalIn, t);
    case Ease::OutSine:
      return Run(E::sinusoidalOut, t);
    case Ease::InOutSine:
      return Run(E::sinusoidalInOut, t);
    case Ease::InBack:
      return Run(E::backIn, t);
    case Ease::OutBack:
      return Run(E::backOut, t);
    case Ease::InOutBack:
      return Run(E::backInOut, t);
    case Ease::InElastic:
      return Run(E::elasticIn, t);
    case Ease::OutElastic:
      return Run(E::elasticOut, t);
    case Ease::InOutElastic:
      return Run(E::elasticInOut, t);
    case Ease::InBounce:
      return Run(E::bounceIn, t);
    case Ease::OutBounce:
      return Run(E::bounceOut, t);
    case Ease::InOutBounce:
      return Run(E::bounceInOut, t);
  }
  // Reached by a value that matches no enumerator, which then behaves as Linear.
  return t;
}

std::span<const EnumEntry<Ease>> EnumEntries(Ease) {
  // Static, so the returned span stays valid after the call. A new curve needs an entry here, a
  // larger array size and a case in Evaluate.
  static constexpr std::array<EnumEntry<Ease>, 19> kEntries{{
      {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},
      {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
      {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic},   {"InSine", Ease::InSine},
      {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
      {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
      {"InOutBounce", Ease::InOutBounce},
  }};
  return kEntries;
}

}  // namespace nw
