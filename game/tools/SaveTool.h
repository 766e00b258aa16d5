#pragma once
// The save tool, `nightwick save ...`: shows the player's saved data decoded, and moves a save between
// machines as a JSON file. It reads the same store and scramble key as the game. show and export never
// change the data folder; import refuses while a game holds it (the game would write its own copy back).
//
//   nightwick save show [--data-dir DIR]          print the decoded save as JSON
//   nightwick save export FILE [--data-dir DIR]   write it to FILE
//   nightwick save import FILE [--data-dir DIR]   replace the save with FILE's contents
//
// Input that is not a complete, valid save document, or that is larger or deeper than the store would
// read, is refused with a message and changes nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nw {
class PreferenceStore;
}

namespace nightwick {

class ValueEncryptManager;

/// The save tool; see the top of this file.
class SaveTool {
 public:
  /// The "format" member of every save document.
  static constexpr const char* FORMAT = "nightwick-save";
  /// The "version" member this tool writes and reads.
  static constexpr int VERSION = 1;
  /// A save document is an object of records holding lists of objects: four levels.
  static constexpr int32_t MAX_DOCUMENT_DEPTH = 8;
  /// Its texts are names ("nightwick-save", member names, languages).
  static constexpr size_t MAX_DOCUMENT_TEXT = 256;

  /// Runs `save <args>` (the arguments after "save"); `executable` locates the content. Returns the
  /// process exit code: 0 done, 1 refused or failed, 2 bad usage.
  static int Run(const std::vector<std::string>& args, const std::filesystem::path& executable,
                 std::ostream& out, std::ostream& err);
  /// The usage text.
  static const char* Usage();

  /// The save document of a store. Records that cannot be decoded are null and named in `problems`.
  static nlohmann::ordered_json Describe(const nw::PreferenceStore& store, const ValueEncryptManager& keys,
                                         std::vector<std::string>& problems);
  /// Parses the text of a save document within the store's size limit and the limits above; false with
  /// the reason ("not valid JSON (...)" or "refused: it is larger than ...").
  static bool ParseDocument(std::string_view text, nlohmann::json& document, std::string& error);
  /// Checks a whole save document and only then writes it into `store` (in memory; the caller flushes).
  /// False with a message, and the store untouched, when anything in it is wrong.
  static bool Apply(const nlohmann::json& document, nw::PreferenceStore& store,
                    const ValueEncryptManager& keys, std::string& error);
};

}  // namespace nightwick
