#include "nw/core/Time.h"

#include <cmath>

namespace nw {

int Time::BeginFrame(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  if (begun_) ++frameCount_;
  begun_ = true;
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  deltaTime_ = static_cast<float>(realSeconds * timeScale_);
  realTime_ += realSeconds;
  gameTime_ += deltaTime_;
  accumulator_ += deltaTime_;
  // A tiny epsilon keeps 0.02 s worth of 1/60 frames from losing a step to rounding.
  int steps = static_cast<int>(std::floor((accumulator_ + 1e-9) / fixedDeltaTime_));
  if (steps > maxStepsPerFrame_) {
    steps = maxStepsPerFrame_;
    accumulator_ = 0;  // drop the backlog instead of spiralling
  } else {
    accumulator_ -= steps * static_cast<double>(fixedDeltaTime_);
    if (accumulator_ < 0) accumulator_ = 0;
  }
  return steps;
}

}  // namespace nw
