// A run recorded from scripted input and played back from its recording alone, in a fresh engine seeded
// otherwise: every one of 3,000 steps leaves the hero where the recorded run left it, with the same score;
// a run recorded in slow frames plays back the same in even ones; the result screen's playback button plays
// the run that ended; and a recording altered at one step is stopped with a message where it goes otherwise.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "app/GameApplication.h"
#include "app/GameScene.h"
#include "app/LaunchOptions.h"
#include "app/ReplayDriver.h"
#include "app/UIEvents.h"
#include "data/GameIdentity.h"
#include "framework/LumControlCenter.h"
#include "game/app/AppFixture.h"
#include "game/scenario/HeadlessGame.h"
#include "nw/core/Engine.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "services/ReplayRecorder.h"
#include "services/ReplayService.h"
#include "stage/SpriteManager.h"

namespace scenario {
namespace {

using nightwick::Recording;
using nightwick::ReplayDriver;

constexpr size_t STEPS = 3000;

/// Keeps the state every step leaves, as the driver sees it.
class StepLog : public nw::Module {
 public:
  void FixedStep(nw::Engine& engine, float) override {
    Recording::State s;
    if (const auto* hero = nightwick::HeroActor::ActiveHero(engine.GetWorld())) {
      s.heroX = hero->Object().Position().x;
      s.heroY = hero->Object().Position().y;
    } else {
      return;
    }
    if (const auto* counter = nightwick::GameCounter::CurrentGame(engine.GetWorld()))
      s.score = counter->Score();
    states.push_back(s);
  }
  std::vector<Recording::State> states;
};

/// Runs left and right, jumping now and then, for as many frames as the run needs.
std::string Script() {
  std::map<int, std::vector<std::string>> at;
  for (int f = 10; f < 4200; f += 97) {
    const char* key = (f / 97) % 3 == 0 ? "A" : "D";
    at[f].push_back(std::string("key down ") + key);
    at[f + 60].push_back(std::string("key up ") + key);
    at[f + 20].push_back("key down Space");
    at[f + 22 + (f % 7) * 3].push_back("key up Space");
  }
  std::string s;
  for (const auto& [f, events] : at)
    for (const std::string& e : events) s += std::to_string(f) + " " + e + "\n";
  return s;
}

/// An engine as `nightwick --headless` makes it, with the game's replays.
class ReplayRun : public ::testing::Test {
 protected:
  void Start(uint64_t seed, std::optional<int32_t> level, const std::string& script) {
    Stop();
    ForgetRunState();
    engine = MakeHeadlessEngine(seed);
    std::string error;
    ready = CreateHeadlessModules(*engine, modules, seed,
                                  (dir.path / ("data" + std::to_string(seed))).string(), error);
    ASSERT_TRUE(ready) << error;
    if (!script.empty()) {
      ASSERT_TRUE(modules.input->LoadScriptText(script, &error)) << error;
    }
    driver = &ReplayDriver::Install(*engine, "test");
    log = &engine->AddModule(std::make_unique<StepLog>());
    auto& options = engine->AddModule(std::make_unique<nightwick::LaunchOptions>());
    options.startLevel = level;
    ASSERT_TRUE(engine->Scenes().LoadNow("Home", &error)) << error;
  }
  void Stop() {
    if (ready) modules.Shutdown(*engine);
    ready = false;
    engine.reset();
    modules = nw::EngineModules();
  }
  void TearDown() override {
    Stop();
    ForgetRunState();
  }
  /// One frame (1/60 s unless `seconds`), with the hero kept from harm so the run lasts (the same in both
  /// runs).
  void Frame(double seconds = 1.0 / 60.0) {
    engine->Frame(seconds);
    if (auto* hero = nightwick::HeroActor::ActiveHero(engine->GetWorld())) hero->SetInvincible(true);
  }
  nightwick::GameApplication* App() const { return nightwick::GameApplication::Instance(engine->GetWorld()); }
  nightwick::ReplayRecorder& Recorder() {
    return *static_cast<nightwick::ReplayRecorder*>(nightwick::ReplayService::Instance().Service());
  }

  /// Records a scripted run of level 1 until it has STEPS steps; its recording and every step's state.
  /// With `slowFrames` the frames take from 1/60 s to 0.07 s, running up to three steps each.
  void Record(Recording& rec, std::vector<Recording::State>& states, bool slowFrames = false) {
    Start(1, 1, Script());
    nightwick::ReplayService& replay = nightwick::ReplayService::Instance();
    for (int f = 0; f < 20 && !replay.IsRecording(); ++f) Frame();
    ASSERT_TRUE(replay.IsRecording()) << "the run started recording";
    replay.SetUnlimitedLength();
    constexpr double kSlow[] = {1.0 / 60, 0.05, 1.0 / 30, 0.07, 1.0 / 60, 0.0};
    for (int f = 0; f < 5000 && log->states.size() < STEPS; ++f) Frame(slowFrames ? kSlow[f % 6] : 1.0 / 60);
    ASSERT_GE(log->states.size(), STEPS);
    replay.StopRecord();
    ASSERT_NE(Recorder().Kept(), nullptr);
    rec = *Recorder().Kept();
    states = log->states;
  }

  /// Plays `rec` in a fresh engine seeded otherwise; how it ended.
  std::optional<ReplayDriver::Outcome> Play(const Recording& rec) {
    Start(99, std::nullopt, "");
    std::optional<ReplayDriver::Outcome> outcome;
    driver->SetEndListener([&outcome](const ReplayDriver::Outcome& o) { outcome = o; });
    driver->PlayOnStart(rec);
    for (int f = 0; f < 5000 && !outcome; ++f) Frame();
    return outcome;
  }

  apptest::TempDir dir;
  std::unique_ptr<nw::Engine> engine;
  nw::EngineModules modules;
  ReplayDriver* driver = nullptr;
  StepLog* log = nullptr;
  bool ready = false;
};

TEST_F(ReplayRun, APlaybackRepeatsEveryStepOfTheRecordedRun) {
  Recording rec;
  std::vector<Recording::State> recorded;
  Record(rec, recorded);
  ASSERT_GE(rec.steps.size(), STEPS);
  EXPECT_LT(rec.Encode().size(), 8000u) << "a few kilobytes a minute";
  int moves = 0, jumps = 0;
  for (const Recording::Step& s : rec.steps) moves += s.move != 0, jumps += s.jump;
  EXPECT_GT(moves, 500) << "the script moved the hero";
  EXPECT_GT(jumps, 50) << "and jumped";

  const auto outcome = Play(rec);
  ASSERT_TRUE(outcome.has_value()) << "the playback ended";
  EXPECT_TRUE(outcome->matched) << outcome->message;
  EXPECT_EQ(outcome->steps, rec.steps.size());
  ASSERT_GE(log->states.size(), rec.steps.size());
  for (size_t i = 0; i < rec.steps.size(); ++i)
    ASSERT_EQ(log->states[i], recorded[i])
        << "step " << i << ": hero at (" << log->states[i].heroX << ", " << log->states[i].heroY
        << "), recorded (" << recorded[i].heroX << ", " << recorded[i].heroY << ")";
  EXPECT_EQ(outcome->state, rec.final);
}

// A run longer than a recording may hold is recorded up to the limit and plays back as far.
TEST_F(ReplayRun, ARunLongerThanARecordingHoldsIsRecordedUpToTheLimitAndPlaysBack) {
  Start(1, 1, Script());
  driver->SetStepLimit(500);
  nightwick::ReplayService& replay = nightwick::ReplayService::Instance();
  for (int f = 0; f < 20 && !replay.IsRecording(); ++f) Frame();
  ASSERT_TRUE(replay.IsRecording());
  replay.SetUnlimitedLength();
  for (int f = 0; f < 5000 && log->states.size() < 1500; ++f) Frame();
  ASSERT_GE(log->states.size(), 1500u) << "the run went on past the limit";
  replay.StopRecord();
  ASSERT_NE(Recorder().Kept(), nullptr);
  const Recording rec = *Recorder().Kept();
  EXPECT_EQ(rec.steps.size(), 500u);
  EXPECT_EQ(rec.final, log->states[499]);
  const auto outcome = Play(rec);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->matched) << outcome->message;
  EXPECT_EQ(outcome->steps, 500u);
}

// A window that could not keep up ran several steps in some frames, and frame work (routines, animators)
// then came after the last of them; the playback runs its frames the same way, at any pace.
TEST_F(ReplayRun, ARunRecordedInSlowFramesPlaysBackTheSameInEvenOnes) {
  Recording rec;
  std::vector<Recording::State> recorded;
  Record(rec, recorded, true);
  size_t shared = 0;
  for (const Recording::Step& s : rec.steps) shared += s.frames == 0;
  EXPECT_GT(shared, 500u) << "slow frames ran several steps";
  const auto outcome = Play(rec);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->matched) << outcome->message;
  ASSERT_GE(log->states.size(), rec.steps.size());
  for (size_t i = 0; i < rec.steps.size(); ++i) ASSERT_EQ(log->states[i], recorded[i]) << "step " << i;
}

// The result screen's playback button: the run that just ended plays again, as it went, then home.
TEST_F(ReplayRun, ThePlaybackButtonOfTheResultScreenPlaysTheRunThatEnded) {
  Start(1, 1, Script());
  nightwick::ReplayService& replay = nightwick::ReplayService::Instance();
  auto run = [this] { return dynamic_cast<nightwick::GameScene*>(App()->ActiveScene()); };
  int f = 0;
  for (; f < 3000 && !(run() && run()->CurrentPopUI()); ++f) engine->Frame(1.0 / 60.0);  // harm allowed
  ASSERT_TRUE(run() && run()->CurrentPopUI()) << "the hero fell";
  if (run()->CurrentPopUI() == run()->RetryUI()) {
    nightwick::LumControlCenter::Instance().FireEvent(nightwick::UIEvents::EVENT_NO_RETRY);
    for (int i = 0; i < 120 && run()->CurrentPopUI() != run()->ResultUI(); ++i) engine->Frame(1.0 / 60.0);
  }
  ASSERT_EQ(run()->CurrentPopUI(), run()->ResultUI());
  for (int i = 0; i < 300 && !Recorder().Kept(); ++i) engine->Frame(1.0 / 60.0);  // once it has shown
  ASSERT_NE(Recorder().Kept(), nullptr) << "the result screen stopped the recording";
  const Recording kept = *Recorder().Kept();
  const int32_t score = nightwick::GameCounter::CurrentGame(engine->GetWorld())->Score();

  std::optional<ReplayDriver::Outcome> outcome;
  driver->SetEndListener([&outcome](const ReplayDriver::Outcome& o) { outcome = o; });
  replay.Preview();
  for (int i = 0; i < 5000 && !outcome; ++i) engine->Frame(1.0 / 60.0);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->matched) << outcome->message;
  EXPECT_EQ(outcome->steps, kept.steps.size());
  EXPECT_EQ(outcome->state.score, score);
}

TEST_F(ReplayRun, APlaybackThatGoesOtherwiseStopsWithAMessage) {
  Recording rec;
  std::vector<Recording::State> recorded;
  Record(rec, recorded);
  // For two seconds from step 1000 the hero runs right and jumps instead.
  for (size_t i = 1000; i < 1100; ++i) rec.steps[i] = {1, true};
  const auto outcome = Play(rec);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->matched);
  EXPECT_NE(outcome->message.find("otherwise than recorded"), std::string::npos) << outcome->message;
  EXPECT_GT(outcome->steps, 1000u);
  EXPECT_LE(outcome->steps, 1100u + Recording::CHECK_EVERY) << "stopped at the first checksum after";
}

}  // namespace
}  // namespace scenario
