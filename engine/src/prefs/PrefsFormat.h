#pragma once
// The preference file's text format. A header line names the format, its version, the body's length in
// bytes and the body's CRC-32; the body is JSON:
//   NWPREFS 1 <bytes> <crc32 as 8 hex digits>\n
//   {"entries":[["KEY","i",5],["VOLUME","f",0.75],["NAME","t","影子"]]}
// Texts that are not valid UTF-8 (keys or values) are kept byte for byte as {"hex": "..."}; floats that
// JSON cannot hold are written "nan", "inf", "-inf".
#include <map>
#include <string>
#include <string_view>

#include "nw/prefs/PreferenceStore.h"

namespace nw::prefs {

using Entries = std::map<std::string, PreferenceStore::Value>;

/// The newest format version; files of other versions are refused.
inline constexpr int kFormatVersion = 1;

/// The whole file's text for these entries.
std::string EncodePrefs(const Entries& entries);
/// Parses a whole file; false with the reason when it is damaged or of an unknown version.
bool DecodePrefs(std::string_view text, Entries& out, std::string& error);

}  // namespace nw::prefs
