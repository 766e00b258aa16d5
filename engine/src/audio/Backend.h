#pragma once
// What the Audio module asks of a backend. Voices are the backend's own tokens; the module keeps the
// per-voice settings and decides the effective pause and gain.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace nw::audio {

/// A loaded clip as the backend needs it.
class BackendClip {
 public:
  virtual ~BackendClip() = default;
  /// Length in seconds, when known.
  virtual std::optional<double> Length() const = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  virtual bool Silent() const = 0;
  /// Opens a clip file; null with a reason when it cannot be used.
  virtual std::unique_ptr<BackendClip> Open(const std::filesystem::path& file, std::string& error) = 0;
  /// Starts a voice, paused when `paused`; 0 when it cannot start (with a reason).
  virtual uint64_t Start(BackendClip& clip, bool music, bool loop, float gain, bool paused, double now,
                         std::string& error) = 0;
  /// The voice has not ended (paused voices have not).
  virtual bool Active(uint64_t voice, double now) const = 0;
  virtual void SetPaused(uint64_t voice, bool paused, double now) = 0;
  /// Gain 0..1 (volume, mute and master volume already applied).
  virtual void SetGain(uint64_t voice, float gain) = 0;
  virtual void Stop(uint64_t voice) = 0;
};

/// The clock-driven backend for headless runs.
std::unique_ptr<Backend> MakeSilentBackend();
/// SDL_mixer on the default device; null with a reason when no device can be opened.
std::unique_ptr<Backend> MakeMixerBackend(int frequency, int channels, std::string& error);

}  // namespace nw::audio
