#pragma once
// Settings for a whole subtree: an alpha multiplied into every graphic below, and switches that make
// the widgets below non-interactable or transparent to pointers.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nw {
class GameObject;
}

namespace nw::ui {

class CanvasGroup : public Component {
 public:
  /// Serialized fields: _Alpha, _Interactable, _BlocksRaycasts, _IgnoreParentGroups.
  static void DescribeFields(FieldTable<CanvasGroup>& t);

  /// Alpha multiplier of the subtree, 0..1.
  float Alpha() const { return _Alpha; }
  /// Sets the alpha multiplier (clamped to 0..1).
  void SetAlpha(float a);

  /// Whether every enabled group on `object` and above it lets widgets be used.
  static bool AllowsInteraction(const GameObject& object);

  /// Tells the widgets below that a group arrived (they remember the groups above them).
  void OnCreate() override;

  // serialized fields
  float _Alpha = 1;
  bool _Interactable = true;    ///< false: widgets below ignore input
  bool _BlocksRaycasts = true;  ///< false: pointers pass through the graphics below
  bool _IgnoreParentGroups = false;
};

}  // namespace nw::ui
