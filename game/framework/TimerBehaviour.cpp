#include "framework/TimerBehaviour.h"

namespace nightwick {

void TimerBehaviour::DescribeFields(nw::FieldTable<TimerBehaviour>& t) {
  t.Field("_Interval", &TimerBehaviour::_Interval)
      .Field("_UseRealtime", &TimerBehaviour::_UseRealtime)
      .Field("_CallOnStart", &TimerBehaviour::_CallOnStart);
}

void TimerBehaviour::OnStart() {
  if (_CallOnStart) fireTimerEvent();
  timer();
}

void TimerBehaviour::timer() {
  if (!IsActiveAndEnabled()) return;  // the start call may have disabled or removed the timer
  const float interval = _Interval;
  RunRepeating(interval, _UseRealtime, [this, interval] {
    _liveTime += interval;
    fireTimerEvent();
    return IsActiveAndEnabled();
  });
}

void TimerBehaviour::fireTimerEvent() {
  // A copy, so a handler that replaces the handler does not destroy the one running.
  if (auto handler = _TimerEvent) handler(*this);
}

}  // namespace nightwick
