#include "nw/render/Letterbox.h"

#include <cmath>

namespace nw {

Letterbox Letterbox::Fit(int outputW, int outputH, int designW, int designH) {
  Letterbox lb;
  if (outputW <= 0 || outputH <= 0 || designW <= 0 || designH <= 0) {
    lb.scale = 1;
    lb.viewport = {0, 0, static_cast<float>(designW), static_cast<float>(designH)};
    return lb;
  }
  const float want = static_cast<float>(designW) / designH;
  const float have = static_cast<float>(outputW) / outputH;
  // Whole output pixels, centred with the spare pixel on the far side, as SDL does it, so the
  // picture and the mouse mapping agree to the pixel.
  if (std::fabs(want - have) < 0.0001f) {
    lb.scale = static_cast<float>(outputW) / designW;
    lb.viewport = {0, 0, static_cast<float>(outputW), static_cast<float>(outputH)};
  } else if (want > have) {
    lb.scale = static_cast<float>(outputW) / designW;
    const int h = static_cast<int>(std::floor(designH * lb.scale));
    lb.viewport = {0, static_cast<float>((outputH - h) / 2), static_cast<float>(outputW),
                   static_cast<float>(h)};
  } else {
    lb.scale = static_cast<float>(outputH) / designH;
    const int w = static_cast<int>(std::floor(designW * lb.scale));
    lb.viewport = {static_cast<float>((outputW - w) / 2), 0, static_cast<float>(w),
                   static_cast<float>(outputH)};
  }
  return lb;
}

Vec2 Letterbox::OutputToScreen(Vec2 output) const {
  return {(output.x - viewport.x) / scale, (output.y - viewport.y) / scale};
}

Vec2 Letterbox::ScreenToOutput(Vec2 screen) const {
  return {viewport.x + screen.x * scale, viewport.y + screen.y * scale};
}

}  // namespace nw
