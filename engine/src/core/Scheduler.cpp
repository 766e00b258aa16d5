/*
 * Runs callbacks later on behalf of components: after a delay, at the end of the frame, when a
 * condition holds, or repeatedly. TickFrame serves all but the end-of-frame kind, which
 * TickEndOfFrame runs later in the frame. Stopping marks a routine dead, and a sweep after a tick
 * removes it. Routines added during a tick wait in added_, so the list being walked is not
 * resized.
 */
#include "nw/core/Scheduler.h"

#include <algorithm>

#include "nw/core/ComponentRegistry.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/Time.h"

namespace nw {

inline bool Scheduler::Alive(const Routine& r) const {
  if (r.dead) return false;
  Component* c = r.owner.Get();
  // The epoch ties a routine to one activation of its owner; if it has changed, the routine is
  // dead even though the owner is active again.
  return c && c->ActivationEpoch() == r.epoch && c->IsActiveAndEnabled();
}

RoutineId Scheduler::Add(Routine r) {
  r.id = nextId_++;
  RoutineId id{r.id};
  // Lets TickEndOfFrame return at once when nothing is waiting for it.
  if (r.kind == Kind::EndOfFrame) endOfFrameDue_ = true;
  (ticking_ ? added_ : routines_).push_back(std::move(r));
  return id;
}

namespace {
bool CanOwn(Component& owner) {
  if (owner.IsActiveAndEnabled()) return true;
  Log::Warning("Routine not started: component '{0}' on '{1}' is not active", owner.Type().name,
               owner.Object().Name());
  return false;
}
}  // namespace

RoutineId Scheduler::After(Component& owner, float delay, bool realtime, std::function<void()> fn) {
  // A negative delay runs the callback on the spot, without looking at the owner, and returns an
  // empty id. Zero means the end of the frame.
  if (delay < 0) {
    if (fn) fn();
    return {};
  }
  if (!CanOwn(owner)) return {};
  Routine r{};
  r.owner = Handle<Component>(&owner);
  r.epoch = owner.ActivationEpoch();
  r.kind = delay == 0 ? Kind::EndOfFrame : Kind::Timed;
  r.realtime = realtime;
  r.due = (realtime ? time_.RealtimeSinceStartup() : time_.GameTime()) + delay;
  r.frameStarted = time_.FrameCount();
  r.fn = std::move(fn);
  return Add(std::move(r));
}

RoutineId Scheduler::When(Component& owner, std::function<bool()> condition, std::function<void()> fn) {
  if (!CanOwn(owner)) return {};
  Routine r{};
  r.owner = Handle<Component>(&owner);
  r.epoch = owner.ActivationEpoch();
  r.kind = Kind::Condition;
  r.frameStarted = time_.FrameCount();
  r.fn = std::move(fn);
  r.condition = std::move(condition);
  return Add(std::move(r));
}

// The callback returns true to go on and false to stop, and is kept in the condition field. It
// first runs after one interval; an interval of zero or less runs it once per TickFrame.
RoutineId Scheduler::Repeating(Component& owner, float interval, bool realtime, std::function<bool()> fn) {
  if (!CanOwn(owner)) return {};
  Routine r{};
  r.owner = Handle<Component>(&owner);
  r.epoch = owner.ActivationEpoch();
  r.kind = Kind::Repeating;
  r.realtime = realtime;
  r.interval = interval > 0 ? interval : 0;
  r.due = (realtime ? time_.RealtimeSinceStartup() : time_.GameTime()) + r.interval;
  r.frameStarted = time_.FrameCount();
  r.condition = std::move(fn);
  return Add(std::move(r));
}

// Marks without erasing, as a routine may call this while the list is being walked.
void Scheduler::Stop(RoutineId id) {
  if (!id) return;
  // Makes the next TickEndOfFrame walk the list and sweep the routine, even with no end-of-frame
  // work waiting.
  endOfFrameDue_ = true;
  for (auto* list : {&routines_, &added_})
    for (auto& r : *list)
      if (r.id == id.value) r.dead = true;
}

void Scheduler::StopAll(const Component& owner) {
  endOfFrameDue_ = true;
  for (auto* list : {&routines_, &added_})
    for (auto& r : *list)
      if (r.owner.Get() == &owner) r.dead = true;
}

void Scheduler::TickFrame() {
  ticking_ = true;
  // The list is swept only when this tick met a dead routine or ran game code (which may stop any):
  // otherwise nothing in it can have died.
  bool sweep = false;
  for (size_t i = 0; i < routines_.size(); ++i) {
    Routine& r = routines_[i];
    if (!Alive(r)) {
      r.dead = true;
      sweep = true;
      continue;
    }
    const double now = r.realtime ? time_.RealtimeSinceStartup() : time_.GameTime();
    switch (r.kind) {
      case Kind::EndOfFrame:
        break;
      case Kind::Timed:
        // The small margin keeps a routine from slipping a frame through rounding.
        if (now + 1e-9 >= r.due) {
          // Dead before the call, so PendingCount no longer counts it while its callback runs.
          r.dead = true;
          sweep = true;
          auto fn = std::move(r.fn);
          if (fn) fn();
        }
        break;
      case Kind::Condition:
        sweep = true;
        if (!r.condition || r.condition()) {
          Routine& again = routines_[i];  // the vector is not resized while ticking
          // The condition is game code and may have stopped this routine or deactivated its owner.
          if (!again.dead && Alive(again)) {
            again.dead = true;
            auto fn = std::move(again.fn);
            if (fn) fn();
          }
        }
        break;
      case Kind::Repeating:
        if (now + 1e-9 >= r.due) {
          sweep = true;
          // Counts on from the old due time, so late ticks do not add up. With an interval of 0.5
          // and due at 1.0, a tick at 1.1 sets 1.5. After a stall it catches up by one run per
          // tick.
          r.due += r.interval > 0 ? r.interval : 0;
          auto body = r.condition;  // copy: the body may stop its own routine
          if (!body || !body()) routines_[i].dead = true;
        }
        break;
    }
  }
  ticking_ = false;
  if (sweep) std::erase_if(routines_, [](const Routine& r) { return r.dead; });
  // Joined after the walk, so a timed routine added in this tick waits for the next TickFrame,
  // while an end-of-frame one still runs in this frame.
  for (auto& r : added_) routines_.push_back(std::move(r));
  added_.clear();
}

void Scheduler::TickEndOfFrame() {
  // Routines that died in the frame's tick were swept there.
  if (!endOfFrameDue_) return;
  // Cleared before the walk, so a callback that adds or stops a routine can raise it again for the
  // next frame.
  endOfFrameDue_ = false;
  ticking_ = true;
  bool sweep = false;  // as in TickFrame
  for (size_t i = 0; i < routines_.size(); ++i) {
    Routine& r = routines_[i];
    if (r.dead) {
      sweep = true;
      continue;
    }
    if (r.kind != Kind::EndOfFrame) continue;
    const bool alive = Alive(r);
    // An end-of-frame routine has this one chance; with its owner inactive it ends without
    // running.
    r.dead = true;
    sweep = true;
    if (!alive) continue;
    auto fn = std::move(r.fn);
    if (fn) fn();
  }
  ticking_ = false;
  if (sweep) std::erase_if(routines_, [](const Routine& r) { return r.dead; });
  for (auto& r : added_) routines_.push_back(std::move(r));
  added_.clear();
}

size_t Scheduler::PendingCount() const {
  size_t n = 0;
  for (auto& r : routines_) n += !r.dead;
  for (auto& r : added_) n += !r.dead;
  return n;
}

}  // namespace nw
