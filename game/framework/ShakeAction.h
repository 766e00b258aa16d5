#pragma once
// Shakes its object's local position randomly for a while, then brings it back in a straight line,
// a number of times. Runs on game time, so it stands still while the game is paused.
#include "nw/core/Component.h"
#include "nw/core/Math.h"
#include "nw/core/Random.h"

namespace nw {
class GameObject;
}

namespace nightwick {

/// A random shake of the local position followed by a straight return; see the file comment.
class ShakeAction : public nw::Component {
 public:
  /// Starts shaking with strength per axis (local units per second), a shaking phase of `actionTime`
  /// seconds and a return phase of `recoverTime` seconds, `repeat` times (at least once); with
  /// `destroyOnDone` the component removes itself after the last repetition.
  void Play(float xDelta, float yDelta, float zDelta, float actionTime, float recoverTime, int repeat = 1,
            bool destroyOnDone = true);
  /// Stops where the object is, without bringing it back.
  void Stop();
  /// Ends the current repetition: the object goes exactly back where it started; removes the component
  /// when `destroyAction`.
  void StopShake(bool destroyAction);
  /// Adds a ShakeAction to `target`, starts it and returns it (nullptr for a null target).
  static ShakeAction* ShakeObject(nw::GameObject* target, float xDelta, float yDelta, float zDelta,
                                  float actionTime, float recoverTime, int repeat = 1,
                                  bool destroyOnDone = true);

  /// Whether a shake is running.
  bool IsShaking() const { return _isBegin; }
  /// Repetitions left, the current one included.
  int RepeatsLeft() const { return _repeat; }

  /// Advances by the frame's game-time length.
  void OnUpdate() override;

 private:
  void begin();
  void shakeStep(float t);
  void recoverStep(float t);

  nw::Vec3 _deltaSize{};
  float _actionTime = 0;
  float _recoverTime = 0;
  nw::Vec3 _currentDelta{};
  float _playTime = 0;
  nw::Vec3 _recoverSpeed{};
  bool _recoverStarted = false;
  /// The jitter's draws: they come at frames, and the run's own random source must see the same draws
  /// however the frames fell (a replay re-simulates the run from its draws).
  nw::Random _jitter;
  bool _isBegin = true;
  int _repeat = 1;
  bool _destroyOnDone = true;
};

}  // namespace nightwick
