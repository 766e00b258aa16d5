#pragma once
// A headless engine for the stage's tests: physics (no gravity unless a test sets it), animation, tweens, the
// render, actor and stage component types, a fresh event center and the log captured. Content comes
// from a temporary folder, or from the repository's content folder for the tests of the real levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "support/TempDir.h"

namespace nw {
class Physics;
class Renderer;
struct RendererConfig;
}  // namespace nw

namespace stagetest {

/// The repository's content folder.
std::filesystem::path RepoContent();
/// This test folder's fixtures.
std::filesystem::path Fixtures();
/// The whole text of a file.
std::string ReadFile(const std::filesystem::path& file);

class StageFixture : public ::testing::Test {
 protected:
  /// `repoContent`: read the repository's content instead of a temporary folder.
  explicit StageFixture(bool repoContent = false);
  ~StageFixture() override;

  /// Writes a file below the temporary content folder.
  void Write(const std::string& relPath, const std::string& text);
  /// Adds a renderer of that designed screen size (atlases from the built assets when `atlases`).
  nw::Renderer& AddRenderer(int width = 1136, int height = 640, bool atlases = false);
  /// Runs `n` frames of `dt` real seconds.
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  /// One frame of exactly one physics step.
  void Step(int n = 1) { Frames(n, 0.02); }
  /// Warnings and errors logged so far.
  std::vector<std::string> Warnings() const;

  nw::World& World() { return engine->GetWorld(); }
  nw::Physics& Physics();

  nwtest::TempDir tempDir;  // removed with everything in it after the fixture's own teardown
  std::filesystem::path dir = tempDir.path;
  std::unique_ptr<nw::Engine> engine;
  std::vector<std::pair<nw::LogLevel, std::string>> log;
  nw::Log::Sink previousSink;
};

}  // namespace stagetest
