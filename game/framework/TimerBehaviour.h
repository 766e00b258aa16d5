#pragma once
// Calls a handler at a fixed interval for as long as its component stays active and enabled.
#include <functional>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nightwick {

/// A repeating timer: optionally fires at start, then every `_Interval` seconds.
class TimerBehaviour : public nw::Component {
 public:
  /// Seconds between calls.
  float _Interval = 1;
  /// Count real time instead of game time.
  bool _UseRealtime = false;
  /// Call the handler once right at start.
  bool _CallOnStart = false;
  /// The handler; receives the timer. Set in code.
  std::function<void(TimerBehaviour&)> _TimerEvent;

  /// Sum of the intervals elapsed so far, in seconds.
  float LiveTime() const { return _liveTime; }
  /// Overrides the elapsed sum, in seconds.
  void SetLiveTime(float seconds) { _liveTime = seconds; }

  /// First frame: the optional start call, then the timer routine.
  void OnStart() override;

  /// Serialized fields: "_Interval", "_UseRealtime", "_CallOnStart".
  static void DescribeFields(nw::FieldTable<TimerBehaviour>& t);

 protected:
  /// Starts the routine that waits an interval, adds it to LiveTime and fires, over and over. It ends
  /// when the component is disabled or destroyed.
  virtual void timer();
  /// Calls the handler with this timer, if one is set.
  void fireTimerEvent();

  float _liveTime = 0;
};

}  // namespace nightwick
