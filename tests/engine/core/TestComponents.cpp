#include "TestComponents.h"

#include <fstream>
#include <random>

namespace nwtest {

EngineFixture::EngineFixture() {
  std::random_device rd;
  dir = std::filesystem::temp_directory_path() / ("nw_core_test_" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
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
  engine.reset();
  Recorder::journal = nullptr;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void EngineFixture::Write(const std::string& relPath, const std::string& text) {
  auto p = dir / relPath;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace nwtest
