#pragma once
// The trigger area over a secret path's hidden space: while the hero or a shadow is inside, the path's
// cover is see-through.
#include <cstdint>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Collider;
}

namespace nightwick {

class SecretPath;

/// Counts heroes and shadows inside the hidden space; see the file comment.
class SecretSpaceTrigger : public nw::Component {
 public:
  /// Heroes and shadows inside now.
  int32_t Count() const { return counter; }

  /// A hero or shadow entering makes the cover see-through.
  void OnTriggerBegin(nw::Collider& other) override;
  /// The last one leaving makes the cover opaque again.
  void OnTriggerEnd(nw::Collider& other) override;
  /// Forgets those destroyed or switched off inside (they never report leaving).
  void OnUpdate() override;

  /// Serialized fields: "_SecretPath".
  static void DescribeFields(nw::FieldTable<SecretSpaceTrigger>& t);

  nw::Handle<SecretPath> _SecretPath;  ///< the path whose cover it controls

 private:
  void recount();
  int32_t counter = 0;
  std::vector<nw::Handle<nw::Collider>> _inside;
};

}  // namespace nightwick
