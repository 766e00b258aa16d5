#pragma once
// Fitting the designed screen into a window of any size: uniform scale, centred, bars on the
// sides or at top and bottom (the same rule SDL_RenderSetLogicalSize applies).
#include "nw/core/Math.h"

namespace nw {

struct Letterbox {
  float scale = 1;  ///< output pixels per designed-screen pixel
  Rect viewport;    ///< where the designed screen lands, in output pixels from the top-left

  /// The fit of a `designW` × `designH` screen into `outputW` × `outputH` output pixels.
  static Letterbox Fit(int outputW, int outputH, int designW, int designH);
  /// An output pixel position to designed-screen pixels (may lie outside the screen on the bars).
  Vec2 OutputToScreen(Vec2 output) const;
  /// A designed-screen position to output pixels.
  Vec2 ScreenToOutput(Vec2 screen) const;
};

}  // namespace nw
