#include "services/ReplayService.h"

namespace nightwick {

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
void ReplayService::SetMaxLengthSeconds(int32_t seconds) {
  if (_service) _service->SetMaxLengthSeconds(seconds);
}
void ReplayService::ShowService() {
  if (_service) _service->ShowService();
}

}  // namespace nightwick
