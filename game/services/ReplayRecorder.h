#pragma once
// The game's own recorder behind ReplayService. A "recording" here is the run's input, not pictures: the
// run is re-simulated from it in the engine (Preview), rendered to a video (`nightwick replay export`) or
// played from the command line (`--replay`). The run keeps the input of every step from its first one
// (ReplayRun::LiveRun); the recorder only decides how much of it a recording takes: a recording always
// starts at the run's first step, since a run cannot be re-simulated from its middle, and it ends where
// it was stopped, or where its shown time (the time not paused) reached the length limit. Stopping keeps
// it for Preview and saves it in the data folder's library with its title; Discard drops both.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "services/IReplayService.h"
#include "services/Recording.h"
#include "services/RecordingLibrary.h"
#include "services/ReplayRun.h"

namespace nightwick {

/// See the top of this file.
class ReplayRecorder : public IReplayService {
 public:
  explicit ReplayRecorder(RecordingLibrary library = RecordingLibrary()) : _library(std::move(library)) {}

  /// The running game it records (kept until that goes).
  void Attach(ReplayRun& run);

  bool Init() override { return true; }
  /// A new recording of the live run, or the one stopped by its limit in this run going on.
  void StartRecord() override;
  /// Ends the recording, keeps it for Preview and saves it in the library.
  void StopRecord() override;
  void PauseRecord() override;
  void ResumeRecord() override;
  /// Plays the kept recording back in the engine.
  void Preview() override;
  /// Drops the kept recording and its file.
  void Discard() override;
  /// Logs where the kept recording's file is: it is what a player shares.
  void Share() override;
  /// The title of the recording being made and of the kept one.
  void SetMetadata(const ReplayMetadata& metadata) override;
  /// The limit of shown time; at least one second, at most ReplayService::UNLIMIT_LENGTH.
  void SetMaxLengthSeconds(int32_t seconds) override;
  /// Always: every platform can keep a run's input.
  bool IsSupported() const override { return true; }
  /// A run is being played (not a playback) and no recording is running or paused.
  bool IsReady() const override;
  bool IsRecording() const override;
  bool IsPaused() const override;
  /// Plays the newest recording of the library.
  void ShowService() override;
  void SetThumbnailTargetTexture(std::shared_ptr<nw::Texture> texture) override;
  /// A picture of the screen now, into a new texture.
  void TakeThumbnail(ThumbnailCallback callback) override;

  /// The kept recording, or nullptr.
  const Recording* Kept() const { return _kept ? &*_kept : nullptr; }
  /// Where the kept recording was saved (empty when it could not be).
  const std::filesystem::path& KeptFile() const { return _keptFile; }
  /// The limit now, seconds.
  int32_t MaxLengthSeconds() const { return _limitSeconds; }
  /// Shown steps of the recording running now.
  uint64_t ShownSteps() const;
  const RecordingLibrary& Library() const { return _library; }

 private:
  ReplayRun* run() const;
  uint64_t now() const;
  uint64_t limitSteps() const;
  /// Ends a recording that reached its limit or whose run is over.
  void settle() const;
  void keep(uint64_t endStep) const;

  mutable RecordingLibrary _library;
  ReplayRun* _run = nullptr;
  nw::LifeWatch _runLife;
  int32_t _limitSeconds = 30;
  ReplayMetadata _metadata;
  std::weak_ptr<nw::Texture> _thumbnailTarget;
  // The recording running now. Mutable: a query notices a limit reached and ends the recording then.
  mutable bool _recording = false;
  mutable bool _paused = false;
  mutable uint64_t _runNumber = 0;     // the run it records
  mutable uint64_t _segmentStart = 0;  // the step where showing last began
  mutable uint64_t _shownBefore = 0;   // shown steps before that
  mutable uint64_t _pausedAt = 0;      // the step where it was paused
  mutable std::optional<Recording> _kept;
  mutable std::filesystem::path _keptFile;
};

}  // namespace nightwick
