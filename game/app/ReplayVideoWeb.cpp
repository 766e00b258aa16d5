#ifdef __EMSCRIPTEN__
// The browser build's ReplayVideo: there is no libav in a page, so replays are not made into videos
// there; every call says so and nothing is written.
#include "app/ReplayVideo.h"

namespace nightwick {

namespace {
constexpr const char* kNoVideo = "videos of replays are not made in the browser version";
}  // namespace

struct ReplayVideo::State {};

ReplayVideo::ReplayVideo() : _state(std::make_unique<State>()) {}
ReplayVideo::~ReplayVideo() = default;

int64_t ReplayVideo::Pictures() const {
  return 0;
}

bool ReplayVideo::Open(const std::filesystem::path&, int, int, int, std::string& error) {
  error = kNoVideo;
  return false;
}

bool ReplayVideo::AddPicture(const nw::Image&, std::string& error) {
  error = kNoVideo;
  return false;
}

bool ReplayVideo::AddSound(const float*, size_t, std::string& error) {
  error = kNoVideo;
  return false;
}

bool ReplayVideo::Finish(std::string& error) {
  error = kNoVideo;
  return false;
}

bool ReplayVideo::DecodeSound(const std::filesystem::path&, double, std::vector<float>& out,
                              std::string& error) {
  out.clear();
  error = kNoVideo;
  return false;
}

}  // namespace nightwick
#endif
