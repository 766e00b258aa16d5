// The game's own templates, damaged: the first byte picks one of the shipped actor, skill, minion and
// effect templates, the rest replaces its text, and the game instantiates it in a running level the
// way a spawner or the boss would, then plays a few frames. The game's components read their fields,
// counts and lists from these files, so a bad value must be refused or clamped, never crash.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "app/LaunchOptions.h"
#include "app/RegisterGameComponents.h"
#include "nw/audio/Audio.h"
#include "nw/core/Engine.h"
#include "nw/core/Handle.h"
#include "nw/core/Log.h"
#include "nw/core/SceneManager.h"
#include "nw/core/World.h"
#include "nw/input/Input.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"
#include "nw/tween/Tweens.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFramesPerInput = 4;
constexpr int kInputsPerLevel = 64;  // then the level is built afresh, so nothing piles up

struct Sandbox {
  fs::path dir;
  std::vector<std::string> templates;  // content paths without ".json"
  std::unique_ptr<nw::Engine> engine;
  int inputs = 0;

  Sandbox() {
    std::string tmpl = (fs::temp_directory_path() / "nw-fuzz-game-content-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    fs::copy(NW_FUZZ_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    fs::create_directories(dir / "data");
    for (const char* group : {"templates/actors", "templates/skills", "templates/fx"}) {
      const fs::path root = dir / "content" / group;
      if (!fs::exists(root)) continue;
      for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        std::string rel = fs::relative(e.path(), dir / "content").replace_extension().generic_string();
        templates.push_back(std::move(rel));
      }
    }
    std::sort(templates.begin(), templates.end());
    nw::EngineConfig cfg;
    cfg.contentDir = dir / "content";
    cfg.assetDir = NW_FUZZ_ASSET_DIR;
    cfg.headless = true;
    cfg.seeded = true;
    cfg.seed = 11;
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterEngineComponents(engine->Registry());
    nightwick::RegisterGameComponents(engine->Registry());
    nw::PlatformConfig pc;
    pc.locale = "en_US";
    pc.ignoreSdlLocales = true;
    pc.dataDir = dir / "data";
    engine->AddModule(std::make_unique<nw::Platform>(pc));
    engine->AddModule(std::make_unique<nw::PreferenceStore>(dir / "data" / nw::PreferenceStore::kFileName));
    engine->AddModule(std::make_unique<nw::Input>());
    engine->AddModule(std::make_unique<nw::Tweens>(*engine));
    nw::AudioConfig ac;
    ac.backend = nw::AudioBackendKind::Silent;
    ac.startPaused = true;
    engine->AddModule(std::make_unique<nw::Audio>(*engine, ac));
    engine->AddModule(std::make_unique<nightwick::LaunchOptions>()).startLevel = 1;
    StartLevel();
  }
  // The first time through home, as the game starts (the launch level takes it into a run within a few
  // frames); afterwards the run's scene is loaded afresh.
  void StartLevel() {
    std::string error;
    const bool first = engine->Scenes().ActiveSceneName().empty();
    FuzzCheck(engine->Scenes().LoadNow(first ? "Home" : "Game", &error), "the shipped scenes load");
    for (int i = 0; i < 120 && engine->Scenes().ActiveSceneName() != "Game"; ++i) engine->Frame(1.0 / 60);
    FuzzCheck(engine->Scenes().ActiveSceneName() == "Game", "the run starts");
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60);
  }
  ~Sandbox() {
    engine.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  static Sandbox box;
  if (size < 1 || box.templates.empty()) return 0;
  const std::string& name = box.templates[data[0] % box.templates.size()];
  const fs::path file = box.dir / "content" / (name + ".json");
  const std::string original = ReadAll(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << FuzzText(data + 1, size - 1);
  nw::Engine& engine = *box.engine;
  engine.GetContent().ClearCache();
  const nw::Handle<nw::GameObject> object = engine.Instantiate(nw::TemplateRef{name});
  for (int i = 0; i < kFramesPerInput; ++i) engine.Frame(1.0 / 60);
  if (object) engine.GetWorld().Destroy(object.Get());
  engine.Frame(1.0 / 60);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
  engine.GetContent().ClearCache();
  if (++box.inputs % kInputsPerLevel == 0) box.StartLevel();
  return 0;
}
