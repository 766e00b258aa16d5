#include "framework/ShakeAction.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "nw/core/Engine.h"

namespace nightwick {

namespace {
// Frame lengths are summed in floats; a phase counts as over when its end is reached within this margin,
// so a 0.5 s phase of 1/60 s frames ends on its 30th frame rather than one frame late.
constexpr float kEndMargin = 1e-5f;
}  // namespace

void ShakeAction::Play(float xDelta, float yDelta, float zDelta, float actionTime, float recoverTime,
                       int repeat, bool destroyOnDone) {
  _deltaSize = {xDelta, yDelta, zDelta};
  _actionTime = actionTime;
  _recoverTime = recoverTime;
  _repeat = std::max(repeat, 1);
  _destroyOnDone = destroyOnDone;
  begin();
}

ShakeAction* ShakeAction::ShakeObject(nw::GameObject* target, float xDelta, float yDelta, float zDelta,
                                      float actionTime, float recoverTime, int repeat, bool destroyOnDone) {
  if (!target) return nullptr;
  auto* shake = target->AddComponent<ShakeAction>();
  shake->Play(xDelta, yDelta, zDelta, actionTime, recoverTime, repeat, destroyOnDone);
  return shake;
}

void ShakeAction::begin() {
  // Seeded from the game clock, which a replayed run repeats.
  _jitter.Seed(std::bit_cast<uint64_t>(GetTime().GameTime()));
  _playTime = 0;
  _isBegin = true;
  _currentDelta = {};
  _recoverSpeed = {};
  _recoverStarted = false;
}

void ShakeAction::Stop() {
  _isBegin = false;
}

void ShakeAction::StopShake(bool destroyAction) {
  _isBegin = false;
  _recoverSpeed = {};
  _recoverStarted = false;
  Object().SetLocalPosition(Object().LocalPosition() - _currentDelta);
  _currentDelta = {};
  if (destroyAction) GetWorld().Destroy(this);
}

void ShakeAction::shakeStep(float t) {
  nw::Random& rng = _jitter;
  const int i = rng.Range(-10, 10), j = rng.Range(-10, 10), k = rng.Range(-10, 10);
  const nw::Vec3 step =
      nw::Vec3(_deltaSize.x * i * 0.1f, _deltaSize.y * j * 0.1f, _deltaSize.z * k * 0.1f) * t;
  _currentDelta += step;
  Object().SetLocalPosition(Object().LocalPosition() + step);
}

void ShakeAction::recoverStep(float t) {
  if (!_recoverStarted) {
    _recoverStarted = true;
    _recoverSpeed = _currentDelta / _recoverTime;  // t > 0 only happens with a positive return phase
  }
  const nw::Vec3 step = _recoverSpeed * t;
  _currentDelta -= step;
  Object().SetLocalPosition(Object().LocalPosition() - step);
}

void ShakeAction::OnUpdate() {
  const float dt = GetTime().DeltaTime();
  if (dt <= 0 || !_isBegin) return;
  const float recoverEnd = _actionTime + _recoverTime;
  float returnTime = dt;
  float returnFrom = _playTime;
  if (_playTime < _actionTime) {
    const float shakeTime = std::min(dt, _actionTime - _playTime);
    shakeStep(shakeTime);
    returnTime = dt - shakeTime;
    returnFrom = _actionTime;
  }
  const float returnPart = std::min(returnTime, std::max(0.0f, recoverEnd - returnFrom));
  if (returnPart > 0) recoverStep(returnPart);
  const bool over = _playTime + dt >= recoverEnd - kEndMargin;
  _playTime += dt;
  if (!over) return;
  --_repeat;
  if (_repeat > 0) {
    StopShake(false);
    begin();
  } else {
    StopShake(_destroyOnDone);
  }
}

}  // namespace nightwick
