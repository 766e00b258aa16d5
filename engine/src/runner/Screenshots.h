#pragma once
// Names of the screenshots the player takes with F12.
#include <ctime>
#include <string>

namespace nw {

/// "<app>-YYYYMMDD-HHMMSS.png" for the local time `when`.
std::string UserScreenshotName(const std::string& appName, std::time_t when);

}  // namespace nw
