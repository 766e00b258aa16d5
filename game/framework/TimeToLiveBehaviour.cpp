#include "framework/TimeToLiveBehaviour.h"

#include "framework/Mortal.h"
#include "nw/core/World.h"

namespace nightwick {

void TimeToLiveBehaviour::DescribeFields(nw::FieldTable<TimeToLiveBehaviour>& t) {
  t.Field("_TimeToLive", &TimeToLiveBehaviour::_TimeToLive);
}

void TimeToLiveBehaviour::OnStart() {
  _TimerEvent = [this](TimerBehaviour& timer) { onTimer(timer); };
  _CallOnStart = false;
  _Interval = _TimeToLive;
  TimerBehaviour::OnStart();
}

void TimeToLiveBehaviour::onTimer(TimerBehaviour&) {
  onTimeout();
}

void TimeToLiveBehaviour::onTimeout() {
  if (Mortal* actor = Object().GetComponent<Mortal>()) {
    // Disabled first: the death may be long, and the timer must not kill the actor a second time.
    SetEnabled(false);
    actor->Dead();
    return;
  }
  GetWorld().Destroy(&Object());
}

}  // namespace nightwick
