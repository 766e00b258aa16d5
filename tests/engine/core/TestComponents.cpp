/*
 * Builds and tears down the engine that the core tests share, with a fixed seed for repeatable
 * runs, and points Recorder's static journal at the current fixture.
 */
#include "TestComponents.h"

#include <fstream>
#include <random>

namespace nwtest {

EngineFixture::EngineFixture() {
  nw::EngineConfig cfg;
  cfg.contentDir = dir;
  cfg.assetDir = dir;
  cfg.seeded = true;
  cfg.seed = 7;
  engine = std::make_unique<nw::Engine>(cfg);
  RegisterTestComponents(engine->Registry());
  Recorder::journal = &journal;
}

EngineFixture::~EngineFixture() {
  // The engine goes first, so notes made during its teardown still reach a live journal.
  engine.reset();
  Recorder::journal = nullptr;
}

void EngineFixture::Write(const std::string& relPath, const std::string& text) {
  auto p = dir / relPath;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace nwtest
