#pragma once
// A handle to one running tween or sequence of the Tweens module. Handles are index + generation: once the
// tween finishes or is killed its slot is recycled and every old handle does nothing. A handle must not
// outlive the engine whose Tweens module made it.
#include <cstdint>
#include <functional>

#include "nw/core/SlotAllocator.h"
#include "nw/tween/Ease.h"

namespace nw {

class Tweens;
class Component;
class GameObject;

/// How a looping tween starts its next round.
enum class LoopType {
  Restart,  ///< jump back to the start values
  Yoyo,     ///< play backwards, then forwards again
};

/// Which clock drives a tween.
enum class TweenTime {
  Game,      ///< scaled game time: stands still at time scale 0
  Unscaled,  ///< real time, ignoring the time scale
};

/// The space in which a position tween moves.
enum class TweenSpace { World, Local };

/// A handle to a tween or sequence (see the top of this file).
class Tween {
 public:
  /// An empty handle; every call on it does nothing.
  Tween() = default;

  /// Still running or paused (not finished, not killed).
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// Stops the tween; with `complete` it first jumps to its end values and runs OnComplete (callbacks
  /// inside a sequence are skipped).
  void Kill(bool complete = false);
  /// Holds the tween where it is.
  Tween& Pause();
  /// Resumes a paused tween.
  Tween& Play();
  /// Plays a tween with one float end value (MoveX, MoveY, Fade, a float To) over from its start towards
  /// `to`, with the settings it has: the start value is read again on its next update and it updates
  /// after every other running tween, just as a new tween made in its place would, but it keeps its slot
  /// and this handle. Returns false and changes nothing when the tween is over, is another kind, belongs
  /// to a sequence, or tweens are being updated right now (from a tween's callback): make a new one then.
  bool Restart(float to);

  // ---- Settings (before the tween starts) ----
  /// The easing curve (kDefaultEase unless set).
  Tween& SetEase(Ease ease);
  /// Seconds to wait before the tween starts; start values are read when it starts.
  Tween& SetDelay(float seconds);
  /// Number of rounds (1 by default); -1 loops for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Game (scaled) or unscaled time; ignored for tweens inside a sequence, which follow the sequence.
  Tween& SetTime(TweenTime time);
  /// Shorthand for SetTime(unscaled ? Unscaled : Game).
  Tween& SetUnscaled(bool unscaled = true) {
    return SetTime(unscaled ? TweenTime::Unscaled : TweenTime::Game);
  }
  /// Ends the tween quietly once `object` is destroyed; KillTweensOf(object) then finds it too.
  Tween& SetTarget(GameObject* object);
  /// Ends the tween quietly once `component` is destroyed (for setter tweens that write into it).
  Tween& SetLink(Component* component);
  /// Called once when the tween finishes (or is killed with completion).
  Tween& OnComplete(std::function<void()> fn);
  /// Called after every update that moved the tween.
  Tween& OnUpdate(std::function<void()> fn);

  // ---- Sequences (no effect on a plain tween). A tween put into a sequence is driven by it. ----
  /// Adds `tween` at the current end of the sequence.
  Tween& Append(Tween tween);
  /// Adds `tween` at the start time of the last appended or inserted one, running alongside it.
  Tween& Join(Tween tween);
  /// Adds `tween` at `time` seconds from the sequence's start.
  Tween& Insert(float time, Tween tween);
  /// Adds a wait of `seconds` at the end.
  Tween& AppendInterval(float seconds);
  /// Adds a call at the current end.
  Tween& AppendCallback(std::function<void()> fn);
  /// Adds a call at `time` seconds from the sequence's start.
  Tween& InsertCallback(float time, std::function<void()> fn);

  /// Length of one round in seconds, without the delay.
  float Duration() const;
  /// Seconds played so far, delay included.
  float Elapsed() const;
  /// Rounds finished so far.
  int CompletedLoops() const;

  /// Same slot and generation (two empty handles compare equal).
  bool operator==(const Tween&) const = default;

 private:
  friend class Tweens;
  Tween(Tweens* owner, SlotId id) : owner_(owner), id_(id) {}
  Tweens* owner_ = nullptr;
  SlotId id_;
};

}  // namespace nw
