/*
 * Builds a seeded engine for each test, captures its log in memory and resets the process-wide
 * settings afterwards. Setup registers component types before a test loads templates that name
 * them; teardown destroys the engine first, and only then resets the event center and puts back
 * the log sink.
 */
#include "ActorTestFixture.h"

#include <fstream>
#include <random>

#include "actors/ActorFactory.h"
#include "framework/ObjectPool.h"
#include "framework/Singleton.h"
#include "nw/anim/Animation.h"
#include "nw/physics/Physics.h"

namespace actortest {

ActorFixture::ActorFixture() {
  nw::EngineConfig cfg;
  cfg.contentDir = dir;
  cfg.assetDir = dir;
  cfg.seeded = true;
  cfg.seed = 11;
  engine = std::make_unique<nw::Engine>(cfg);
  nw::RegisterAnimComponents(engine->Registry());
  nw::RegisterPhysicsComponents(engine->Registry());
  nightwick::RegisterActorComponents(engine->Registry());
  engine->AddModule(std::make_unique<nw::Physics>(nw::Vec2(0, 0)));
  engine->AddModule(std::make_unique<nw::Animation>());
  nightwick::LumControlCenter::ResetInstance();
  nw::Log::SetEnabled(true);
  nw::Log::SetMinLevel(nw::LogLevel::Debug);
  // The sink writes into this object, so the destructor has to put the previous one back.
  previousSink =
      nw::Log::SetSink([this](nw::LogLevel l, std::string_view t) { log.emplace_back(l, std::string(t)); });
}

ActorFixture::~ActorFixture() {
  // Singletons remember handles into this world; they must not outlive it.
  nightwick::SingletonComponent<nightwick::ActorFactory>::Forget();
  nightwick::SingletonComponent<nightwick::ObjectPool>::Forget();
  engine.reset();
  nightwick::LumControlCenter::ResetInstance();
  nw::Log::SetSink(previousSink);
  nw::Log::SetMinLevel(nw::LogLevel::Info);
}

void ActorFixture::Write(const std::string& relPath, const std::string& text) {
  auto p = dir / relPath;
  std::filesystem::create_directories(p.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // when the method returns.
  std::ofstream(p) << text;
}

std::vector<std::string> ActorFixture::Lines(nw::LogLevel level) const {
  std::vector<std::string> out;
  for (auto& [l, t] : log)
    if (l >= level) out.push_back(t);
  return out;
}

}  // namespace actortest
