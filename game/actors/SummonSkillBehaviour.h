#pragma once
// Where a summon skill puts its minions: a strategy component on the skill object. For one cast it
// prepares the positions for `count` minions around the target, then answers, per minion, where its
// warning marker shows, where it appears and where it heads. The base puts everything at the cast point;
// the subclasses spread bats, lasers, fire traps and obstacles.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nightwick {

class Actor;

/// The base position strategy of a summon skill; see the file comment.
class SummonSkillBehaviour : public nw::Component {
 public:
  /// The range of the spacing drawn once per cast by the spreading strategies (world units).
  static constexpr float STEP_MIN = 0.9f;
  static constexpr float STEP_MAX = 1.1f;

  /// Prepares one cast of `count` minions at `target` from `castPosition` (world): remembers both, no
  /// spacing, the base at the cast point.
  virtual void PreparePositions(int32_t count, Actor* target, nw::Vec3 castPosition);
  /// Where minion `idx`'s marker shows (world); the cast point here.
  virtual nw::Vec3 GetAlertPosition(int32_t idx);
  /// Where minion `idx` appears (world); the cast point here.
  virtual nw::Vec3 GetStartPosition(int32_t idx);
  /// Where minion `idx` heads (world); the cast point here.
  virtual nw::Vec3 GetTargetPosition(int32_t idx);

  /// The spacing drawn for the last cast (world units).
  float Step() const { return _step; }
  /// The base point of the last cast (world).
  nw::Vec3 BasePosition() const { return _basePosition; }

 protected:
  /// The target's world position now, or the cast point without a target.
  nw::Vec3 targetPosition() const;
  /// The bats' and lasers' preparation: remembers target and cast point, draws the spacing, and sets the
  /// base to the lowest of `count` rows centred on the target's height, at the cast point's x.
  void prepareRows(int32_t count, Actor* target, nw::Vec3 castPosition);
  /// The y of row `idx` of the prepared column.
  float rowY(int32_t idx) const { return _basePosition.y + _step * static_cast<float>(idx); }

  float _step = 0;
  nw::Vec3 _basePosition{};
  nw::Handle<Actor> _target;
  nw::Vec3 _castPosition{};
};

}  // namespace nightwick
