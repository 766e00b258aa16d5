#pragma once
// What the flying boss releases at the end of each cast animation: a short-lived object made from the
// skill template of the boss's chosen skill, which acts once when cast and then removes itself. Subclasses
// say what the act is (a speed curse on the hero, a summon of minions). The warning marker settings live
// here because any skill may announce itself.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nightwick {

class Actor;

/// The base of the boss's skills; see the file comment.
class Skill : public nw::Component {
 public:
  /// Seconds a skill object stays after its lifetime of Interval x Times.
  static constexpr float LINGER = 1.0f;
  /// Most times counted into a lifetime, whatever the template says.
  static constexpr int32_t MAX_TIMES = 64;

  /// Remembers who cast it at whom from where (world position), and removes its object after its
  /// lifetime (Lifetime()).
  virtual void Cast(Actor* castor, Actor* target, nw::Vec3 position);
  /// Seconds from the cast until the object goes: Interval x Times + 1 (with both held to sane values).
  virtual float Lifetime() const;

  /// The caster, the target and the cast position of the last Cast.
  Actor* Castor() const { return _castor.Get(); }
  Actor* Target() const { return _target.Get(); }
  nw::Vec3 CastPosition() const { return _castPosition; }

  /// Serialized fields: "Times", "Interval", "AlertTemplate", "AlertDuration".
  static void DescribeFields(nw::FieldTable<Skill>& t);

  int32_t Times = 1;              ///< with Interval, the object's lifetime
  float Interval = 1;             ///< seconds
  nw::TemplateRef AlertTemplate;  ///< the warning marker (may be empty)
  float AlertDuration = 0;        ///< seconds a marker shows before what it announces

 protected:
  nw::Handle<Actor> _castor;
  nw::Handle<Actor> _target;
  nw::Vec3 _castPosition{};
};

}  // namespace nightwick
