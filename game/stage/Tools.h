#pragma once
// Captures of the screen or of a camera into a texture, saved as a PNG in the data folder when asked,
// and the size of an object's sprite. The result screen's replay thumbnail and the scene controllers'
// developer screenshots go through here.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "nw/core/Math.h"

namespace nw {
class Camera;
class Engine;
class GameObject;
class Texture;
struct Image;
}  // namespace nw

namespace nightwick::KetGame {

/// Capture helpers; see the top of this file.
class Tools {
 public:
  /// The file a capture with `save` writes in the data folder (overwriting it).
  static constexpr const char* SCREENSHOT_FILE = "Screenshot.png";

  /// The screen as drawn now, inside `rect` (pixels from the top-left; clipped to the screen, sizes
  /// rounded toward zero), as a new texture; with `save` also written to SCREENSHOT_FILE. nullptr without
  /// a renderer or when nothing was read.
  static std::unique_ptr<nw::Texture> CaptureScreenshot2(nw::Engine& engine, nw::Rect rect, bool save);
  /// The world drawn through `camera` alone (no screens over it), inside `rect`, as a new texture; with
  /// `save` also written to SCREENSHOT_FILE. It draws into the screen, so call it outside drawing; the
  /// next frame draws over it.
  static std::unique_ptr<nw::Texture> CaptureCamera(nw::Engine& engine, const nw::Camera& camera,
                                                    nw::Rect rect, bool save);
  /// The size (x, y, 0) of the object's sprite bounds in world units; (0, 0, 0) without a sprite renderer.
  static nw::Vec3 GetRendererSize(const nw::GameObject& object);

  /// Writes `pixels` as a PNG at `relative` under the data folder (creating its folders); the file, or
  /// nothing (with a warning) when there is no data folder, the path leaves it, or writing failed.
  static std::optional<std::filesystem::path> SaveInDataFolder(nw::Engine& engine, const nw::Image& pixels,
                                                               const std::string& relative);
};

}  // namespace nightwick::KetGame
