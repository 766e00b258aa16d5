#pragma once
// An animation clip: a length, looping or not, and keyframe tracks, each addressed by a child path
// ("" = the animator's own object) and a property. Sprite frames and the active flag step; positions,
// scales, colours and alphas are interpolated linearly between keys.
#include <cstdint>
#include <string>
#include <vector>

#include "nw/core/Content.h"
#include "nw/core/Math.h"

namespace nw {

/// What a track animates.
enum class ClipProperty {
  Sprite,    ///< SpriteRenderer sprite, by name (step)
  Position,  ///< local position (linear)
  Scale,     ///< local scale (linear)
  Color,     ///< colour of the object's first Tintable: a SpriteRenderer or UI graphic (linear)
  Alpha,     ///< alpha only of the object's first Tintable (linear)
  Active,    ///< the object's active flag (step)
};

/// One keyframe track. Only the value list of the track's property is filled; `times` are seconds from the
/// clip's start, ascending.
struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::Sprite;
  std::vector<float> times;
  std::vector<std::string> sprites;
  std::vector<Vec3> vectors;
  bool hasZ = true;  ///< false when the keys gave only x and y: z is left as it is
  std::vector<Color> colors;
  std::vector<float> values;  ///< alphas, or 0/1 for the active flag

  /// Index of the key in effect at `time` (the last key at or before it; 0 before the first).
  size_t KeyAt(float time) const;
  /// The same key, looked for first at `near` and the key after it.
  size_t KeyAt(float time, size_t near) const;
};

/// A parsed clip, shared read-only.
struct AnimationClip {
  std::string name;
  /// Seconds; a clip without keys after 0 still lasts this long.
  float length = 1;
  bool loop = true;
  std::vector<ClipTrack> tracks;
};

/// Parses a clip (see docs/animator-format.md). Returns false with a message naming the problem.
bool ParseAnimationClip(const Json& json, const std::string& name, AnimationClip& out, std::string& error);

}  // namespace nw
