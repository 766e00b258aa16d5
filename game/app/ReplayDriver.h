#pragma once
// The engine's side of replays. Every run (a "Game" scene) begins here: the driver gives it a fresh random
// seed and, every physics step, keeps the pad's input and the state it left (the hero's position and the
// score) for the replay recorder (services/ReplayRecorder). A playback begins here too: the recording's
// level is selected and a run loaded, seeded with the recording's seed, and every step the pad is fed the
// recorded input instead of the devices' while the driver compares the state with the recording's
// checksums; the first difference stops the playback with a message. It also keeps the frames between
// steps (frame work such as animators and routines runs between them), and a playback runs its steps in
// the same frames. A playback never touches the save.
// The run's simulation must depend on nothing else: time advances in whole steps (step-locked game time).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "nw/core/Engine.h"
#include "nw/core/LifeToken.h"
#include "services/Recording.h"
#include "services/ReplayRun.h"

namespace nightwick {

/// See the top of this file. A module of the engine, added at start-up.
class ReplayDriver : public nw::Module, public ReplayRun {
 public:
  /// How a playback ended.
  struct Outcome {
    bool matched = false;       ///< every step as recorded, to the end
    std::string message;        ///< what happened, for the player
    uint64_t steps = 0;         ///< steps played
    Recording::State state;     ///< the state after the last step played
    Recording::State recorded;  ///< the recording's final state
  };
  using EndListener = std::function<void(const Outcome&)>;

  /// Steps reserved for a run's input up front, so the step path does not allocate (the longest limit).
  static constexpr size_t RESERVED_STEPS = 60000;

  /// `version` names the game's version in recordings; the content hash is taken from the engine's content.
  ReplayDriver(nw::Engine& engine, std::string version);
  ~ReplayDriver() override;
  ReplayDriver(const ReplayDriver&) = delete;
  ReplayDriver& operator=(const ReplayDriver&) = delete;
  /// Adds a driver to `engine` and registers the game's recorder behind ReplayService over it, keeping
  /// recordings in the data folder's "replays/" (start-up).
  static ReplayDriver& Install(nw::Engine& engine, std::string version);
  /// The driver of `engine`, or nullptr.
  static ReplayDriver* Of(nw::Engine& engine);

  // ---- The run (GameScene) ----
  /// A run begins (its scene is created): seeds the random source, with the playback's seed in a playback.
  void BeginRun(int32_t level, int32_t hero);
  /// The run's scene is going.
  void EndRun();
  /// The player took a revive in this run.
  void NoteRevive(bool byMoney);
  /// In a playback: the revive the recording took at this step, if any.
  std::optional<Recording::Revive> PlaybackRevive() const;
  /// In a playback: the hero fell for good. Ends a playback that has steps left as not matching.
  void RunOver();
  /// In a playback: the recording's hero.
  std::optional<int32_t> PlaybackHero() const;

  // ---- Playback from outside ----
  /// Plays `recording` as soon as the application is up (`--replay`, `replay export`).
  void PlayOnStart(Recording recording) { _startPending = std::move(recording); }
  /// Called when a playback ends; without one the game goes home.
  void SetEndListener(EndListener listener) { _onEnd = std::move(listener); }
  /// Steps a live recording holds at most: the reader's limit (lower in tests). A longer run is
  /// recorded up to it, so what is saved can always be read back and played.
  void SetStepLimit(uint32_t steps) { _stepLimit = steps; }
  /// The digest of the game's content, as recordings store it.
  uint64_t ContentHash() const { return _contentHash; }
  const std::string& Version() const { return _version; }
  /// The recording being played, or nullptr.
  const Recording* PlaybackRecording() const { return _playing ? &*_playing : nullptr; }
  /// Steps played in the playback so far.
  uint64_t PlaybackStep() const { return _index; }

  // ---- ReplayRun ----
  const Recording* LiveRun() const override { return _live ? &*_live : nullptr; }
  uint64_t LiveRunNumber() const override { return _runNumber; }
  double StepSeconds() const override;
  bool Playing() const override { return _playing.has_value() || _pending.has_value(); }
  bool Play(const Recording& recording, std::string& error) override;
  std::shared_ptr<nw::Texture> CaptureThumbnail() override;
  nw::LifeWatch Life() const override { return _life.Watch(); }

  // ---- Module ----
  /// Starts a playback asked for at start-up; feeds the pad the next step's input.
  void BeginFrame(nw::Engine& engine) override;
  /// Keeps (or checks) the step just run.
  void FixedStep(nw::Engine& engine, float dt) override;

 private:
  Recording::State currentState() const;
  /// The steps of a frame: in a playback, as many as the recorded frame ran.
  int plan(int due);
  void feed();
  void finish(bool matched, std::string message);

  nw::Engine& _engine;
  std::string _version;
  uint64_t _contentHash = 0;
  uint64_t _runNumber = 0;
  std::optional<Recording> _live;
  std::optional<Recording> _pending;
  std::optional<Recording> _playing;
  std::optional<Recording> _startPending;
  uint64_t _index = 0;
  uint32_t _framesSinceStep = 0;  // frames begun since the last step of the run
  uint32_t _stepLimit = Recording::MAX_STEPS;
  EndListener _onEnd;
  nw::LifeToken _life;
};

/// The digest of every file under `folder` (names and bytes, in name order).
uint64_t HashContentFolder(const std::filesystem::path& folder);

}  // namespace nightwick
