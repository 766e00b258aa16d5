/*
 * Decides which leading part of the live run's input becomes a recording, and keeps, saves and
 * replays it. Shown time is counted in steps: _shownBefore holds the finished stretches and
 * _segmentStart marks where the current one began. No timer watches the limit; the state queries
 * and StopRecord call settle, which ends a recording that has reached it, and keep then copies the
 * run, cuts the copy to the end step and hands it to the library.
 */
#include "services/ReplayRecorder.h"

#include <algorithm>
#include <cmath>

#include "nw/core/Log.h"
#include "services/ReplayService.h"

namespace nightwick {

void ReplayRecorder::Attach(ReplayRun& run) {
  _run = &run;
  _runLife = run.Life();
}

// The other methods reach the game through here and not through _run, which dangles once the game
// is gone.
ReplayRun* ReplayRecorder::run() const {
  return _run && _runLife.Alive() ? _run : nullptr;
}

uint64_t ReplayRecorder::now() const {
  const ReplayRun* r = run();
  const Recording* live = r ? r->LiveRun() : nullptr;
  return live ? live->steps.size() : 0;
}

uint64_t ReplayRecorder::limitSteps() const {
  const ReplayRun* r = run();
  const double step = r && r->StepSeconds() > 0 ? r->StepSeconds() : 0.02;
  // Rounded because the division may land just off a whole number: 30 s at 0.02 s is 1500 steps.
  return static_cast<uint64_t>(std::llround(_limitSeconds / step));
}

uint64_t ReplayRecorder::ShownSteps() const {
  if (!_recording) return 0;
  const uint64_t n = now();
  // now() falls to 0 when no run is live, so a count below _segmentStart adds nothing instead of
  // wrapping round.
  return _shownBefore + (_paused || n < _segmentStart ? 0 : n - _segmentStart);
}

void ReplayRecorder::settle() const {
  if (!_recording) return;
  const ReplayRun* r = run();
  if (!r || !r->LiveRun() || r->LiveRunNumber() != _runNumber) {
    // The run it recorded is over and its input gone: nothing left to keep.
    _recording = _paused = false;
    return;
  }
  if (_paused) return;
  // With a limit of 1500, a pause at step 400 and a resume at 1000, the end is 1000 + (1500 - 400)
  // = step 2100. A limit lowered below the steps already shown ends the recording at
  // _segmentStart.
  const uint64_t limit = limitSteps();
  if (ShownSteps() < limit) return;
  // The limit was reached at this step: the recording ends there, whenever it is noticed.
  keep(_segmentStart + (limit > _shownBefore ? limit - _shownBefore : 0));
  // Lets a recording that goes on under a raised limit count from here: from 1500 steps to 60000
  // leaves 58500.
  _shownBefore = limit;
  _recording = _paused = false;
}

void ReplayRecorder::keep(uint64_t endStep) const {
  const ReplayRun* r = run();
  const Recording* live = r ? r->LiveRun() : nullptr;
  if (!live) return;
  // A recording already saved from this run is rewritten in place, so going on does not add a
  // second file.
  const bool sameRun = _kept && _kept->seed == live->seed && !_keptFile.empty();
  Recording rec = *live;
  if (endStep < rec.steps.size()) {
    // Cut back to the end: the checksums and the final state up to it, the revives before it.
    rec.steps.resize(endStep);
    // An end at step 60 keeps 60 / 25 = 2 checksums, those after steps 25 and 50; the min stops
    // resize from adding zeros.
    rec.checksums.resize(
        std::min(rec.checksums.size(), static_cast<size_t>(endStep / Recording::CHECK_EVERY)));
    std::erase_if(rec.revives, [endStep](const Recording::Revive& v) { return v.step >= endStep; });
    // states[i] follows step i + 1, so an end at step 60 reads states[59].
    if (endStep > 0 && endStep <= live->states.size()) rec.final = live->states[endStep - 1];
  }
  rec.states.clear();
  rec.metadata = _metadata;
  std::string error;
  bool saved = false;
  if (sameRun) {
    saved = _library.Replace(_keptFile, rec, &error);
  } else if (auto file = _library.Save(rec, &error)) {
    _keptFile = *file;
    saved = true;
  } else {
    _keptFile.clear();
  }
  if (!saved) nw::Log::Warning("Replay: the recording is kept for this session only ({0})", error);
  _kept = std::move(rec);
}

bool ReplayRecorder::IsReady() const {
  settle();
  const ReplayRun* r = run();
  return r && r->LiveRun() && !r->Playing() && !_recording;
}

bool ReplayRecorder::IsRecording() const {
  settle();
  return _recording && !_paused;
}

bool ReplayRecorder::IsPaused() const {
  settle();
  return _recording && _paused;
}

void ReplayRecorder::StartRecord() {
  // Also guarantees that run() and LiveRun() are not null, which the lines below rely on.
  if (!IsReady()) return;
  const ReplayRun* r = run();
  const uint64_t number = r->LiveRunNumber();
  const Recording* live = r->LiveRun();
  // Started again in the run whose recording its limit ended (the player raised the limit): the same
  // recording goes on. Anything else is a new one.
  const bool goesOn = _kept && number == _runNumber && _kept->seed == live->seed;
  if (!goesOn) {
    _shownBefore = 0;
    _kept.reset();
    _keptFile.clear();
  }
  _runNumber = number;
  _segmentStart = now();
  _recording = true;
  _paused = false;
}

void ReplayRecorder::StopRecord() {
  settle();
  if (!_recording) return;
  // Stopping while paused drops what was played since the pause; pauses that were resumed stay in
  // the input, though not in the shown time.
  keep(_paused ? _pausedAt : now());
  _recording = _paused = false;
}

void ReplayRecorder::PauseRecord() {
  if (!IsRecording()) return;
  _pausedAt = now();
  // Must come before _paused is set, since ShownSteps leaves out the current stretch once paused.
  _shownBefore = ShownSteps();
  _paused = true;
}

void ReplayRecorder::ResumeRecord() {
  if (!IsPaused()) return;
  _paused = false;
  _segmentStart = now();
}

void ReplayRecorder::Preview() {
  ReplayRun* r = run();
  if (!r || !_kept) return;
  std::string error;
  if (!r->Play(*_kept, error)) nw::Log::Warning("Replay: {0}", error);
}

void ReplayRecorder::Discard() {
  if (!_keptFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(_keptFile, ec);
  }
  _kept.reset();
  _keptFile.clear();
}

void ReplayRecorder::Share() {
  if (_kept && !_keptFile.empty()) nw::Log::Info("Replay: the recording is {0}", _keptFile.string());
}

void ReplayRecorder::SetMetadata(const ReplayMetadata& metadata) {
  // Remembered even with nothing kept, because keep() stamps it on the next recording.
  _metadata = metadata;
  if (!_kept) return;
  // The title comes when the run finishes, which may be after its recording ended.
  _kept->metadata = metadata;
  std::string error;
  if (!_keptFile.empty() && !_library.Replace(_keptFile, *_kept, &error))
    nw::Log::Warning("Replay: {0}", error);
}

void ReplayRecorder::SetMaxLengthSeconds(int32_t seconds) {
  // Zero and negative lengths become one second; a running recording meets the new limit at the
  // next settle.
  _limitSeconds = std::clamp(seconds, 1, ReplayService::UNLIMIT_LENGTH);
}

void ReplayRecorder::ShowService() {
  ReplayRun* r = run();
  if (!r) return;
  const std::vector<std::filesystem::path> files = _library.Files();
  if (files.empty()) return;
  std::string error;
  std::optional<Recording> newest = RecordingLibrary::Load(files.back(), error);
  // Either failing call fills error, so one warning covers a damaged file and a refused playback.
  if (!newest || !r->Play(*newest, error)) nw::Log::Warning("Replay: {0}", error);
}

void ReplayRecorder::SetThumbnailTargetTexture(std::shared_ptr<nw::Texture> texture) {
  _thumbnailTarget = texture;
}

void ReplayRecorder::TakeThumbnail(ThumbnailCallback callback) {
  ReplayRun* r = run();
  std::shared_ptr<nw::Texture> picture = r ? r->CaptureThumbnail() : nullptr;
  // The callback runs before this returns, with nullptr and false when there is no game or no
  // picture.
  if (callback) callback(picture, picture != nullptr);
}

}  // namespace nightwick
