#pragma once
// A trigger area of a secret path that counts how often the hero enters it and opens the path after
// a few entries (drawn anew for every run).
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nightwick {

class SecretPath;

/// Counts the hero's entries and opens its path; see the file comment.
class SecretPathTrigger : public nw::Component {
 public:
  /// Entries so far.
  int32_t Counter() const { return _counter; }
  /// Entries needed to open the path.
  int32_t OpenCondition() const { return _openCondition; }

  /// Clears the count and draws the entries needed: `_MinOpenCount` + 1 or 2.
  void ResetCounter();
  /// Draws the entries needed if nothing drew them yet.
  void OnCreate() override;
  /// A hero entry (the hero's own collider, not its foot) counts while the path is closed and can still
  /// open; reaching the needed count opens it. Shadows and other actors do not count.
  void OnTriggerBegin(nw::Collider& other) override;

  /// Serialized fields: "_SecretPath", "_MinOpenCount".
  static void DescribeFields(nw::FieldTable<SecretPathTrigger>& t);

  nw::Handle<SecretPath> _SecretPath;  ///< the path it opens
  int32_t _MinOpenCount = 5;           ///< base of the entries needed

 private:
  int32_t _counter = 0;
  int32_t _openCondition = 0;
};

}  // namespace nightwick
