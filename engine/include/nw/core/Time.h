#pragma once
// Frame time, the fixed physics step and the time scale.
#include <cstdint>
#include <functional>

namespace nw {

class Time {
 public:
  /// Scaled length of the current frame in seconds; the fixed step inside physics steps.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Length of the current frame in real seconds, ignoring the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// The physics step, in seconds (0.02 by default).
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
  /// Multiplies game time; 0 stops physics steps, game-time routines, tweens and animators.
  float TimeScale() const { return timeScale_; }
  /// Negative scales count as 0; NaN and infinity are ignored.
  void SetTimeScale(float s);
  /// Game seconds since start-up (scaled).
  double GameTime() const { return gameTime_; }
  /// Real seconds since start-up (virtual in headless runs, so seeded runs repeat exactly).
  double RealtimeSinceStartup() const { return realTime_; }
  /// Index of the current frame, 0 for the first.
  uint64_t FrameCount() const { return frameCount_; }
  /// Frames per second the window loop aims at.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Most physics steps one frame may run; a longer stall drops time instead of spiralling.
  int MaxStepsPerFrame() const { return maxStepsPerFrame_; }
  void SetMaxStepsPerFrame(int n) { maxStepsPerFrame_ = n < 1 ? 1 : n; }
  bool InFixedStep() const { return inFixedStep_; }
  /// Step-locked game time: a frame's scaled time is the physics steps it runs times the step (0 in a
  /// frame without a step), so everything timed in game time (routines, tweens, animators) advances in
  /// whole steps and a run depends on its steps alone, never on how long frames took.
  void SetStepLockedGameTime(bool on) { stepLocked_ = on; }
  bool StepLockedGameTime() const { return stepLocked_; }
  /// Decides how many physics steps a frame runs instead of the clock (given what the clock would run),
  /// e.g. to repeat the frames of a recorded run; empty: the clock decides. Time owed stays owed.
  void SetStepPlanner(std::function<int(int due)> planner) { planner_ = std::move(planner); }

  // ---- Driven by the Engine ----
  /// Starts a frame of `realSeconds`; returns the number of physics steps to run.
  int BeginFrame(double realSeconds);
  void SetInFixedStep(bool v) { inFixedStep_ = v; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  double gameTime_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  uint64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
  int maxStepsPerFrame_ = 5;
  bool inFixedStep_ = false;
  bool begun_ = false;
  bool stepLocked_ = false;
  std::function<int(int)> planner_;
};

}  // namespace nw
