#pragma once
// Storage of one tween slot. Slots are recycled: Reset keeps the capacity of the vectors.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/GameObject.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"
#include "nw/core/SlotAllocator.h"
#include "nw/render/Tintable.h"
#include "nw/tween/Tween.h"

namespace nw {

enum class TweenKind : int {
  Position,
  PositionAxis,
  Jump,
  Shake,
  Scale,
  TintColor,
  TintAlpha,
  FloatSetter,
  ColorSetter,
  Sequence,
};

/// One entry of a sequence: a member tween or a call, at a time from the sequence's start.
struct SequenceItem {
  float at = 0;
  SlotId member;                   // set for member tweens
  std::function<void()> callback;  // set for calls
  bool fired = false;              // calls: already made in this round
};

struct TweenData {
  SlotId id;
  bool alive = false;  // running; false from the moment it ends until its slot is freed
  bool paused = false;
  bool owned = false;      // a member of a sequence, driven by it
  bool started = false;    // start values captured
  bool completed = false;  // reached its end in the current round of its parent
  TweenKind kind = TweenKind::Position;
  uint32_t parent = UINT32_MAX;  // slot index of the enclosing sequence

  Handle<GameObject> object;
  bool hasObject = false;
  Handle<Component> tint;      // colour tweens: the Tintable component
  Tintable* tinted = nullptr;  // that component as a Tintable; used only while `tint` is live
  Handle<Component> link;
  bool hasLink = false;

  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  TweenTime time = TweenTime::Game;
  double elapsed = 0;
  int completedLoops = 0;

  TweenSpace space = TweenSpace::World;
  int axis = 0;
  Vec3 from, to;
  Color colorFrom, colorTo;
  float floatFrom = 0, floatTo = 0;
  float height = 0;
  int hops = 1;
  Vec3 strength;
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
  std::vector<Vec3> points;  // shake offsets, the last one zero

  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  std::vector<SequenceItem> items;
  float lastAt = 0;
  int pass = -1;       // sequences: round being played
  float position = 0;  // sequences: position inside the round, seconds

  void Reset() {
    auto keptItems = std::move(items);
    auto keptPoints = std::move(points);
    keptItems.clear();
    keptPoints.clear();
    // Made afresh in place: a slot is recycled about once a frame (the camera's follow), and
    // assigning a whole fresh TweenData moved every one of its functions through a temporary.
    std::destroy_at(this);
    std::construct_at(this);
    items = std::move(keptItems);
    points = std::move(keptPoints);
  }
};

}  // namespace nw
