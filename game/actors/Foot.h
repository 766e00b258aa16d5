#pragma once
// The hero's ground sensor: a trigger under the feet that knows which platforms it touches now.
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Handle.h"

namespace nw {
class Collider;
}

namespace nightwick {

/// Tracks the platform colliders (objects tagged "Platform") its trigger overlaps.
class Foot : public nw::Component {
 public:
  /// Tag of the objects that count as ground.
  static constexpr const char* PLATFORM_TAG = "Platform";

  /// At least one platform is touched.
  bool OnGround() const { return !_contactedPlatformColliders.empty(); }
  /// Number of platform colliders touched.
  size_t PlatformCount() const { return _contactedPlatformColliders.size(); }

  /// Adds a platform collider (once).
  void OnTriggerBegin(nw::Collider& other) override;
  /// Removes a platform collider, then every entry that is gone or switched off (a platform switched off
  /// while touched never reports its own exit).
  void OnTriggerEnd(nw::Collider& other) override;

 private:
  void purgeStale();
  std::vector<nw::Handle<nw::Collider>> _contactedPlatformColliders;
};

}  // namespace nightwick
