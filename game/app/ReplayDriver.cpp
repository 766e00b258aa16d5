/*
 * Records each run step by step and plays recordings back by steering three things: the random
 * seed, the pad's input and the number of physics steps in a frame. Play parks a recording in
 * _pending and asks for a game; the new scene's BeginRun moves it to _playing, or starts a fresh
 * _live recording if none waits. In each frame plan sets the step count, BeginFrame feeds the pad,
 * and FixedStep stores or checks the step that has run. Playbacks that end in a result, early or
 * at the last step, go through finish, while one that is merely left is dropped by EndRun or
 * BeginRun.
 */
#include "app/ReplayDriver.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "actors/GameCounter.h"
#include "actors/GamePad.h"
#include "actors/HeroActor.h"
#include "app/GameAppCommands.h"
#include "app/GameApplication.h"
#include "app/GameScene.h"
#include "framework/LumControlCenter.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/platform/Platform.h"
#include "nw/render/Renderer.h"
#include "nw/render/Texture.h"
#include "services/ReplayRecorder.h"
#include "services/ReplayService.h"

namespace nightwick {

// Chains one running hash through each file's relative name and bytes. Names are taken relative to
// the folder, so the same content gives the same digest wherever it is installed.
uint64_t HashContentFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // Errors end the walk instead of throwing; a folder that cannot be opened gives the hash of the
  // starting word alone.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration has no specified order, and the chained hash depends on order, so without
  // the sort equal folders could differ.
  std::sort(files.begin(), files.end());
  uint64_t h = Fnv1a64("content");
  std::vector<char> buffer(1 << 16);
  for (const auto& file : files) {
    h = Fnv1a64(file.lexically_relative(folder).generic_string(), h);
    std::ifstream in(file, std::ios::binary);
    // The last, short read sets the stream's fail state but still delivers bytes, hence the gcount
    // test. A 70000-byte file gives 65536 bytes, then 4464, then 0, which ends the loop.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      h = Fnv1a64(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())), h);
  }
  return h;
}

ReplayDriver::ReplayDriver(nw::Engine& engine, std::string version)
    : _engine(engine),
      _version(std::move(version)),
      _contentHash(HashContentFolder(engine.GetContent().ContentDir())) {
  // Timed things (routines, tweens, animators) then advance in whole steps, however long frames take.
  engine.GetTime().SetStepLockedGameTime(true);
  // The planner captures this, so the destructor has to take it out again before the driver is
  // gone.
  engine.GetTime().SetStepPlanner([this](int due) { return plan(due); });
}

ReplayDriver::~ReplayDriver() {
  _engine.GetTime().SetStepPlanner(nullptr);
}

// Runs once a frame and counts frames since the last step. With recorded frame gaps 1, 0, 0, 2 the
// first frame returns 3 steps, the next returns 0 as only one frame has passed, and the one after
// returns 1. The counter stops at the same cap in recording and playback, so a long recorded wait
// can still be reached.
int ReplayDriver::plan(int due) {
  if (_framesSinceStep < Recording::MAX_FRAMES_BETWEEN) ++_framesSinceStep;
  if (!_playing) return due;
  // A playback runs the recorded frames: the next step in the frame it came in, with the steps that
  // shared that frame; while time stands still (a death, a pause) it waits.
  const std::vector<Recording::Step>& steps = _playing->steps;
  if (_index >= steps.size() || _engine.GetTime().TimeScale() <= 0 || _framesSinceStep < steps[_index].frames)
    return 0;
  int count = 1;
  for (size_t i = _index + 1; i < steps.size() && steps[i].frames == 0; ++i) ++count;
  return count;
}

ReplayDriver& ReplayDriver::Install(nw::Engine& engine, std::string version) {
  auto& driver = engine.AddModule(std::make_unique<ReplayDriver>(engine, std::move(version)));
  std::filesystem::path folder;
  if (const nw::Platform* platform = engine.Get<nw::Platform>(); platform && !platform->DataDir().empty())
    folder = platform->DataDir() / "replays";
  auto recorder = std::make_unique<ReplayRecorder>(RecordingLibrary(folder));
  // The recorder reads runs through the driver, so the driver is added first and the recorder is
  // handed to the service only once attached.
  recorder->Attach(driver);
  ReplayService::Instance().SetService(std::move(recorder));
  return driver;
}

ReplayDriver* ReplayDriver::Of(nw::Engine& engine) {
  return engine.Get<ReplayDriver>();
}

double ReplayDriver::StepSeconds() const {
  return _engine.GetTime().FixedDeltaTime();
}

// Turns a waiting playback into the current one, or starts a new recording. The playback branch
// leaves _live and _runNumber alone, so the last recorded run stays readable while a playback
// runs.
void ReplayDriver::BeginRun(int32_t level, int32_t hero) {
  nw::Random& random = _engine.Rng();
  _framesSinceStep = 0;  // the run's frames count from its scene's creation
  if (_pending) {
    _playing = std::move(_pending);
    _pending.reset();
    _index = 0;
    random.Seed(_playing->seed);
    return;
  }
  // Any run that is not a playback ends one still going (the player left it for a fresh run).
  _playing.reset();
  // Draws a number from the running generator and reseeds with it, so that this single stored
  // number is enough to repeat the run's random sequence.
  const uint64_t seed = random.Engine()();
  random.Seed(seed);
  Recording run;
  run.gameVersion = _version;
  run.contentHash = _contentHash;
  run.seed = seed;
  run.level = level;
  run.hero = hero;
  run.steps.reserve(RESERVED_STEPS);
  run.states.reserve(RESERVED_STEPS);
  run.checksums.reserve(RESERVED_STEPS / Recording::CHECK_EVERY);
  // Replaces the previous run's recording, which is lost from here on unless it was kept before.
  _live = std::move(run);
  ++_runNumber;
}

void ReplayDriver::EndRun() {
  // A recording whose limit ended it is kept now, while its run's input is still here.
  if (_live) (void)ReplayService::Instance().IsRecording();
  // Only _playing is dropped. A recording that Play has put in _pending must outlive the old
  // scene, because the next BeginRun picks it up.
  if (_playing) {
    // Left before its end (home or a fresh run from the pause screen): nothing to report.
    _playing.reset();
    nw::Log::Info("Replay: playback left at step {0}", _index);
  }
}

void ReplayDriver::NoteRevive(bool byMoney) {
  // The step stored is the count of steps recorded so far, which matches _index in a playback: a
  // revive taken after 500 steps is stored with 500 and offered again when _index is 500.
  if (_live && !_playing) _live->revives.push_back({static_cast<uint32_t>(_live->steps.size()), byMoney});
}

std::optional<Recording::Revive> ReplayDriver::PlaybackRevive() const {
  if (!_playing) return std::nullopt;
  for (const Recording::Revive& r : _playing->revives)
    if (r.step == _index) return r;
  return std::nullopt;
}

void ReplayDriver::RunOver() {
  if (!_playing) return;
  if (_index < _playing->steps.size())
    finish(false, "the hero fell for good at step " + std::to_string(_index) +
                      "; the recording goes on to step " + std::to_string(_playing->steps.size()));
}

std::optional<int32_t> ReplayDriver::PlaybackHero() const {
  if (_playing) return _playing->hero;
  // Until BeginRun has run, the recording is still in _pending, and the hero is needed by then
  // because BeginRun takes it as an argument.
  if (_pending) return _pending->hero;
  return std::nullopt;
}

// Makes all its checks before changing anything, so a refusal leaves the current run as it was and
// only fills the error.
bool ReplayDriver::Play(const Recording& recording, std::string& error) {
  if (const std::string why = recording.Mismatch(_version, _contentHash); !why.empty()) {
    error = "this recording cannot be played: " + why;
    return false;
  }
  // With no steps plan would return 0 for good, FixedStep would not be reached and the playback
  // could not end.
  if (recording.steps.empty()) {
    error = "this recording holds no steps";
    return false;
  }
  GameApplication* app = GameApplication::Instance(_engine.GetWorld());
  if (!app || app->LoadingInProgress()) {
    error = app ? "a scene is loading; try again" : "the game is not running";
    return false;
  }
  // Set before the command, since the scene it loads calls BeginRun, which would otherwise start
  // an ordinary recording.
  _pending = recording;
  app->SetSelectLevel(recording.level);
  LumControlCenter::Instance().ExecuteCommand(GameAppCommands::PLAY_GAME);
  // From a finished run's result screen, where time stands still: the playback's run goes at full pace.
  if (auto* run = dynamic_cast<GameScene*>(app->ActiveScene())) run->ResumeGame();
  nw::Log::Info("Replay: playing {0} steps of level {1}", recording.steps.size(), recording.level);
  return true;
}

std::shared_ptr<nw::Texture> ReplayDriver::CaptureThumbnail() {
  nw::Renderer* renderer = _engine.Get<nw::Renderer>();
  if (!renderer || !renderer->IsReady()) return nullptr;
  std::unique_ptr<nw::Texture> texture = renderer->CreateTexture(renderer->CaptureScreen());
  return std::shared_ptr<nw::Texture>(std::move(texture));
}

// Without a hero or a counter in the world the matching fields keep their defaults.
Recording::State ReplayDriver::currentState() const {
  Recording::State state;
  nw::World& world = _engine.GetWorld();
  if (const HeroActor* hero = HeroActor::ActiveHero(world)) {
    const nw::Vec3 p = hero->Object().Position();
    state.heroX = p.x;
    state.heroY = p.y;
  }
  if (const GameCounter* counter = GameCounter::CurrentGame(world)) state.score = counter->Score();
  return state;
}

void ReplayDriver::feed() {
  GamePad* pad = GamePad::Instance(_engine.GetWorld());
  if (!pad) return;
  if (!_playing || _index >= _playing->steps.size()) {
    pad->SetReplayInput(std::nullopt);
    return;
  }
  const Recording::Step& step = _playing->steps[_index];
  pad->SetReplayInput(GamePad::PadInput{step.move, step.jump});
}

void ReplayDriver::BeginFrame(nw::Engine&) {
  if (_startPending) {
    const GameApplication* app = GameApplication::Instance(_engine.GetWorld());
    if (app && !app->LoadingInProgress()) {
      // Moving out of an optional leaves it engaged, so the reset is what makes this a single
      // attempt rather than one in every frame.
      Recording recording = std::move(*_startPending);
      _startPending.reset();
      std::string error;
      if (!Play(recording, error)) {
        // Dropped first so that finish does not report another playback's final state as the
        // recorded one.
        _playing.reset();
        finish(false, error);
      }
    }
  }
  // Supplies the frame's first step; FixedStep feeds any further steps of the same frame.
  if (_playing) feed();
}

void ReplayDriver::FixedStep(nw::Engine&, float) {
  if (!_live && !_playing) return;
  const GamePad* pad = GamePad::Instance(_engine.GetWorld());
  if (!pad) return;  // between a run's scene going and the next one's coming
  const Recording::State state = currentState();
  if (!_playing) {
    if (_live->steps.size() >= _stepLimit) return;  // full: it ends at the state it reached
    const GamePad::PadInput input = pad->StepInput();
    // The frame count is stored before it is cleared, so a second step in the same frame gets 0,
    // the mark by which plan groups steps.
    _live->steps.push_back({input.move, input.jump, _framesSinceStep});
    _framesSinceStep = 0;
    _live->NoteState(state);
    return;
  }
  ++_index;
  _framesSinceStep = 0;
  const Recording& rec = *_playing;
  if (_index % Recording::CHECK_EVERY == 0) {
    // The index has just been raised, so it equals the steps played: after CHECK_EVERY steps this
    // is checksum 0, after twice as many checksum 1.
    const size_t check = _index / Recording::CHECK_EVERY - 1;
    if (check < rec.checksums.size() && rec.checksums[check] != state.Checksum()) {
      char text[160];
      std::snprintf(
          text, sizeof text,
          "the run went otherwise than recorded by step %llu (%.2f s): hero at (%.4f, %.4f), score %d",
          static_cast<unsigned long long>(_index), _index * StepSeconds(), state.heroX, state.heroY,
          state.score);
      // finish destroys the recording that rec refers to, so the text is built before the call and
      // nothing may touch rec after it.
      finish(false, text);
      return;
    }
  }
  if (_index >= rec.steps.size()) {
    const bool same = state == rec.final;
    finish(same, same ? "played as recorded" : "the last step ended otherwise than recorded");
    return;
  }
  feed();
}

// Copies what it needs from _playing before the reset, and clears both recordings before calling
// the listener, which therefore sees no playback in progress.
void ReplayDriver::finish(bool matched, std::string message) {
  Outcome outcome;
  outcome.matched = matched;
  outcome.message = std::move(message);
  outcome.steps = _index;
  outcome.state = currentState();
  if (_playing) outcome.recorded = _playing->final;
  _playing.reset();
  _pending.reset();
  if (GamePad* pad = GamePad::Instance(_engine.GetWorld())) pad->SetReplayInput(std::nullopt);
  nw::Log::Info("Replay: {0} after {1} steps", outcome.message, outcome.steps);
  if (_onEnd) {
    _onEnd(outcome);
    return;
  }
  LumControlCenter::Instance().ExecuteCommand(GameAppCommands::GO_HOME);
}

}  // namespace nightwick
