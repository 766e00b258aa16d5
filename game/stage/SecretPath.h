#pragma once
// A hidden passage: a wall that gives way to an open passage once the hero has pushed into one of the
// path's triggers often enough, and a cover over the hidden space that turns see-through while the hero
// or a shadow is inside.
#include <cstdint>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
class SpriteRenderer;
}  // namespace nw

namespace nightwick {

class SecretPathTrigger;

/// The root of a secret-path template; see the file comment.
class SecretPath : public nw::Component {
 public:
  /// Cover alpha while someone is inside the hidden space.
  static constexpr float COVER_SEE_THROUGH_ALPHA = 0.5f;

  /// Whether the passage is open.
  bool IsOpen() const { return _open; }
  /// Whether the path can still be opened.
  bool HasOpenPath() const { return _openPaths > 0; }

  /// Closes the path and prepares its triggers for a new run: the passage jitters sideways by up to
  /// 0.1 unit, every trigger draws a new entry count, the first trigger is made active and every
  /// further one with an even chance (so a path can always be opened from its first trigger).
  void ResetPath();
  /// Shows the passage and hides the wall when `open`, the other way round when not.
  void Open(bool open);
  /// Someone entered (true) or the last one left (false) the hidden space: the cover's alpha becomes
  /// 0.5 or 1, its colour otherwise unchanged.
  void OnHeroEnter(bool enter);

  /// ResetPath when the path starts.
  void OnStart() override;

  /// Serialized fields: "_OpenGroup", "_CloseGroup", "_pathTrigger", "_PathCover".
  static void DescribeFields(nw::FieldTable<SecretPath>& t);

  nw::Handle<nw::GameObject> _OpenGroup;                    ///< shown while open (may be empty)
  nw::Handle<nw::GameObject> _CloseGroup;                   ///< shown while closed (may be empty)
  std::vector<nw::Handle<SecretPathTrigger>> _pathTrigger;  ///< triggers that open the path
  nw::Handle<nw::SpriteRenderer> _PathCover;                ///< drawn over the hidden space

 private:
  int32_t _openPaths = 0;
  bool _open = false;
};

}  // namespace nightwick
