#pragma once
// Timed routines owned by components. A routine dies with its owner: once the owner stops being active
// and enabled (or is destroyed), its routines never call back.
#include <cstdint>
#include <functional>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Handle.h"

namespace nw {

class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}

  RoutineId After(Component& owner, float delay, bool realtime, std::function<void()> fn);
  RoutineId When(Component& owner, std::function<bool()> condition, std::function<void()> fn);
  RoutineId Repeating(Component& owner, float interval, bool realtime, std::function<bool()> fn);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);

  /// Runs timed and conditional routines; called once per frame after the frame updates.
  void TickFrame();
  /// Runs routines waiting for the end of this frame; called after rendering.
  void TickEndOfFrame();
  /// Routines still waiting.
  size_t PendingCount() const;

 private:
  enum class Kind { EndOfFrame, Timed, Condition, Repeating };
  struct Routine {
    uint64_t id;
    Handle<Component> owner;
    uint32_t epoch;
    Kind kind;
    bool realtime;
    double due;      // game or real time at which it fires (Timed, Repeating)
    float interval;  // Repeating
    uint64_t frameStarted;
    std::function<void()> fn;
    std::function<bool()> condition;  // Condition; Repeating's body
    bool dead = false;
  };
  bool Alive(const Routine& r) const;
  RoutineId Add(Routine r);
  const Time& time_;
  std::vector<Routine> routines_;
  std::vector<Routine> added_;  // started while ticking; merged after the tick
  bool ticking_ = false;
  // An end-of-frame routine was started or a routine stopped since the last end-of-frame tick: without
  // either, that tick has nothing to run or sweep.
  bool endOfFrameDue_ = false;
  uint64_t nextId_ = 1;
};

}  // namespace nw
