// The backend of headless runs: nothing is heard, but a voice plays for exactly its clip's length on the
// engine's real-time clock, pauses hold its position, and loops never end, so game logic that waits for
// sounds behaves as with a device.
#include <unordered_map>

#include "audio/Backend.h"
#include "audio/ClipInfo.h"

namespace nw::audio {

namespace {

class SilentClip : public BackendClip {
 public:
  explicit SilentClip(double length) : length_(length) {}
  std::optional<double> Length() const override { return length_; }
  double Seconds() const { return length_; }

 private:
  double length_;
};

class SilentBackend : public Backend {
 public:
  const char* Name() const override { return "silent"; }
  bool Silent() const override { return true; }

  std::unique_ptr<BackendClip> Open(const std::filesystem::path& file, std::string& error) override {
    auto length = ReadClipLength(file, error);
    if (!length) return nullptr;
    return std::make_unique<SilentClip>(*length);
  }

  uint64_t Start(BackendClip& clip, bool /*music*/, bool loop, float /*gain*/, bool paused, double now,
                 std::string& /*error*/) override {
    const uint64_t id = next_++;
    voices_[id] = {static_cast<SilentClip&>(clip).Seconds(), loop, 0.0, now, paused};
    return id;
  }

  bool Active(uint64_t voice, double now) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const V& v = it->second;
    return v.loop || Position(v, now) < v.length;
  }

  void SetPaused(uint64_t voice, bool paused, double now) override {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    V& v = it->second;
    v.played = Position(v, now);
    v.resumedAt = now;
    v.paused = paused;
  }

  void SetGain(uint64_t, float) override {}

  void Stop(uint64_t voice) override { voices_.erase(voice); }

 private:
  struct V {
    double length;
    bool loop;
    double played;     // seconds played before the last resume
    double resumedAt;  // clock time of the last start or resume
    bool paused;
  };
  static double Position(const V& v, double now) { return v.played + (v.paused ? 0.0 : now - v.resumedAt); }

  std::unordered_map<uint64_t, V> voices_;
  uint64_t next_ = 1;
};

}  // namespace

std::unique_ptr<Backend> MakeSilentBackend() {
  return std::make_unique<SilentBackend>();
}

}  // namespace nw::audio
