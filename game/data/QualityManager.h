#pragma once
// Switches groups of scene objects on or off by quality level and announces the level. One manager
// lives for the whole process; a copy placed in a later scene removes itself.
#include <vector>

#include "data/QualityLevel.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
class World;
}  // namespace nw

namespace nightwick {

/// The quality switch; see the top of this file.
class QualityManager : public nw::Component {
 public:
  /// Objects switched off at LOW.
  std::vector<nw::Handle<nw::GameObject>> _ObjectsToDiableInLowQuality;
  /// Objects switched off at HIGH.
  std::vector<nw::Handle<nw::GameObject>> _ObjectsToDiableInHighQuality;

  /// Serialized fields: "_ObjectsToDiableInLowQuality", "_ObjectsToDiableInHighQuality".
  static void DescribeFields(nw::FieldTable<QualityManager>& t);

  /// The manager of the running world, or nullptr.
  static QualityManager* Instance(nw::World& world);
  /// Keeps the first manager for the whole process.
  void OnCreate() override;

  /// The level last set (UNKNOWN until then).
  QualityLevel CurrentQualityLevel() const { return _currentQualityLevel; }
  /// A new level switches both lists (objects gone since are skipped) and fires
  /// QualityEvents::QUALITY_CHANGE; the current level changes nothing.
  void SetCurrentQualityLevel(QualityLevel level);

 private:
  QualityLevel _currentQualityLevel = QualityLevel::UNKNOWN;
};

}  // namespace nightwick
