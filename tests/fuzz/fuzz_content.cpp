// Content files: any text as a scene and as a template, read and built the way the engine loads them
// (every engine component type registered), then one frame run.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/core/SceneManager.h"

namespace {
struct Sandbox {
  std::filesystem::path dir;
  std::unique_ptr<nw::Engine> engine;
  Sandbox() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nw-fuzz-content-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    dir = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
    nw::EngineConfig cfg;
    cfg.contentDir = dir;
    cfg.assetDir = dir;
    cfg.headless = true;
    cfg.seeded = true;
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterEngineComponents(engine->Registry());
  }
  ~Sandbox() {
    // Reset by hand because members are destroyed only after this body, when the engine's content
    // folder would already be gone.
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  // Built on the first input and shared by the later ones, so each run must clear away what it
  // built.
  static Sandbox box;
  const std::string_view text = FuzzText(data, size);
  // Truncating keeps no tail of a longer earlier input, and each temporary stream closes before
  // the engine reads the file.
  for (const char* file : {"scenes/Fuzz.json", "templates/Fuzz.json"})
    std::ofstream(box.dir / file, std::ios::binary | std::ios::trunc) << text;
  nw::Engine& engine = *box.engine;
  // The paths are the same for each input, so cached content could hide the new text.
  engine.GetContent().ClearCache();
  std::string error;
  if (!engine.Scenes().LoadNow("Fuzz", &error)) FuzzCheck(!error.empty(), "a refused scene says why");
  engine.Instantiate(nw::TemplateRef{"templates/Fuzz"});
  engine.Frame(1.0 / 60);
  FuzzCheck(engine.Scenes().LoadNow("Empty", &error), "an empty scene replaces whatever was built");
  engine.Frame(1.0 / 60);
  return 0;
}
