#pragma once
// Conversions between the engine's value types and Box2D's.
#include <numbers>

#include <box2d/box2d.h>

#include "nw/core/Math.h"

namespace nw {

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}
inline float ToRadians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.0f;
}
inline float ToDegrees(float radians) {
  return radians * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace nw
