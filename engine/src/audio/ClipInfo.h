#pragma once
// Reads a sound file's length from its headers, without decoding it: RIFF/WAVE (any sample format) and
// Ogg (Vorbis or Opus, from the last page's granule position).
#include <filesystem>
#include <optional>
#include <string>

namespace nw::audio {

/// Length in seconds, or nullopt with a reason for missing, damaged or unknown files.
std::optional<double> ReadClipLength(const std::filesystem::path& file, std::string& error);

}  // namespace nw::audio
