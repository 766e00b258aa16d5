/*
 * Reads pixels from the screen or through one camera, turns them into a texture and, when asked,
 * also writes them as a PNG in the data folder. Both captures take the renderer from the engine
 * and pass their pixels to Keep, which saves before it creates the texture.
 */
#include "stage/Tools.h"

#include <system_error>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/platform/Platform.h"
#include "nw/render/Camera.h"
#include "nw/render/Image.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/render/Texture.h"

namespace nightwick::KetGame {

namespace {

std::unique_ptr<nw::Texture> Keep(nw::Engine& engine, nw::Renderer& renderer, const nw::Image& pixels,
                                  bool save, const char* logLine) {
  if (pixels.Empty()) return nullptr;
  // A failed save has already logged its warning and does not cost the caller the texture, which
  // is created either way.
  if (save)
    if (const auto file = Tools::SaveInDataFolder(engine, pixels, Tools::SCREENSHOT_FILE))
      nw::Log::Info(logLine, file->string());
  return renderer.CreateTexture(pixels);
}

}  // namespace

std::unique_ptr<nw::Texture> Tools::CaptureScreenshot2(nw::Engine& engine, nw::Rect rect, bool save) {
  nw::Renderer* renderer = engine.Get<nw::Renderer>();
  if (!renderer) return nullptr;
  return Keep(engine, *renderer, renderer->ReadPixels(rect), save, "截屏了一张图片: {0}");
}

std::unique_ptr<nw::Texture> Tools::CaptureCamera(nw::Engine& engine, const nw::Camera& camera, nw::Rect rect,
                                                  bool save) {
  nw::Renderer* renderer = engine.Get<nw::Renderer>();
  if (!renderer) return nullptr;
  return Keep(engine, *renderer, renderer->CaptureCamera(camera, rect), save, "截屏了一张照片: {0}");
}

nw::Vec3 Tools::GetRendererSize(const nw::GameObject& object) {
  const nw::SpriteRenderer* sprite = object.GetComponent<nw::SpriteRenderer>();
  if (!sprite) return {0, 0, 0};
  const nw::Rect bounds = sprite->WorldBounds();
  return {bounds.w, bounds.h, 0};
}

std::optional<std::filesystem::path> Tools::SaveInDataFolder(nw::Engine& engine, const nw::Image& pixels,
                                                             const std::string& relative) {
  const nw::Platform* platform = engine.Get<nw::Platform>();
  std::string error;
  // With no platform `error` stays empty, so the warning then ends without a reason.
  if (!platform || !platform->EnsureDataDir(&error)) {
    nw::Log::Warning("Capture not saved: no data folder {0}", error);
    return std::nullopt;
  }
  // DataFile gives nothing for a path that leaves the data folder, so `relative` is checked before
  // any folder is created for it.
  const std::optional<std::filesystem::path> file = platform->DataFile(relative);
  if (!file) {
    nw::Log::Warning("Capture not saved: [{0}] is outside the data folder", relative);
    return std::nullopt;
  }
  std::error_code ec;
  // The result in `ec` is not looked at: if the folder is still missing, SavePng fails and reports
  // it.
  std::filesystem::create_directories(file->parent_path(), ec);
  if (!nw::SavePng(pixels, *file, &error)) {
    nw::Log::Warning("Capture not saved to {0}: {1}", file->string(), error);
    return std::nullopt;
  }
  return file;
}

}  // namespace nightwick::KetGame
