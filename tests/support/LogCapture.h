#pragma once
// Collects log lines for the duration of a test and restores the previous sink afterwards.
#include <string>
#include <vector>

#include "nw/core/Log.h"

namespace nightwick::test {

class LogCapture {
 public:
  LogCapture() : wasEnabled_(nw::Log::Enabled()) {
    nw::Log::SetEnabled(true);
    nw::Log::SetMinLevel(nw::LogLevel::Info);
    previous_ = nw::Log::SetSink([this](nw::LogLevel level, std::string_view text) {
      if (level >= nw::LogLevel::Warning) lines.emplace_back(text);
    });
  }
  ~LogCapture() {
    nw::Log::SetSink(previous_);
    nw::Log::SetEnabled(wasEnabled_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Warning and error lines that contain `part`.
  size_t Count(const std::string& part) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  nw::Log::Sink previous_;
  bool wasEnabled_;
};

}  // namespace nightwick::test
