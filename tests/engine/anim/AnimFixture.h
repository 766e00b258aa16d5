/*
 * Gives animation tests a real engine whose content and asset folders are one temporary directory,
 * so a test can write JSON files and load them by path. The usual order is Write, then Make, then
 * Frames. Recorder turns the state callbacks heard meanwhile into strings that a test can compare.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nw/anim/Animation.h"
#include "nw/anim/Animator.h"
#include "nw/anim/StateBehaviour.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "support/TempDir.h"

namespace animtest {

/// An engine over a scratch content folder with the animation module installed; frames are 0.1 s.
struct AnimFixture {
  nwtest::TempDir tempDir;
  // Initialised from tempDir, so it must stay declared after it.
  std::filesystem::path dir = tempDir.path;
  std::unique_ptr<nw::Engine> engine;
  // Borrowed from the engine, which owns the module; it dangles once the engine is reset.
  nw::Animation* animation = nullptr;

  AnimFixture() {
    nw::EngineConfig config;
    config.contentDir = dir;
    config.assetDir = dir;
    config.seeded = true;
    engine = std::make_unique<nw::Engine>(config);
    nw::RegisterAnimComponents(engine->Registry());
    animation = &engine->AddModule(std::make_unique<nw::Animation>());
  }
  ~AnimFixture() { engine.reset(); }
  void Write(const std::string& relPath, const std::string& text) {
    const auto p = dir / relPath;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // following Make reads it.
    std::ofstream(p) << text;
  }
  /// An object carrying an animator with the controller at `path` (written beforehand).
  nw::Animator* Make(const std::string& path, const char* name = "Actor") {
    auto* o = engine->GetWorld().CreateObject(name);
    auto* a = o->AddComponent<nw::Animator>();
    a->SetController(nw::AssetRef{path});
    return a;
  }
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
};

/// Writes "enter:State" / "exit:State" into a shared journal.
struct Recorder : nw::StateBehaviour {
  // Borrowed and used without a null check, so it must be set before the first callback.
  std::vector<std::string>* journal;
  explicit Recorder(std::vector<std::string>* j) : journal(j) {}
  void OnStateEnter(nw::Animator&, const nw::StateInfo& info, int layer) override {
    // Layer 0 gets no suffix; layer 1 gives "enter:Shut@1".
    journal->push_back("enter:" + info.name + (layer ? "@" + std::to_string(layer) : ""));
  }
  void OnStateExit(nw::Animator&, const nw::StateInfo& info, int layer) override {
    journal->push_back("exit:" + info.name + (layer ? "@" + std::to_string(layer) : ""));
  }
};

}  // namespace animtest
