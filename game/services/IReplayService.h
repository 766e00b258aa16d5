#pragma once
// What a screen recorder offers the game. The game brings its own (ReplayRecorder, over the run's input);
// a platform may bring another.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace nw {
class Texture;
}

namespace nightwick {

/// What a recording is labelled with: a text or a number per key.
using ReplayMetadata = std::map<std::string, std::variant<std::string, int32_t>>;

/// A screen recorder.
class IReplayService {
 public:
  virtual ~IReplayService() = default;
  /// Prepares the recorder; false when it cannot be used.
  virtual bool Init() = 0;
  virtual void StartRecord() = 0;
  /// Ends a recording and keeps it for Preview.
  virtual void StopRecord() = 0;
  virtual void PauseRecord() = 0;
  virtual void ResumeRecord() = 0;
  /// Shows the kept recording to the player.
  virtual void Preview() = 0;
  /// Drops the kept recording.
  virtual void Discard() = 0;
  virtual void Share() = 0;
  /// Labels the recording (the title a player sees when sharing it).
  virtual void SetMetadata(const ReplayMetadata& metadata) = 0;
  /// Longest recording, seconds.
  virtual void SetMaxLengthSeconds(int32_t seconds) = 0;
  /// The device can record at all.
  virtual bool IsSupported() const = 0;
  /// A recording can start now.
  virtual bool IsReady() const = 0;
  virtual bool IsRecording() const = 0;
  virtual bool IsPaused() const = 0;
  /// Opens the platform's recording screen.
  virtual void ShowService() = 0;
  /// Where the recorder puts its thumbnail of the recording.
  virtual void SetThumbnailTargetTexture(std::shared_ptr<nw::Texture> texture) { (void)texture; }
  /// Called with the thumbnail and whether one was taken.
  using ThumbnailCallback = std::function<void(std::shared_ptr<nw::Texture>, bool)>;
  /// Takes a thumbnail of the recording; a recorder without thumbnails answers (nullptr, false).
  virtual void TakeThumbnail(ThumbnailCallback callback) {
    if (callback) callback(nullptr, false);
  }
};

}  // namespace nightwick
