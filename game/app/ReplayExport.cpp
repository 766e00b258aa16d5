/*
 * Turns a running playback into a video, one engine frame at a time. EndFrame opens the file at
 * the first frame that has both a playback and a ready renderer, mixes that frame's sound and adds
 * a picture for every second frame. Sound comes from following the audio module's voices and
 * reading their decoded clips at positions kept here between frames. The first error is stored and
 * stops all later capture, and Finish reports it.
 */
#include "app/ReplayExport.h"

#include <algorithm>

#include "app/ReplayDriver.h"
#include "nw/audio/Audio.h"
#include "nw/core/Log.h"
#include "nw/render/Renderer.h"

namespace nightwick {

ReplayExport::ReplayExport(nw::Engine& engine, std::filesystem::path out)
    : _engine(engine), _out(std::move(out)) {}

// A clip that fails to decode is cached as an empty vector, so it is tried and warned about once
// and then stays silent. The returned pointer stays valid as the cache grows, since map entries do
// not move.
const std::vector<float>* ReplayExport::clip(const std::string& path) {
  auto it = _clips.find(path);
  if (it == _clips.end()) {
    std::vector<float> samples;
    std::string error;
    if (!_video.DecodeSound(_engine.GetContent().AssetDir() / path, MAX_CLIP_SECONDS, samples, error))
      nw::Log::Warning("Replay export: {0}", error);  // the video goes on without that sound
    it = _clips.emplace(path, std::move(samples)).first;
  }
  return it->second.empty() ? nullptr : &it->second;
}

void ReplayExport::mix(size_t frames) {
  _mix.assign(frames * ReplayVideo::CHANNELS, 0.0f);
  for (auto& [id, playing] : _voices) playing.seen = false;
  if (const nw::Audio* audio = _engine.Get<nw::Audio>()) {
    audio->ForEachVoice([&](const nw::Audio::VoiceView& v) {
      // Generation goes in the high 32 bits and index in the low ones: generation 2, index 5 gives
      // 8589934597. A reused index with a new generation thus starts its clip afresh.
      const uint64_t key = (uint64_t{v.id.generation} << 32) | v.id.index;
      Playing& playing = _voices[key];  // a new voice starts at its beginning
      // Marked before the pause test, so a paused voice survives the sweep below and resumes where
      // it stopped.
      playing.seen = true;
      if (v.paused) return;
      const std::vector<float>* samples = clip(v.path);
      if (!samples) return;
      const size_t length = samples->size() / ReplayVideo::CHANNELS;
      for (size_t i = 0; i < frames; ++i) {
        if (playing.at >= length) {
          if (!v.loop) break;
          playing.at = 0;
        }
        _mix[2 * i] += (*samples)[2 * playing.at] * v.gain;
        _mix[2 * i + 1] += (*samples)[2 * playing.at + 1] * v.gain;
        ++playing.at;
      }
    });
  }
  std::erase_if(_voices, [](const auto& entry) { return !entry.second.seen; });
  // Voices are summed and can leave the range: 0.8 + 0.5 = 1.3 is cut to 1.
  for (float& s : _mix) s = std::clamp(s, -1.0f, 1.0f);
}

void ReplayExport::EndFrame(nw::Engine& engine) {
  const ReplayDriver* driver = ReplayDriver::Of(engine);
  if (!_error.empty() || !driver || !driver->PlaybackRecording()) return;
  nw::Renderer* renderer = engine.Get<nw::Renderer>();
  if (!renderer || !renderer->IsReady()) {
    _error = "no renderer to draw the video with";
    return;
  }
  if (!_opened) {
    if (!_video.Open(_out, renderer->ScreenWidth(), renderer->ScreenHeight(), FPS, _error)) return;
    _opened = true;
  }
  // The sound of every frame, the picture of every other one.
  const double seconds = engine.GetTime().UnscaledDeltaTime();
  // Rounds to the nearest sample frame: 1/60 s at 44100 gives 735, where plain truncation could
  // give 734.
  const auto frames = static_cast<size_t>(seconds * ReplayVideo::SAMPLE_RATE + 0.5);
  mix(frames);
  if (!_video.AddSound(_mix.data(), frames, _error)) return;
  // The count rises on every frame, drawn or not, so frames 0, 2, 4 are the ones written.
  if (_frames++ % 2 == 0 && !_video.AddPicture(renderer->CaptureScreen(), _error)) return;
}

bool ReplayExport::Finish(std::string& error) {
  if (!_error.empty()) {
    error = _error;
    return false;
  }
  if (!_opened) {
    error = "the playback showed nothing to write";
    return false;
  }
  return _video.Finish(error);
}

}  // namespace nightwick
