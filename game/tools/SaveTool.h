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
#include <filesystem>
#include <iosfwd>
#include <string>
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

  /// Runs `save <args>` (the arguments after "save"); `executable` locates the content. Returns the
  /// process exit code: 0 done, 1 refused or failed, 2 bad usage.
  static int Run(const std::vector<std::string>& args, const std::filesystem::path& executable,
                 std::ostream& out, std::ostream& err);
  /// The usage text.
  static const char* Usage();

  /// The save document of a store. Records that cannot be decoded are null and named in `problems`.
  static nlohmann::ordered_json Describe(const nw::PreferenceStore& store, const ValueEncryptManager& keys,
                                         std::vector<std::string>& problems);
  /// Checks a whole save document and only then writes it into `store` (in memory; the caller flushes).
  /// False with a message, and the store untouched, when anything in it is wrong.
  static bool Apply(const nlohmann::json& document, nw::PreferenceStore& store,
                    const ValueEncryptManager& keys, std::string& error);
};

}  // namespace nightwick
