#pragma once
// The boss's summon: a number of minions drawn from a range, placed by the position strategy on the same
// object (bats, lasers, fire traps, obstacles). With a marker template and a marker time, every minion
// of the cast is announced by a marker first, and all of them come together when the markers go.
#include <cstdint>

#include "actors/Skill.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nightwick {

class SummonSkillBehaviour;

/// A summon skill; see the file comment.
class SummonSkill : public Skill {
 public:
  /// Most minions one cast makes, whatever the template says.
  static constexpr int32_t MAX_SUMMONS = 16;

  /// The base cast, then MinCount to MaxCount minions placed by the strategy, after their markers.
  void Cast(Actor* castor, Actor* target, nw::Vec3 position) override;
  /// The base lifetime, and long enough for the summons that wait for their markers.
  float Lifetime() const override;
  /// How many minions the last cast placed.
  int32_t LastCount() const { return _lastCount; }

  /// Serialized fields (after the skill's): "MinionTemplate", "MinCount", "MaxCount".
  static void DescribeFields(nw::FieldTable<SummonSkill>& t);

  nw::TemplateRef MinionTemplate;  ///< what is summoned
  int32_t MinCount = 1;            ///< fewest minions per cast
  int32_t MaxCount = 1;            ///< most minions per cast (included)

 protected:
  /// Marker `idx` now; minion `idx` when the marker time is over.
  void summonWithAlert(int32_t idx);
  /// Minion `idx` at its start, heading for its target.
  void summon(int32_t idx);
  /// A marker at `alertPosition` (world) for the marker time.
  void alertAtPosition(nw::Vec3 alertPosition);
  /// A minion at `startPosition` told to head for `targetPosition` (world).
  void summonAtPosition(nw::Vec3 startPosition, nw::Vec3 targetPosition);

 private:
  SummonSkillBehaviour* strategy();

  nw::Handle<SummonSkillBehaviour> _skillBehaviour;
  int32_t _lastCount = 0;
};

}  // namespace nightwick
