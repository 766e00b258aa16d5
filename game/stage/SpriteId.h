#pragma once
// A catalogue sprite named by number. The number stays the same for the whole process however often the
// atlases are loaded again, so recorded poses keep it instead of an atlas pointer that a reload frees.
#include <cstdint>

namespace nightwick {

/// A sprite of the sprite manager's catalogue; see the file comment.
using SpriteId = uint32_t;
/// No sprite.
inline constexpr SpriteId NO_SPRITE = 0;

}  // namespace nightwick
