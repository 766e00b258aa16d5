#pragma once
// The boss's speed curse: a curse object over the hero's head that slows (or hurries) the hero while it
// lives. Cast at anything but the hero it does nothing but remove itself in time.
#include "actors/Skill.h"
#include "nw/core/Fields.h"

namespace nightwick {

/// The speed-curse skill; see the file comment.
class SpeedCurseSkill : public Skill {
 public:
  /// The base cast; then, at the hero, a curse from `CurseEffect` with `EffectValue`, carried by the hero.
  void Cast(Actor* castor, Actor* target, nw::Vec3 position) override;

  /// Serialized fields (after the skill's): "CurseEffect", "EffectValue".
  static void DescribeFields(nw::FieldTable<SpeedCurseSkill>& t);

  nw::TemplateRef CurseEffect;  ///< the curse object; it must carry a CurseActor
  float EffectValue = 0.5f;     ///< the hero's speed scale while the curse lives
};

}  // namespace nightwick
