/*
 * Gives each cast its shared bookkeeping and a bounded lifetime.
 */
#include "actors/Skill.h"

#include <algorithm>

#include "actors/Actor.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"

namespace nightwick {

void Skill::DescribeFields(nw::FieldTable<Skill>& t) {
  t.Field("Times", &Skill::Times)
      .Field("Interval", &Skill::Interval)
      .Field("AlertTemplate", &Skill::AlertTemplate)
      .Field("AlertDuration", &Skill::AlertDuration);
}

float Skill::Lifetime() const {
  // Interval 2 and Times 3 give 2 * 3 + 1 = 7 s; a negative Interval or Times leaves just LINGER,
  // and Times 100 counts as 64.
  return std::max(Interval, 0.0f) * static_cast<float>(std::clamp(Times, 0, MAX_TIMES)) + LINGER;
}

void Skill::Cast(Actor* castor, Actor* target, nw::Vec3 position) {
  _castor = nw::Handle<Actor>(castor);
  _target = nw::Handle<Actor>(target);
  _castPosition = position;
  GetWorld().DestroyAfter(&Object(), Lifetime());
}

}  // namespace nightwick
