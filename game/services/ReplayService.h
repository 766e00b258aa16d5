#pragma once
// The game's facade over an optional screen recorder. Without a recorder each query answers false and
// each request does nothing, and the game runs without replays; the game registers its own
// (ReplayRecorder) at start-up.
#include <memory>
#include <string>

#include "framework/Singleton.h"
#include "services/IReplayService.h"

namespace nightwick {

/// Replay recording facade; see the top of this file. Reached through ReplayService::Instance().
class ReplayService : public ISingleton, public IReplayService {
 public:
  static constexpr const char* GAME_NAME = "Murkmoor|Nightwick";
  /// Default recording limit, seconds.
  static constexpr int32_t DEFAULT_LENGTH = 30;
  /// Raised recording limit, seconds.
  static constexpr int32_t UNLIMIT_LENGTH = 1200;

  /// The process-wide facade.
  static ReplayService& Instance() { return *Singleton<ReplayService>::Instance(); }

  /// Answers true: the facade is usable with or without a recorder.
  bool Init() override { return true; }
  /// Starts the recorder, when there is one (application start-up).
  void InitService();
  /// Installs (or with nullptr removes) the platform recorder.
  void SetService(std::unique_ptr<IReplayService> service) { _service = std::move(service); }
  /// A recorder is installed.
  bool HasService() const { return _service != nullptr; }

  /// Starts recording only when a recorder is present and ready.
  void StartRecord() override;
  void StopRecord() override;
  void PauseRecord() override;
  void ResumeRecord() override;
  void Preview() override;
  void Discard() override;
  void Share() override;
  void SetMetadata(const ReplayMetadata& metadata) override;
  /// Labels the recording with the game's name, the score, today's date and "My New Record: " after a new
  /// best score; logs the date. Nothing without a recorder.
  void SetTitle(int32_t score, bool newRecord);
  /// The metadata SetTitle writes for `date`.
  static ReplayMetadata Title(int32_t score, bool newRecord, const std::string& date);
  void SetMaxLengthSeconds(int32_t seconds) override;
  /// SetMaxLengthSeconds(DEFAULT_LENGTH) when a recorder is present.
  void SetDefaultLength() { SetMaxLengthSeconds(DEFAULT_LENGTH); }
  /// SetMaxLengthSeconds(UNLIMIT_LENGTH) when a recorder is present.
  void SetUnlimitedLength() { SetMaxLengthSeconds(UNLIMIT_LENGTH); }
  /// The recorder's answers; false without one.
  bool IsSupported() const override { return _service && _service->IsSupported(); }
  bool IsReady() const override { return _service && _service->IsReady(); }
  bool IsRecording() const override { return _service && _service->IsRecording(); }
  bool IsPaused() const override { return _service && _service->IsPaused(); }
  void ShowService() override;
  void SetThumbnailTargetTexture(std::shared_ptr<nw::Texture> texture) override;
  /// Logs "Take Thumbnail" and asks the recorder; nothing without one.
  void TakeThumbnail(ThumbnailCallback callback) override;
  /// The installed recorder, or nullptr.
  IReplayService* Service() const { return _service.get(); }

 private:
  std::unique_ptr<IReplayService> _service;
};

}  // namespace nightwick
