// The game's own cost on level 0, set up as `nightwick --level 0` sets it up: game logic per physics step
// against a bare Box2D world holding the same bodies, one drawn level frame through each backend, and
// start-up to the first drawn frame. The side-by-side figures against another game come from
// tools/bench/side_by_side; these say where the time goes.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actors/HeroActor.h"
#include "app/LaunchOptions.h"
#include "data/GameIdentity.h"
#include "game/app/AppFixture.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/CircleCollider2D.h"
#include "nw/physics/Physics.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/render/Renderer.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 0;
constexpr uint64_t kSeed = 1;
// Frames of 0.02 s (one physics step each) before the level is measured: the home screen hands over to
// the run and the hero lands.
constexpr int kWarmFrames = 150;
// A run is restarted after this many frames (30 s of play), well before the held input walks the hero
// anywhere the measured level does not hold.
constexpr int kRunFrames = 1500;

/// The built assets: NW_ASSET_DIR, else the build's assets folder.
fs::path BuiltAssets() {
  if (const char* env = std::getenv("NW_ASSET_DIR"); env && *env) return env;
  return fs::path(NW_BENCH_ASSET_DIR);
}

/// Right held, a jump tap every 33 frames (two thirds of a second at one step a frame).
std::string HeldRunScript() {
  std::string s = "0 key down Right\n";
  for (int f = 20; f < kWarmFrames + kRunFrames + 100; f += 33) s += std::to_string(f) + " key tap Space 5\n";
  return s;
}

/// Which drawing backend a game gets.
enum class Backend { None, Offscreen, WindowSoftware, WindowOpenGL };

/// The game in this process, with every module the runner gives it.
class LevelGame {
 public:
  explicit LevelGame(Backend backend, bool startLevel = true) {
    apptest::ForgetProcessState();
    nw::Log::SetEnabled(false);
    const bool window = backend == Backend::WindowSoftware || backend == Backend::WindowOpenGL;
    if (window) {
      SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
      SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER,
                              backend == Backend::WindowSoftware ? "software" : "opengl", SDL_HINT_OVERRIDE);
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION,
                              backend == Backend::WindowSoftware ? "0" : "1", SDL_HINT_OVERRIDE);
      SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    }
    nw::EngineConfig cfg;
    cfg.contentDir = apptest::ContentDir();
    cfg.assetDir = BuiltAssets();
    cfg.headless = !window;
    cfg.seeded = true;
    cfg.seed = kSeed;
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterEngineComponents(engine->Registry());
    nightwick::RegisterGameComponents(engine->Registry());
    nw::RunOptions opts;
    opts.headless = !window;
    opts.seed = kSeed;
    opts.dataDir = data.path.string();
    std::string error;
    ready = modules.Create(*engine, opts, nightwick::GameIdentity(), error);
    if (!ready) {
      problem = error;
      return;
    }
    modules.renderer->SetAutoDraw(false);  // each benchmark draws when it means to
    if (startLevel) {
      ready = modules.input->LoadScriptText(HeldRunScript(), &error);
      engine->AddModule(std::make_unique<nightwick::LaunchOptions>()).startLevel = kLevel;
    }
    if (ready) ready = engine->Scenes().LoadNow("Home", &error);
    if (!ready) problem = error;
  }
  ~LevelGame() {
    if (engine && ready) modules.Shutdown(*engine);
    apptest::ForgetProcessState();
    engine.reset();
    apptest::ForgetProcessState();
  }
  LevelGame(const LevelGame&) = delete;
  LevelGame& operator=(const LevelGame&) = delete;

  /// One frame of exactly one physics step.
  void Step() { engine->Frame(engine->GetTime().FixedDeltaTime()); }
  /// Runs the opening frames; false when no hero is playing after them.
  bool Warm() {
    for (int i = 0; i < kWarmFrames; ++i) Step();
    nightwick::HeroActor* hero = nightwick::HeroActor::ActiveHero(engine->GetWorld());
    if (!hero || !hero->IsAlive()) problem = "no hero is playing level 0 after the opening frames";
    return problem.empty();
  }
  std::string RendererName() const {
    SDL_RendererInfo info{};
    if (modules.renderer && modules.renderer->Native() &&
        SDL_GetRendererInfo(modules.renderer->Native(), &info) == 0)
      return info.name;
    return "?";
  }

  nwtest::TempDir data;
  std::unique_ptr<nw::Engine> engine;
  nw::EngineModules modules;
  bool ready = false;
  std::string problem;
};

// ---- Logic per physics step ----

/// A measured step, kept out of line so that a profiler can count just these (callgrind
/// `--toggle-collect='*MeasuredStep*'`): the opening frames and the restarts stay out of the figure.
[[gnu::noinline]] void MeasuredStep(LevelGame& game) {
  game.Step();
}

void BM_LevelLogicPerStep(benchmark::State& state) {
  auto game = std::make_unique<LevelGame>(Backend::Offscreen);
  if (!game->ready || !game->Warm()) {
    state.SkipWithError(game->problem.c_str());
    return;
  }
  const size_t bodies = game->modules.physics->BodyCount();
  int frame = 0;
  for (auto _ : state) {
    MeasuredStep(*game);
    if (++frame == kRunFrames) {
      // A fresh run, so the measured frames stay frames of play.
      state.PauseTiming();
      game.reset();
      game = std::make_unique<LevelGame>(Backend::Offscreen);
      if (!game->ready || !game->Warm()) {
        state.SkipWithError(game->problem.c_str());
        break;
      }
      frame = 0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(bodies);
  state.SetLabel("a headless frame of level 0 with one physics step: every hook, the step, no drawing");
}
BENCHMARK(BM_LevelLogicPerStep)->Unit(benchmark::kMicrosecond);
// The same over a fixed four runs' worth of steps, so that instruction counts (callgrind) of two builds
// cover the same frames of play: the cost of a step grows as a run raises shadows.
BENCHMARK(BM_LevelLogicPerStep)
    ->Name("BM_LevelLogicPerStep/fixed")
    ->Iterations(4 * kRunFrames)
    ->Unit(benchmark::kMicrosecond);

/// A Box2D world holding copies of the game world's bodies and fixtures as they stand now.
struct BareWorld {
  std::unique_ptr<b2World> world;
  int fixtures = 0;
};

b2Vec2 B2(nw::Vec2 v) {
  return {v.x, v.y};
}

/// `p` (world units) in the frame of a body at `origin` turned by `radians`.
b2Vec2 InBody(nw::Vec2 p, nw::Vec2 origin, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  const float dx = p.x - origin.x, dy = p.y - origin.y;
  return {c * dx + s * dy, -s * dx + c * dy};
}

BareWorld CopyWorld(nw::Engine& engine, const nw::Physics& physics) {
  BareWorld bare;
  bare.world = std::make_unique<b2World>(B2(physics.Gravity()));
  nw::World& world = engine.GetWorld();
  std::vector<std::pair<const nw::Rigidbody2D*, b2Body*>> bodies;
  for (const nw::Rigidbody2D* rb : world.FindAll<nw::Rigidbody2D>()) {
    if (!rb->IsActiveAndEnabled()) continue;
    const nw::GameObject& o = rb->Object();
    b2BodyDef def;
    def.type = rb->GetBodyType() == nw::BodyType::Dynamic     ? b2_dynamicBody
               : rb->GetBodyType() == nw::BodyType::Kinematic ? b2_kinematicBody
                                                              : b2_staticBody;
    def.position = {o.Position().x, o.Position().y};
    def.angle = o.Rotation() * b2_pi / 180;
    def.linearVelocity = B2(rb->LinearVelocity());
    def.angularVelocity = rb->AngularVelocity() * b2_pi / 180;
    def.gravityScale = rb->GravityScale();
    def.linearDamping = rb->LinearDrag();
    def.fixedRotation = rb->FixedRotation();
    def.awake = rb->IsAwake();
    // What moves in the game keeps moving: a copy left alone would fall asleep and cost nothing.
    def.allowSleep = !rb->IsAwake();
    bodies.emplace_back(rb, bare.world->CreateBody(&def));
  }
  // A collider joins its rigidbody's body, or has a static body of its own, as in the game.
  auto bodyFor = [&](const nw::Collider& c) -> b2Body* {
    if (const nw::Rigidbody2D* rb = c.AttachedRigidbody())
      for (auto& [owner, body] : bodies)
        if (owner == rb) return body;
    b2BodyDef def;
    def.position = {c.Object().Position().x, c.Object().Position().y};
    def.angle = c.Object().Rotation() * b2_pi / 180;
    return bare.world->CreateBody(&def);
  };
  auto addFixture = [&](const nw::Collider& c, b2Body* body, const b2Shape& shape) {
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = c.IsTrigger();
    fd.friction = c.Friction();
    fd.restitution = c.Bounciness();
    fd.filter.categoryBits = static_cast<uint16_t>(1u << c.Layer());
    fd.filter.maskBits = static_cast<uint16_t>(c.CollidesWith());
    fd.density = 1;
    body->CreateFixture(&fd);
    ++bare.fixtures;
  };
  for (const nw::BoxCollider2D* box : world.FindAll<nw::BoxCollider2D>()) {
    if (!box->IsSimulated()) continue;
    const nw::GameObject& o = box->Object();
    const nw::Vec3 scale = o.LossyScale();
    if (std::fabs(box->Size().x * scale.x) < b2_linearSlop ||
        std::fabs(box->Size().y * scale.y) < b2_linearSlop)
      continue;  // Box2D cannot hold a flat box
    b2Body* body = bodyFor(*box);
    const nw::Vec2 half{box->Size().x / 2, box->Size().y / 2}, off = box->Offset();
    const nw::Vec2 origin{body->GetPosition().x, body->GetPosition().y};
    b2Vec2 corners[4];
    const nw::Vec2 local[4] = {{off.x - half.x, off.y - half.y},
                               {off.x + half.x, off.y - half.y},
                               {off.x + half.x, off.y + half.y},
                               {off.x - half.x, off.y + half.y}};
    for (int i = 0; i < 4; ++i) {
      const nw::Vec3 w = o.TransformPoint({local[i].x, local[i].y, 0});
      corners[i] = InBody({w.x, w.y}, origin, body->GetAngle());
    }
    b2PolygonShape shape;
    shape.Set(corners, 4);
    addFixture(*box, body, shape);
  }
  for (const nw::CircleCollider2D* circle : world.FindAll<nw::CircleCollider2D>()) {
    if (!circle->IsSimulated()) continue;
    b2Body* body = bodyFor(*circle);
    const nw::GameObject& o = circle->Object();
    const nw::Vec3 c = o.TransformPoint({circle->Offset().x, circle->Offset().y, 0});
    const nw::Vec3 scale = o.LossyScale();
    b2CircleShape shape;
    shape.m_p = InBody({c.x, c.y}, {body->GetPosition().x, body->GetPosition().y}, body->GetAngle());
    shape.m_radius = circle->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    addFixture(*circle, body, shape);
  }
  // The game gives each body the mass it names, whatever its colliders' size.
  for (auto& [rb, body] : bodies) {
    if (body->GetType() != b2_dynamicBody) continue;
    b2MassData mass;
    body->GetMassData(&mass);
    mass.mass = rb->Mass();
    body->SetMassData(&mass);
  }
  return bare;
}

/// The bare world's measured step, out of line for the same reason as MeasuredStep.
[[gnu::noinline]] void MeasuredBareStep(b2World& world, float dt) {
  world.Step(dt, 8, 3);
}

void BM_LevelBareBox2DStep(benchmark::State& state) {
  LevelGame game(Backend::Offscreen);
  if (!game.ready || !game.Warm()) {
    state.SkipWithError(game.problem.c_str());
    return;
  }
  BareWorld bare = CopyWorld(*game.engine, *game.modules.physics);
  const float dt = game.engine->GetTime().FixedDeltaTime();
  for (int i = 0; i < 10; ++i) bare.world->Step(dt, 8, 3);  // the first contacts
  for (auto _ : state) MeasuredBareStep(*bare.world, dt);
  state.counters["bodies"] = bare.world->GetBodyCount();
  state.counters["fixtures"] = bare.fixtures;
  state.SetLabel("Box2D alone stepping copies of level 0's bodies (same gravity, iterations, filters)");
}
BENCHMARK(BM_LevelBareBox2DStep)->Unit(benchmark::kMicrosecond);
// A fixed count too: what the copy costs drifts as its bodies move on, so instruction counts of the
// bare step compare only over the same number of steps.
BENCHMARK(BM_LevelBareBox2DStep)
    ->Name("BM_LevelBareBox2DStep/fixed")
    ->Iterations(4 * kRunFrames)
    ->Unit(benchmark::kMicrosecond);

// ---- One drawn frame of the level ----

void DrawLevelFrames(benchmark::State& state, Backend backend) {
  LevelGame game(backend);
  if (!game.ready) {
    state.SkipWithError(("no game with this backend here: " + game.problem).c_str());
    return;
  }
  if (!game.Warm()) {
    state.SkipWithError(game.problem.c_str());
    return;
  }
  nw::Renderer& renderer = *game.modules.renderer;
  for (auto _ : state) {
    // Each drawn frame is the next frame of play: a software renderer redraws only what changed.
    state.PauseTiming();
    game.Step();
    state.ResumeTiming();
    renderer.DrawFrame();
    if (renderer.HasWindow()) renderer.EndFrame(*game.engine);  // present, so the backend does it all
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = static_cast<double>(renderer.SpriteCount());
  state.SetLabel("level 0 mid-run, SDL renderer '" + game.RendererName() + "'");
}

void BM_LevelDrawOffscreen(benchmark::State& state) {
  DrawLevelFrames(state, Backend::Offscreen);
}
BENCHMARK(BM_LevelDrawOffscreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The window backends need a display (Xvfb on a machine without one); the OpenGL one is a software
// rasteriser there too. CPU time counts every thread (the rasteriser draws on its own).
void BM_LevelDrawWindowSoftware(benchmark::State& state) {
  DrawLevelFrames(state, Backend::WindowSoftware);
}
BENCHMARK(BM_LevelDrawWindowSoftware)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_LevelDrawWindowOpenGL(benchmark::State& state) {
  DrawLevelFrames(state, Backend::WindowOpenGL);
}
BENCHMARK(BM_LevelDrawWindowOpenGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- Start-up ----

// From nothing to the home screen's first drawn frame: engine, modules (window, atlases, audio), the
// first scene, one frame and its drawing. Later iterations find the files in the system's cache.
void StartUp(benchmark::State& state, Backend backend) {
  for (auto _ : state) {
    auto game = std::make_unique<LevelGame>(backend, false);
    if (!game->ready) {
      state.SkipWithError(("no game with this backend here: " + game->problem).c_str());
      break;
    }
    game->engine->Frame(1.0 / 60);
    game->modules.renderer->DrawFrame();
    if (game->modules.renderer->HasWindow()) game->modules.renderer->EndFrame(*game->engine);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}

void BM_StartUpOffscreen(benchmark::State& state) {
  StartUp(state, Backend::Offscreen);
}
BENCHMARK(BM_StartUpOffscreen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartUpWindowSoftware(benchmark::State& state) {
  StartUp(state, Backend::WindowSoftware);
}
BENCHMARK(BM_StartUpWindowSoftware)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
