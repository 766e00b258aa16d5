#pragma once
// The tween scheduler: moves, jumps, shakes, scale and colour fades, generic setters and sequences,
// advanced once per frame after the frame updates (the Engine's AfterUpdate hook). Tweens on game time
// stand still at time scale 0; unscaled ones keep going. Targets are held by handle: a tween whose target
// is destroyed ends quietly, without touching it and without OnComplete.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/Math.h"
#include "nw/core/SlotAllocator.h"
#include "nw/tween/Tween.h"

namespace nw {

class GameObject;
class SpriteRenderer;
class Tintable;
struct TweenData;

/// The tween scheduler module (see the top of this file).
class Tweens final : public Module {
 public:
  /// Shakes draw from `engine`'s random source.
  explicit Tweens(Engine& engine);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  /// The module installed in `engine`, or nullptr.
  static Tweens* Of(Engine& engine) { return engine.Get<Tweens>(); }

  /// Ticks with the frame's scaled and unscaled lengths.
  void AfterUpdate(Engine& engine) override;
  /// Advances every running tween by `gameSeconds` (game-time tweens) or `realSeconds` (unscaled ones).
  void Tick(float gameSeconds, float realSeconds);

  // ---- Transforms (world units, seconds) ----
  /// Moves `object` to `to` (x, y and z).
  Tween Move(GameObject& object, Vec3 to, float duration, TweenSpace space = TweenSpace::World);
  /// Moves only the x coordinate.
  Tween MoveX(GameObject& object, float x, float duration, TweenSpace space = TweenSpace::World);
  /// Moves only the y coordinate.
  Tween MoveY(GameObject& object, float y, float duration, TweenSpace space = TweenSpace::World);
  /// Moves to `to` in `hops` parabolic hops each `height` high (hops below 1 count as 1).
  Tween Jump(GameObject& object, Vec3 to, float height, int hops, float duration,
             TweenSpace space = TweenSpace::World);
  /// Shakes the local position randomly around its start and ends exactly on it. `strength` is the
  /// largest offset per axis, `vibrato` the direction changes per second, `randomness` (0..180 degrees)
  /// how far each new direction may stray from the opposite of the last; `snapping` rounds offsets to
  /// whole units; `fadeOut` shrinks the offsets towards the end. The ease is ignored.
  Tween ShakePosition(GameObject& object, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
  /// Tweens the local scale.
  Tween Scale(GameObject& object, Vec3 to, float duration);
  /// Tweens the local scale to (s, s, s).
  Tween Scale(GameObject& object, float to, float duration) {
    return Scale(object, Vec3{to, to, to}, duration);
  }

  // ---- Colour of sprites and UI graphics (anything Tintable) ----
  /// Tweens the whole colour of `target`, a component that is Tintable (a sprite renderer, a UI image or
  /// text). The tween's target object is the component's object.
  Tween Color(Tintable& target, nw::Color to, float duration);
  /// Tweens only the alpha (0..1) of `target`, keeping red, green and blue as they are then.
  Tween Fade(Tintable& target, float alpha, float duration);
  /// Tweens the colour of the first Tintable on `object`. Without one (a warning is logged) the tween ends
  /// quietly at its first update, without OnComplete, like a tween whose target is destroyed.
  Tween Color(GameObject& object, nw::Color to, float duration);
  /// Tweens the alpha (0..1) of the first Tintable on `object` (see Color above).
  Tween Fade(GameObject& object, float alpha, float duration);
  /// Tweens the renderer's whole colour.
  Tween Color(SpriteRenderer& renderer, nw::Color to, float duration);
  /// Tweens only the renderer's alpha (0..1), keeping red, green and blue as they are then.
  Tween Fade(SpriteRenderer& renderer, float alpha, float duration);

  // ---- Generic setters (link them to their owner with SetLink/SetTarget) ----
  /// Tweens a float read by `get` (once, at the start) and written through `set`.
  Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  /// Tweens a colour read by `get` (once, at the start) and written through `set`.
  Tween To(std::function<nw::Color()> get, std::function<void(nw::Color)> set, nw::Color to, float duration);

  // ---- Sequences and delays ----
  /// An empty sequence to fill with Append/Join/Insert/AppendInterval/AppendCallback; it starts on the next
  /// update, like every tween.
  Tween Sequence();
  /// Calls `fn` once after `seconds`.
  Tween DelayedCall(float seconds, std::function<void()> fn);

  // ---- Killing ----
  /// Kills every tween targeting `object` (see Tween::SetTarget); returns how many.
  int KillTweensOf(const GameObject& object, bool complete = false);
  /// Kills every tween; completions run only with `complete`.
  int KillAll(bool complete = false);
  /// Tweens running or paused, sequences counted once (their members not).
  size_t ActiveCount() const;
  /// Slots allocated so far (live and recycled), for checking that storage is reused.
  size_t PoolSize() const { return data_.size(); }

 private:
  friend class Tween;
  TweenData* Resolve(const Tween& t) const;
  TweenData* Resolve(SlotId id) const;
  Tween Create(int kind, GameObject* object);
  Tween CreateTint(int kind, GameObject& object, Tintable* target, const char* what);
  Tween HandleOf(const TweenData& d) const;
  void Retire(TweenData& d);
  void Recycle();
  void KillTween(TweenData& d, bool complete);
  bool Restart(TweenData& d, float to);
  void AddToSequence(TweenData& seq, Tween child, float at, bool join);
  void Goto(TweenData& d, double time, bool runCallbacks);
  void GotoLeaf(TweenData& d, double time);
  void GotoSequence(TweenData& d, double time, bool runCallbacks);
  void SequencePosition(TweenData& d, float position, bool runCallbacks);
  void RewindSequence(TweenData& d);
  void Capture(TweenData& d);
  void Apply(TweenData& d, float linear);
  double FullDuration(const TweenData& d) const;

  Engine& engine_;
  SlotAllocator slots_;
  std::vector<std::unique_ptr<TweenData>> data_;  // by slot index
  std::vector<uint32_t> retired_;  // freed at the end of the next tick, never while callbacks run
  std::vector<uint32_t> running_;  // top-level tweens, in creation order
  int ticking_ = 0;
};

}  // namespace nw
