#pragma once
// A headless engine on a temporary content folder with physics (no gravity), animation and the actor
// components, a fresh event center, and the log captured.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "support/TempDir.h"

namespace nightwick {
void RegisterActorComponents(nw::ComponentRegistry& registry);
}

namespace actortest {

/// Records every event of the names it is registered for.
class EventTrace : public nightwick::ILumEventObserver {
 public:
  struct Seen {
    std::string name;
    nightwick::LumBox body;
  };
  std::vector<Seen> seen;
  bool OnEvent(nightwick::ILumEvent& e) override {
    seen.push_back({e.Name(), e.Body()});
    return true;
  }
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (auto& s : seen) n += s.name == name;
    return n;
  }
};

struct ActorFixture {
  ActorFixture();
  ~ActorFixture();
  ActorFixture(const ActorFixture&) = delete;
  ActorFixture& operator=(const ActorFixture&) = delete;

  /// Writes a content file below the temporary folder.
  void Write(const std::string& relPath, const std::string& text);
  nw::World& World() { return engine->GetWorld(); }
  nw::Time& Time() { return engine->GetTime(); }
  /// Runs `n` frames of `dt` real seconds.
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  /// Log lines written so far at `level` or above.
  std::vector<std::string> Lines(nw::LogLevel level = nw::LogLevel::Warning) const;
  /// Listens for `name` on the process-wide center.
  void Listen(const std::string& name) {
    nightwick::LumControlCenter::Instance().RegisterEventObserver(name, trace);
  }

  nwtest::TempDir tempDir;  // removed with everything in it after the fixture's own teardown
  std::filesystem::path dir = tempDir.path;
  std::unique_ptr<nw::Engine> engine;
  EventTrace trace;
  std::vector<std::pair<nw::LogLevel, std::string>> log;
  nw::Log::Sink previousSink;
};

}  // namespace actortest
