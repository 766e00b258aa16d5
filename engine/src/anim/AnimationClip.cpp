/*
 * Turns a clip's JSON into tracks of timed keys and finds the key that holds at a given time.
 * ParseAnimationClip accepts a "frames" shorthand, a "tracks" list or both, and sends each through
 * ParseFrames or ParseTrack. These share a running `end`, the latest moment reached so far, which
 * becomes the clip's length when none is given. Each key adds one time and one value, so an index
 * from KeyAt fits both lists. Failures return false with a message that gains context on its way
 * out.
 */
#include "nw/anim/AnimationClip.h"

#include <algorithm>

#include "nw/core/Fields.h"

namespace nw {

size_t ClipTrack::KeyAt(float time) const {
  // Last key at or before `time`.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  // A time before the first key gives key 0. Of keys sharing a time the last wins: with times 0,
  // 0.5, 0.5, 1, time 0.5 gives index 2.
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

size_t ClipTrack::KeyAt(float time, size_t near) const {
  const size_t n = times.size();
  // Tries `near` and the key after it before the binary search. The strict upper bound skips the
  // earlier of two equal keys, so both overloads agree.
  for (size_t k = near; k < n && k <= near + 1; ++k)
    if ((k == 0 || times[k] <= time) && (k + 1 == n || time < times[k + 1])) return k;
  return KeyAt(time);
}

namespace {

bool ParseProperty(const std::string& s, ClipProperty& out) {
  static const std::pair<const char*, ClipProperty> kNames[] = {
      {"sprite", ClipProperty::Sprite}, {"position", ClipProperty::Position},
      {"scale", ClipProperty::Scale},   {"color", ClipProperty::Color},
      {"alpha", ClipProperty::Alpha},   {"active", ClipProperty::Active},
  };
  for (const auto& [name, p] : kNames)
    if (s == name) {
      out = p;
      return true;
    }
  return false;
}

// Reads one key value of the track's property; throws FieldError with what was expected.
void ReadValue(ClipTrack& track, const Json& v) {
  LoadContext ctx;
  switch (track.property) {
    case ClipProperty::Sprite:
      if (!v.is_string()) throw FieldError("expected a sprite name");
      track.sprites.push_back(v.get<std::string>());
      break;
    case ClipProperty::Position:
    case ClipProperty::Scale: {
      Vec3 p;
      FieldCodec<Vec3>::Read(p, v, ctx);
      // A single two-number key clears the flag for the whole track; Animator then keeps the
      // object's own z.
      if (v.size() == 2) track.hasZ = false;
      track.vectors.push_back(p);
      break;
    }
    case ClipProperty::Color: {
      Color c;
      FieldCodec<Color>::Read(c, v, ctx);
      track.colors.push_back(c);
      break;
    }
    case ClipProperty::Alpha:
      if (!v.is_number()) throw FieldError("expected an alpha number");
      track.values.push_back(v.get<float>());
      break;
    case ClipProperty::Active:
      if (!v.is_boolean()) throw FieldError("expected true or false");
      // Stored as a number in the list alpha also uses; Animator reads nonzero as active.
      track.values.push_back(v.get<bool>() ? 1.0f : 0.0f);
      break;
  }
}

bool ParseFrames(const Json& j, ClipTrack& track, float& end, std::string& error) {
  const Json& frames = j["frames"];
  if (!frames.is_array() || frames.empty()) {
    error = "\"frames\" must be a non-empty list of sprite names";
    return false;
  }
  const float fps = j.value("fps", 12.0f);
  if (!(fps > 0)) {
    error = "\"fps\" must be above 0";
    return false;
  }
  const float start = j.value("start", 0.0f);
  track.property = ClipProperty::Sprite;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i].is_string()) {
      error = "frame " + std::to_string(i) + " is not a sprite name";
      return false;
    }
    track.times.push_back(start + static_cast<float>(i) / fps);
    track.sprites.push_back(frames[i].get<std::string>());
  }
  // The last frame also gets its full share: 4 frames at 8 fps from 0 start at 0, 0.125, 0.25 and
  // 0.375, and end at 0.5.
  end = std::max(end, start + static_cast<float>(frames.size()) / fps);
  return true;
}

bool ParseTrack(const Json& j, ClipTrack& track, float& end, std::string& error) {
  if (!j.is_object()) {
    error = "a track must be an object";
    return false;
  }
  track.path = j.value("path", std::string());
  // With "frames" present, "property" and "keys" are not read.
  if (j.contains("frames")) return ParseFrames(j, track, end, error);
  const std::string property = j.value("property", std::string());
  if (!ParseProperty(property, track.property)) {
    error = "unknown track property '" + property + "' (sprite, position, scale, color, alpha, active)";
    return false;
  }
  const Json& keys = j.contains("keys") ? j["keys"] : Json();
  if (!keys.is_array() || keys.empty()) {
    error = "track '" + property + "' needs \"keys\": [[time, value], ...]";
    return false;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const Json& k = keys[i];
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
      error = "key " + std::to_string(i) + " of track '" + property + "' must be [time, value]";
      return false;
    }
    const float t = k[0].get<float>();
    // KeyAt's binary search needs sorted times. Equal times pass and make an instant jump.
    if (!track.times.empty() && t < track.times.back()) {
      error = "keys of track '" + property + "' must be in time order";
      return false;
    }
    try {
      ReadValue(track, k[1]);
    } catch (const FieldError& e) {
      error = "key " + std::to_string(i) + " of track '" + property + "': " + e.what();
      return false;
    }
    track.times.push_back(t);
    // Unlike frames, the last key adds no time after itself.
    end = std::max(end, t);
  }
  return true;
}

}  // namespace

bool ParseAnimationClip(const Json& json, const std::string& name, AnimationClip& out, std::string& error) {
  // Clears whatever a reused `out` held; after a failure it may keep the tracks parsed so far.
  out = AnimationClip{};
  out.name = name;
  if (!json.is_object()) {
    error = "clip '" + name + "' must be an object";
    return false;
  }
  float end = 0;
  if (json.contains("frames")) {
    ClipTrack track;
    track.path = json.value("path", std::string());
    if (!ParseFrames(json, track, end, error)) {
      error = "clip '" + name + "': " + error;
      return false;
    }
    out.tracks.push_back(std::move(track));
  }
  if (json.contains("tracks")) {
    const Json& tracks = json["tracks"];
    if (!tracks.is_array()) {
      error = "clip '" + name + "': \"tracks\" must be a list";
      return false;
    }
    for (const Json& t : tracks) {
      ClipTrack track;
      if (!ParseTrack(t, track, end, error)) {
        error = "clip '" + name + "': " + error;
        return false;
      }
      out.tracks.push_back(std::move(track));
    }
  }
  out.loop = json.value("loop", true);
  if (json.contains("length")) {
    if (!json["length"].is_number() || !(json["length"].get<float>() > 0)) {
      error = "clip '" + name + "': \"length\" must be a number above 0";
      return false;
    }
    out.length = json["length"].get<float>();
  } else {
    // Keys only at time 0 leave `end` at 0, so 1 stands in and the length stays positive.
    out.length = end > 0 ? end : 1.0f;
  }
  return true;
}

}  // namespace nw
