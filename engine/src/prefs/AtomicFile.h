#pragma once
// Whole-file reads and crash-safe replacement of small files.
#include <cstddef>
#include <filesystem>
#include <string>

namespace nw::prefs {

/// How a whole-file read went; TooLarge and Failed come with a reason.
enum class ReadResult { Ok, Missing, TooLarge, Failed };

/// Reads a whole file of at most `limit` bytes.
ReadResult ReadWholeFile(const std::filesystem::path& file, size_t limit, std::string& out,
                         std::string& error);

/// Replaces `file` with `data` so that at every instant a complete old or new file exists under `file`
/// or `backup`: the data goes to a temporary file in the same folder and is synced; the current file
/// (if any) becomes `backup` (a hard link, so the name never goes missing; a rename where links are not
/// supported); the temporary file is renamed over `file` and the folder is synced. On failure the old
/// file is untouched and the temporary file removed.
bool ReplaceFileAtomically(const std::filesystem::path& file, const std::filesystem::path& backup,
                           std::string_view data, std::string& error);

/// Renames a damaged file aside as "<file>.damaged-<UTC time>" (with a number when taken); the new name,
/// or empty when it could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string& error);

}  // namespace nw::prefs
