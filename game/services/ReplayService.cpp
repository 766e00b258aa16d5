/*
 * Passes the game's replay requests to the installed recorder and drops them when there is none,
 * so callers need no check of their own. Two requests do more than forward: StartRecord first asks
 * whether the recorder is ready, and SetTitle builds the metadata from the score and today's date
 * before sending it through SetMetadata.
 */
#include "services/ReplayService.h"

#include <ctime>

#include "nw/core/Log.h"

namespace nightwick {

namespace {

/// Today in the device's short date format, local time.
std::string ShortDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // An unreadable local time gives an empty date, and the title is still set.
  if (!localtime_r(&now, &local)) return {};
  char text[64];
  const size_t n = std::strftime(text, sizeof text, "%x", &local);
  // strftime returns 0 when the text does not fit; building from the length then gives an empty
  // string without reading the buffer.
  return std::string(text, n);
}

}  // namespace

// Takes the date as an argument instead of reading the clock, so equal arguments give equal
// metadata. The "newrecord" entry is present either way, with empty text for an ordinary score.
ReplayMetadata ReplayService::Title(int32_t score, bool newRecord, const std::string& date) {
  return {{"gamename", std::string(GAME_NAME)},
          {"score", score},
          {"date", date},
          {"newrecord", std::string(newRecord ? "My New Record: " : "")}};
}

void ReplayService::SetTitle(int32_t score, bool newRecord) {
  if (!_service) return;
  const std::string date = ShortDate();
  nw::Log::Info("Replay: date = {0}", date);
  _service->SetMetadata(Title(score, newRecord, date));
}

void ReplayService::InitService() {
  if (_service) _service->Init();
}

void ReplayService::StartRecord() {
  if (_service && _service->IsReady()) _service->StartRecord();
}
void ReplayService::StopRecord() {
  if (_service) _service->StopRecord();
}
void ReplayService::PauseRecord() {
  if (_service) _service->PauseRecord();
}
void ReplayService::ResumeRecord() {
  if (_service) _service->ResumeRecord();
}
void ReplayService::Preview() {
  if (_service) _service->Preview();
}
void ReplayService::Discard() {
  if (_service) _service->Discard();
}
void ReplayService::Share() {
  if (_service) _service->Share();
}
void ReplayService::SetMetadata(const ReplayMetadata& metadata) {
  if (_service) _service->SetMetadata(metadata);
}
void ReplayService::SetMaxLengthSeconds(int32_t seconds) {
  if (_service) _service->SetMaxLengthSeconds(seconds);
}
void ReplayService::ShowService() {
  if (_service) _service->ShowService();
}
void ReplayService::SetThumbnailTargetTexture(std::shared_ptr<nw::Texture> texture) {
  if (_service) _service->SetThumbnailTargetTexture(std::move(texture));
}
void ReplayService::TakeThumbnail(ThumbnailCallback callback) {
  // Without a recorder the callback is not called at all, so a caller must not wait for it.
  if (!_service) return;
  nw::Log::Info("Take Thumbnail");
  _service->TakeThumbnail(std::move(callback));
}

}  // namespace nightwick
