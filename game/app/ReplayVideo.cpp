/*
 * Loads the video module on demand and passes each call on to the encoder it makes. Open and
 * DecodeSound both go through State::Load, so either may be the call that brings the module in.
 * Adding and finishing need an earlier successful Open and return false without an encoder. The
 * module has to stay loaded as long as the encoder exists, which the order of State's members
 * ensures.
 */
#ifndef __EMSCRIPTEN__  // the browser build makes no videos (ReplayVideoWeb.cpp)
#include "app/ReplayVideo.h"

#include <dlfcn.h>

#include <system_error>

#include "app/ReplayVideoModule.h"
#include "nw/render/Image.h"

namespace nightwick {

namespace fs = std::filesystem;

namespace {

/// The running program's folder.
fs::path ProgramDir() {
  // The link names the running executable on Linux. If it cannot be read the result is an empty
  // path, and Load then skips both candidates.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

/// The loaded module (closed last, after the encoder it made) and the video being written.
struct ReplayVideo::State {
  // Members are destroyed in reverse order of declaration, so this one stays first: the encoder's
  // destructor is code inside the module and must run before dlclose.
  struct Library {
    void* handle = nullptr;
    ~Library() {
      if (handle) dlclose(handle);
    }
  } library;
  const ReplayVideoModule* module = nullptr;
  std::unique_ptr<ReplayVideoEncoder> encoder;
  int64_t pictures = 0;

  /// Opens the module on first use: beside the program (a build folder), else in the installed library
  /// folder beside its bin/. False with the reason, naming the module.
  bool Load(std::string& error) {
    // The pointer is set only after every check has passed, so a failed load is tried again at the
    // next call.
    if (module) return true;
    const fs::path dir = ProgramDir();
    const fs::path candidates[] = {
        dir / ReplayVideoModule::FILE_NAME,
        (dir / NW_VIDEO_MODULE_INSTALL_DIR / ReplayVideoModule::FILE_NAME).lexically_normal()};
    std::error_code ec;
    for (const fs::path& file : candidates) {
      // Only a missing file leads on to the second folder. A file that is there but does not load
      // or fit ends the search with its own error.
      if (dir.empty() || !fs::is_regular_file(file, ec)) continue;
      // RTLD_NOW resolves all symbols here, so a missing library shows up as an error now and not
      // in the middle of a video. RTLD_LOCAL keeps the module's symbols out of later lookups.
      library.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!library.handle) {
        const char* why = dlerror();
        error = "cannot load the video module " + file.string() + ": " + (why ? why : "unknown error");
        return false;
      }
      const auto entry =
          reinterpret_cast<NightwickVideoModuleEntry>(dlsym(library.handle, ReplayVideoModule::ENTRY));
      const ReplayVideoModule* table = entry ? entry() : nullptr;
      // The version is compared before the function pointers are read, because a table with
      // another layout may hold something else in their place.
      if (!table || table->version != ReplayVideoModule::VERSION || !table->makeEncoder ||
          !table->decodeSound) {
        error = "the video module " + file.string() + " belongs to another version of the game";
        dlclose(library.handle);
        // Cleared so that the Library destructor does not close the same handle twice.
        library.handle = nullptr;
        return false;
      }
      module = table;
      return true;
    }
    error = std::string("the video module ") + ReplayVideoModule::FILE_NAME + " is missing (looked in " +
            candidates[0].parent_path().string() + " and " + candidates[1].parent_path().string() +
            "); videos are made only where it is installed with the game";
    return false;
  }
};

ReplayVideo::ReplayVideo() : _state(std::make_unique<State>()) {}
// Defined here, where State is complete; in the header unique_ptr could not delete it.
ReplayVideo::~ReplayVideo() = default;

int64_t ReplayVideo::Pictures() const {
  return _state->pictures;
}

bool ReplayVideo::Open(const fs::path& file, int width, int height, int fps, std::string& error) {
  State& s = *_state;
  if (!s.Load(error)) return false;
  s.encoder = s.module->makeEncoder();
  if (s.encoder->Open(file.string(), width, height, fps, error)) return true;
  // Dropping the encoder after a failed open makes later calls return false instead of reaching a
  // half-opened one.
  s.encoder.reset();
  return false;
}

bool ReplayVideo::AddPicture(const nw::Image& picture, std::string& error) {
  State& s = *_state;
  if (!s.encoder || !s.encoder->AddPicture(picture.bytes.data(), picture.width, picture.height, error))
    return false;
  // Counts accepted pictures only, since the length of the video is worked out from this: 90
  // pictures at 30 a second are 3 seconds.
  ++s.pictures;
  return true;
}

bool ReplayVideo::AddSound(const float* samples, size_t frames, std::string& error) {
  return _state->encoder && _state->encoder->AddSound(samples, frames, error);
}

bool ReplayVideo::Finish(std::string& error) {
  return _state->encoder && _state->encoder->Finish(error);
}

bool ReplayVideo::DecodeSound(const fs::path& file, double maxSeconds, std::vector<float>& out,
                              std::string& error) {
  // Emptied before loading, so a module that cannot be loaded leaves no old samples behind.
  out.clear();
  State& s = *_state;
  return s.Load(error) && s.module->decodeSound(file.string(), maxSeconds, out, error);
}

}  // namespace nightwick
#endif
