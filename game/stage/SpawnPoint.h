#pragma once
// A point where a spawner may put an actor. It sits in a level row (or on the ground), so it moves and
// hides with the row.
#include <string>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nightwick {

/// Marks its object as a spawn point of one spawner group.
class SpawnPoint : public nw::Component {
 public:
  /// Serialized fields: "_Group".
  static void DescribeFields(nw::FieldTable<SpawnPoint>& t) { t.Field("_Group", &SpawnPoint::_Group); }

  /// The spawner group served ("coin", "treasure", "shadow_killer").
  std::string _Group;
};

}  // namespace nightwick
