/*
 * Stores recordings as files in one folder and reads them back within a size limit. Save encodes a
 * recording, writes it under a name made of the local time and a serial, then uses the sorted list
 * from Files to delete the oldest beyond KEEP. Save and Replace share one write path, a temporary
 * file renamed over the target, while Load checks type and size and leaves judging the bytes to
 * Recording::Decode.
 */
#include "services/RecordingLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace nightwick {

namespace {

std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  char text[32];
  if (!localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0)
    return "replay";
  return text;
}

bool WriteAtomically(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
  // Beside the target, so the rename stays in one folder; the .tmp ending makes Files pass over
  // one left behind.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes the buffered bytes out now, so a full disk shows in the stream's state before the
    // rename.
    out.flush();
    if (!out) {
      if (error) *error = temp.string() + ": cannot write the recording";
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    if (error) *error = file.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> RecordingLibrary::Save(const Recording& recording, std::string* error) {
  if (_folder.empty()) {
    if (error) *error = "no data folder to keep recordings in";
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(_folder, ec);
  char serial[16];
  // Modulo 100 keeps the serial at two digits, as in "-07", so names from one second sort in
  // saving order until the count wraps.
  std::snprintf(serial, sizeof serial, "-%02u", _serial++ % 100);
  const std::filesystem::path file = _folder / ("replay-" + Stamp() + serial + EXTENSION);
  if (!WriteAtomically(file, recording.Encode(), error)) return std::nullopt;
  std::vector<std::filesystem::path> files = Files();
  // Adding KEEP to i, instead of subtracting it from the size, avoids unsigned wrap with few
  // files: 12 files lose indexes 0 and 1, 10 or fewer lose none.
  for (size_t i = 0; i + KEEP < files.size(); ++i) std::filesystem::remove(files[i], ec);
  return file;
}

bool RecordingLibrary::Replace(const std::filesystem::path& file, const Recording& recording,
                               std::string* error) {
  return WriteAtomically(file, recording.Encode(), error);
}

std::vector<std::filesystem::path> RecordingLibrary::Files() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (_folder.empty() || !std::filesystem::is_directory(_folder, ec)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(_folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == EXTENSION) files.push_back(entry.path());
  // The names begin with the moment they were kept.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<Recording> RecordingLibrary::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + ": not a recording file (missing, or a folder)";
    return std::nullopt;
  }
  // Measured before the buffer is allocated, so an oversized file is refused without taking memory
  // for it.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > Recording::MAX_FILE_BYTES) {
    error = file.string() + ": larger than " + std::to_string(Recording::MAX_FILE_BYTES) +
            " bytes, the most a recording may hold";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    error = file.string() + ": cannot read the recording";
    return std::nullopt;
  }
  return Recording::Decode(bytes, file.string(), error);
}

}  // namespace nightwick
