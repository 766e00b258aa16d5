#pragma once
// Ends its object after a set time: an actor is killed through its state machine (so it plays its
// death), any other object is removed.
#include "framework/TimerBehaviour.h"

namespace nightwick {

/// A timer that ends its object after `_TimeToLive` seconds.
class TimeToLiveBehaviour : public TimerBehaviour {
 public:
  /// Lifetime in seconds (game time unless `_UseRealtime`).
  float _TimeToLive = 10;

  /// Takes over the timer (own handler, no start call, interval = lifetime) and starts it.
  void OnStart() override;

  /// Serialized fields: the timer's, then "_TimeToLive".
  static void DescribeFields(nw::FieldTable<TimeToLiveBehaviour>& t);

 protected:
  /// The timer's handler: onTimeout().
  void onTimer(TimerBehaviour& timer);
  /// An actor on the object dies (once; the component disables itself); otherwise the object goes.
  virtual void onTimeout();
};

}  // namespace nightwick
