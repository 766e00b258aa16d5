#include "nw/core/Time.h"

#include <algorithm>
#include <cmath>

namespace nw {

void Time::SetTimeScale(float s) {
  if (!std::isfinite(s)) return;  // one bad value would stop or poison game time for good
  timeScale_ = s < 0 ? 0 : s;
}

int Time::BeginFrame(double realSeconds) {
  // A clock that jumped back or produced garbage gives an empty frame rather than poisoned totals.
  if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) realSeconds = 0;
  if (begun_) ++frameCount_;
  begun_ = true;
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  deltaTime_ = static_cast<float>(realSeconds * timeScale_);
  realTime_ += realSeconds;
  accumulator_ += deltaTime_;
  // A tiny epsilon keeps 0.02 s worth of 1/60 frames from losing a step to rounding.
  // Compared in double: a stall of years would overflow an int. The steps owed are never negative, so
  // below the cap their whole number is the truncation.
  const double due = (accumulator_ + 1e-9) / fixedDeltaTime_;
  int steps = due >= maxStepsPerFrame_ + 1.0 ? maxStepsPerFrame_ + 1 : static_cast<int>(due);
  if (steps > maxStepsPerFrame_) {
    steps = maxStepsPerFrame_;
    accumulator_ = 0;  // drop the backlog instead of spiralling
  } else {
    accumulator_ -= steps * static_cast<double>(fixedDeltaTime_);
    if (accumulator_ < 0) accumulator_ = 0;
  }
  if (planner_) {
    const int planned = std::max(0, std::min(planner_(steps), maxStepsPerFrame_));
    accumulator_ = std::max(0.0, accumulator_ + (steps - planned) * static_cast<double>(fixedDeltaTime_));
    steps = planned;
  }
  if (stepLocked_) deltaTime_ = static_cast<float>(steps * static_cast<double>(fixedDeltaTime_));
  gameTime_ += deltaTime_;
  return steps;
}

}  // namespace nw
