/*
 * Builds the engine that the stage tests run on, takes it down again, and locates the content and
 * fixture folders. The constructor chooses the content folder, registers the component types and
 * adds the modules, while log lines are collected in a member that Warnings() filters. Singletons,
 * the event center and the log sink are shared by the whole process, so the destructor has to
 * clear or restore them for the next test.
 */
#include "StageFixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "actors/ActorFactory.h"
#include "actors/HeroActor.h"
#include "framework/LumControlCenter.h"
#include "framework/Singleton.h"
#include "nw/anim/Animation.h"
#include "nw/physics/Physics.h"
#include "nw/render/Renderer.h"
#include "nw/tween/Tweens.h"

namespace nightwick {
void RegisterActorComponents(nw::ComponentRegistry& registry);
void RegisterStageComponents(nw::ComponentRegistry& registry);
}  // namespace nightwick

namespace stagetest {

std::filesystem::path RepoContent() {
  // Climbs from tests/game/stage to the repository's root, whatever the working directory.
  return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "content";
}

std::filesystem::path Fixtures() {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

StageFixture::StageFixture(bool repoContent) {
  nw::EngineConfig cfg;
  cfg.contentDir = repoContent ? RepoContent() : dir;
  cfg.assetDir = cfg.contentDir;
  // The built assets replace the content folder only for tests of the real content; a test with a
  // temporary folder ignores the variable.
  if (const char* assets = std::getenv("NW_ASSET_DIR"); assets && repoContent) cfg.assetDir = assets;
  cfg.seeded = true;
  // A fixed seed makes random choices repeat from run to run.
  cfg.seed = 5;
  engine = std::make_unique<nw::Engine>(cfg);
  nw::RegisterAnimComponents(engine->Registry());
  nw::RegisterPhysicsComponents(engine->Registry());
  nw::RegisterRenderComponents(engine->Registry());
  nightwick::RegisterActorComponents(engine->Registry());
  nightwick::RegisterStageComponents(engine->Registry());
  engine->AddModule(std::make_unique<nw::Physics>(nw::Vec2(0, 0)));
  engine->AddModule(std::make_unique<nw::Animation>());
  engine->AddModule(std::make_unique<nw::Tweens>(*engine));
  nightwick::LumControlCenter::ResetInstance();
  nw::Log::SetEnabled(true);
  nw::Log::SetMinLevel(nw::LogLevel::Debug);
  previousSink =
      nw::Log::SetSink([this](nw::LogLevel l, std::string_view t) { log.emplace_back(l, std::string(t)); });
}

StageFixture::~StageFixture() {
  nightwick::SingletonComponent<nightwick::HeroActor>::Forget();
  nightwick::SingletonComponent<nightwick::ActorFactory>::Forget();
  // Reset by hand while the sink is still in place, so lines logged during shutdown still reach
  // the living log member; the sink holds this fixture's pointer and must be replaced before the
  // fixture is gone.
  engine.reset();
  nightwick::LumControlCenter::ResetInstance();
  nw::Log::SetSink(previousSink);
  nw::Log::SetMinLevel(nw::LogLevel::Info);
}

void StageFixture::Write(const std::string& relPath, const std::string& text) {
  auto p = dir / relPath;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete when Write
  // returns.
  std::ofstream(p) << text;
}

nw::Renderer& StageFixture::AddRenderer(int width, int height, bool atlases) {
  nw::RendererConfig rc;
  rc.screenWidth = width;
  rc.screenHeight = height;
  rc.loadAtlases = atlases;
  return engine->AddModule(std::make_unique<nw::Renderer>(*engine, rc));
}

std::vector<std::string> StageFixture::Warnings() const {
  std::vector<std::string> out;
  for (auto& [l, t] : log)
    if (l >= nw::LogLevel::Warning) out.push_back(t);
  return out;
}

nw::Physics& StageFixture::Physics() {
  return *engine->Get<nw::Physics>();
}

}  // namespace stagetest
