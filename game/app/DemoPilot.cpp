#include "app/DemoPilot.h"

#include <algorithm>
#include <cmath>

#include "actors/DebugShadowKeys.h"
#include "actors/GameCounter.h"
#include "actors/GamePad.h"
#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"

namespace nightwick {

void DemoPilot::DescribeFields(nw::FieldTable<DemoPilot>& t) {
  t.Field("_JumpEvery", &DemoPilot::_JumpEvery)
      .Field("_DoubleJumpChance", &DemoPilot::_DoubleJumpChance)
      .Field("_DoubleJumpAfter", &DemoPilot::_DoubleJumpAfter)
      .Field("_TurnEvery", &DemoPilot::_TurnEvery)
      .Field("_ShadowEvery", &DemoPilot::_ShadowEvery)
      .Field("_MaxShadows", &DemoPilot::_MaxShadows)
      .Field("_DodgeDistance", &DemoPilot::_DodgeDistance);
}

namespace {
// Vertically within this of the hero, a shadow is on the hero's path.
constexpr float kSameRow = 0.6f;
// Seconds before the next dodge, so one shadow is jumped once.
constexpr float kDodgeRest = 0.6f;
// Less than this along x in a step is standing still; so long against a wall, the pilot jumps, and
// after the longer time it turns.
constexpr float kStuckStep = 0.005f;
constexpr float kStuckJump = 0.25f;
constexpr float kStuckTurn = 0.9f;
}  // namespace

bool DemoPilot::shadowAhead(const nw::GameObject& hero) const {
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (!counter) return false;
  const nw::Vec3 at = hero.Position();
  for (const nw::Handle<ShadowActor>& handle : counter->Shadows()) {
    const ShadowActor* shadow = handle.Get();
    const ActorState* state = shadow ? shadow->CurrentState() : nullptr;
    if (!state || !state->IsState(Actor::STATE_ALIVE)) continue;
    const nw::Vec3 p = shadow->Object().Position();
    const float ahead = (p.x - at.x) * _direction;
    if (ahead > 0 && ahead < _DodgeDistance && std::fabs(p.y - at.y) < kSameRow) return true;
  }
  return false;
}

float DemoPilot::draw(nw::Vec2 range) {
  return GetEngine().Rng().Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

void DemoPilot::OnStart() {
  _pad = Object().GetComponent<GamePad>();
  // The shadow placer of the development keys raises a shadow exactly as a coin does; disabled, it
  // listens to no key.
  _shadows = Object().GetComponent<DebugShadowKeys>();
  _direction = GetEngine().Rng().Value() < 0.5f ? -1.0f : 1.0f;
  _untilJump = draw(_JumpEvery);
  _untilTurn = draw(_TurnEvery);
  _untilShadow = _ShadowEvery;
}

void DemoPilot::OnFixedUpdate() {
  GamePad* pad = _pad.Get();
  if (!pad) return;
  pad->SetCommand(GamePad::COMMAND_TYPE::MOVE, 0);
  pad->SetCommand(GamePad::COMMAND_TYPE::JUMP, 0);
  const HeroActor* hero = HeroActor::ActiveHero(GetWorld());
  if (!hero || !hero->IsAlive()) return;

  const float dt = GetTime().FixedDeltaTime();
  const float x = hero->Object().Position().x;
  _stuckTime = std::fabs(x - _lastX) < kStuckStep ? _stuckTime + dt : 0;
  _lastX = x;
  if ((_untilTurn -= dt) <= 0 || _stuckTime >= kStuckTurn) {
    _direction = -_direction;
    _untilTurn = draw(_TurnEvery);
    _stuckTime = 0;
  }
  pad->SetCommand(GamePad::COMMAND_TYPE::MOVE, _direction);

  // One step of a press is one jump: the hero takes it on the ground, or as the double jump in the air.
  bool press = false;
  _untilDodge -= dt;
  if (_untilDodge <= 0 && (_stuckTime >= kStuckJump || shadowAhead(hero->Object()))) {
    press = true;
    _untilDodge = kDodgeRest;
    _untilDoubleJump = _DoubleJumpAfter;
  } else if ((_untilJump -= dt) <= 0) {
    press = true;
    _untilJump = draw(_JumpEvery);
    if (GetEngine().Rng().Value() < _DoubleJumpChance) _untilDoubleJump = _DoubleJumpAfter;
  } else if (_untilDoubleJump >= 0 && (_untilDoubleJump -= dt) < 0) {
    press = true;
  }
  if (press) pad->SetCommand(GamePad::COMMAND_TYPE::JUMP, 1);

  if (_ShadowEvery > 0 && (_untilShadow -= dt) <= 0) {
    _untilShadow = _ShadowEvery;
    const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
    if (DebugShadowKeys* shadows = _shadows.Get(); shadows && counter && counter->ShadowCount() < _MaxShadows)
      shadows->PlaceShadow();
  }
}

}  // namespace nightwick
