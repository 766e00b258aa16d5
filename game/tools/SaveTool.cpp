/*
 * Shows, exports and imports a player's save as a JSON document from the command line. Run reads
 * the arguments and hands over to Show, which serves both show and export, or to Import. Reading
 * goes from the preference store through Describe, which decodes the scrambled records with the
 * key from the game's content. Writing goes the other way: ParseDocument, then Apply, which runs
 * Check over the entire document before it sets a value. The checks throw Invalid, and Apply turns
 * that into an error text. Exit codes are 0 for success, 1 for a failure and 2 for wrong usage.
 */
#include "tools/SaveTool.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <set>

#include "data/BlobCodec.h"
#include "data/GameConfigs.h"
#include "data/GameData.h"
#include "data/GameIdentity.h"
#include "data/HistoryData.h"
#include "data/InventoryData.h"
#include "data/LevelData.h"
#include "data/RecordJson.h"
#include "data/ScrambleKeys.h"
#include "data/ValueEncryptManager.h"
#include "nw/core/Content.h"
#include "nw/core/JsonLimits.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"

namespace nightwick {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

// ---- Reading the store ----

/// The decoded record under `key`: its JSON, the default record's JSON when absent, null when damaged.
template <class T>
OrderedJson DecodeRecord(const nw::PreferenceStore& store, const char* key, const ValueEncryptManager& keys,
                         bool absentIsNull, std::vector<std::string>& problems) {
  const std::string blob = store.GetString(key, "");
  // An absent record is not a problem. The inventory asks for null here, so that "no inventory
  // yet" can be told from an inventory with contents; the other records give their defaults.
  if (blob.empty()) return absentIsNull ? OrderedJson() : T().ToJson();
  Json json;
  std::string error;
  T record;
  // FromJson runs only when decoding worked, and `error` holds the reason of whichever step
  // failed. The record goes through T and back to JSON, so the output has the form T itself
  // writes.
  if (!BlobCodec::Base64StringToJson(blob, json, keys, &error) || !T::FromJson(json, record, &error)) {
    problems.push_back(std::string(key) + ": cannot be decoded (" + error + ")");
    return OrderedJson();
  }
  return record.ToJson();
}

std::string LanguageName(int32_t value) {
  for (const auto& e : EnumEntries(LanguageEnum{}))
    if (static_cast<int32_t>(e.value) == value) return std::string(e.name);
  // A stored number without an entry in the enum is shown as digits instead of being dropped.
  return std::to_string(value);
}

// ---- Checking a document ----

/// Thrown by the checks below; the message names the member.
struct Invalid {
  std::string message;
};

const Json& Member(const Json& j, const char* name, const std::string& where) {
  // On a value that is not an object, find gives end(), so this reports a missing member instead
  // of failing. The reference returned points into `j` and lives only as long as `j` does.
  auto it = j.find(name);
  if (it == j.end()) throw Invalid{where + ": missing \"" + name + "\""};
  return *it;
}

void OnlyMembers(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  // This is also the test that `j` is an object at all, so callers run it before they look up
  // members. An unknown name is refused instead of ignored, which makes a misspelt member visible.
  if (!j.is_object()) throw Invalid{where + ": expected a JSON object"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) throw Invalid{where + ": unknown member \"" + it.key() + "\""};
  }
}

int64_t WholeNumber(const Json& j, const std::string& where, int64_t min, int64_t max) {
  // A number written with a fraction or exponent is parsed as floating point, so 3.0 is refused
  // here although its value is whole.
  if (!j.is_number_integer()) throw Invalid{where + ": expected a whole number"};
  // Must come before the signed read: an unsigned value above the int64_t range would wrap, and
  // 18446744073709551615 would turn into -1. The cast of `max` needs `max` to be zero or more.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(max))
    throw Invalid{where + ": out of range"};
  const int64_t v = j.get<int64_t>();
  if (v < min || v > max)
    throw Invalid{where + ": out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")"};
  return v;
}

template <class T>
T Record(const Json& j, const std::string& where) {
  // Turns the reader's false result into Invalid, so one catch in Apply handles both the reader's
  // errors and the checks made here.
  T record;
  std::string error;
  if (!T::FromJson(j, record, &error)) throw Invalid{where + ": " + error};
  return record;
}

InventoryData CheckInventory(const Json& j) {
  OnlyMembers(j, {"Money", "HerosPossessed", "HeroInBattle"}, "inventory");
  // All three members must be present before the next step, because operator[] on a const JSON
  // object has no defined result for a missing key.
  for (const char* name : {"Money", "HerosPossessed", "HeroInBattle"}) Member(j, name, "inventory");
  const auto& heroes = j["HerosPossessed"];
  // Looks for repeats in the raw list: [0, 3, 3] stops at the second 3. A value that is not a
  // list, or an entry that is not a whole number, is passed over here and left to the record's
  // reader below.
  if (heroes.is_array()) {
    std::set<int64_t> seen;
    for (const auto& h : heroes)
      if (h.is_number_integer() && !seen.insert(h.get<int64_t>()).second)
        throw Invalid{"inventory: hero " + h.dump() + " listed twice"};
  }
  InventoryData inv = Record<InventoryData>(j, "inventory");
  if (inv.Money < 0) throw Invalid{"inventory: Money must not be negative"};
  if (inv.HerosPossessed.empty()) throw Invalid{"inventory: HerosPossessed must hold at least one hero"};
  if (!inv.IsHeroPossessed(inv.HeroInBattle))
    throw Invalid{"inventory: HeroInBattle must be one of HerosPossessed"};
  // HeroInBattle is known to be in the list by now, so this loop covers its sign as well.
  for (int32_t id : inv.HerosPossessed)
    if (id < 0) throw Invalid{"inventory: hero ids must not be negative"};
  return inv;
}

HistoryData CheckHistory(const Json& j) {
  OnlyMembers(j, {"Coin", "ShadowKiller", "Boss", "Shadow", "Killed", "BossKills", "ShadowKills"}, "history");
  // No member is required here, unlike in the inventory: what a missing count means is left to the
  // record's reader.
  HistoryData h = Record<HistoryData>(j, "history");
  for (int64_t v : {h.Coin, h.ShadowKiller, h.Boss, h.Shadow, h.Killed, h.BossKills, h.ShadowKills})
    if (v < 0) throw Invalid{"history: counts must not be negative"};
  return h;
}

Levels CheckLevels(const Json& j) {
  OnlyMembers(j, {"Data"}, "levels");
  const Json& data = Member(j, "Data", "levels");
  if (!data.is_array()) throw Invalid{"levels: Data must be a list"};
  // Asked before the loop, so a list whose size is turned down is refused without walking its
  // rows.
  if (std::string why; !RecordJson::ListSize(data, "levels: Data", &why)) throw Invalid{why};
  std::set<int64_t> seen;
  for (size_t i = 0; i < data.size(); ++i) {
    const std::string where = "levels: Data[" + std::to_string(i) + "]";
    OnlyMembers(data[i], {"Level", "BestScore"}, where);
    const int64_t level = WholeNumber(Member(data[i], "Level", where), where + ".Level", 0,
                                      std::numeric_limits<int32_t>::max());
    // Called only for its checks; the value itself is read again by the record's reader at the
    // end.
    WholeNumber(Member(data[i], "BestScore", where), where + ".BestScore", 0,
                std::numeric_limits<int32_t>::max());
    // A level may have one row only. With rows for levels 1, 2 and 1, the message names Data[2]
    // and level 1.
    if (!seen.insert(level).second)
      throw Invalid{where + ": level " + std::to_string(level) + " listed twice"};
  }
  return Record<Levels>(j, "levels");
}

/// The checked contents of a save document.
struct SaveContents {
  int32_t bestScore = 0;
  // Empty when the document holds null; Apply then removes the stored inventory.
  std::optional<InventoryData> inventory;
  HistoryData history;
  Levels levels;
  float adsTime = 0;
  bool soundOn = true;
  LanguageEnum language = LanguageEnum::UNKNOWN;
};

// Touches no store, so throwing at any point leaves the save as it was. Format and version are
// tested before the contents are read, so those are only interpreted for the version this tool
// knows.
SaveContents Check(const Json& doc) {
  OnlyMembers(doc,
              {"format", "version", "bestScore", "inventory", "history", "levels", "adsTime", "settings"},
              "save");
  const Json& format = Member(doc, "format", "save");
  if (!format.is_string() || format.get<std::string>() != SaveTool::FORMAT)
    throw Invalid{std::string("save: \"format\" must be \"") + SaveTool::FORMAT + "\""};
  const Json& version = Member(doc, "version", "save");
  if (!version.is_number_integer() || version.get<int64_t>() != SaveTool::VERSION)
    throw Invalid{
        "save: version " +
        (version.is_number_integer() ? std::to_string(version.get<int64_t>()) : "of the wrong kind") +
        " is not supported (this tool reads version " + std::to_string(SaveTool::VERSION) + ")"};

  SaveContents c;
  c.bestScore = static_cast<int32_t>(
      WholeNumber(Member(doc, "bestScore", "save"), "bestScore", 0, std::numeric_limits<int32_t>::max()));
  // Null is a valid inventory, but leaving the member out is an error, so an inventory is not
  // removed by an omission.
  if (const Json& inv = Member(doc, "inventory", "save"); !inv.is_null()) c.inventory = CheckInventory(inv);
  c.history = CheckHistory(Member(doc, "history", "save"));
  c.levels = CheckLevels(Member(doc, "levels", "save"));
  const Json& ads = Member(doc, "adsTime", "save");
  // The size test protects the conversion to float: 1e39 is finite as a double but larger than a
  // float can hold. Negative seconds pass.
  if (!ads.is_number() || !std::isfinite(ads.get<double>()) ||
      std::fabs(ads.get<double>()) > std::numeric_limits<float>::max())
    throw Invalid{"adsTime: expected a number of seconds"};
  c.adsTime = ads.get<float>();

  const Json& settings = Member(doc, "settings", "save");
  OnlyMembers(settings, {"soundOn", "preferredLanguage"}, "settings");
  const Json& sound = Member(settings, "soundOn", "settings");
  if (!sound.is_boolean()) throw Invalid{"settings: soundOn must be true or false"};
  c.soundOn = sound.get<bool>();
  const Json& lang = Member(settings, "preferredLanguage", "settings");
  bool found = false;
  if (lang.is_string())
    for (const auto& e : EnumEntries(LanguageEnum{}))
      if (e.name == lang.get<std::string>()) {
        c.language = e.value;
        found = true;
      }
  // Reached both for a text that matches no entry and for a value that is not text, since `found`
  // stays false in either case. Names must match exactly, including case.
  if (!found) throw Invalid{"settings: preferredLanguage must be \"UNKNOWN\", \"CHINESE\" or \"ENGLISH\""};
  return c;
}

// ---- Running ----

struct Options {
  std::string command;
  std::string file;
  std::optional<fs::path> dataDir;
};

int UsageError(std::ostream& err, const std::string& why) {
  err << "nightwick save: " << why << "\n\n" << SaveTool::Usage();
  return 2;
}

bool ReadKeys(const fs::path& executable, ValueEncryptManager& keys, std::ostream& err) {
  nw::Content content = nw::Content::Discover(executable, GameIdentity().dataFolder);
  ScrambleKeys k;
  std::string error;
  if (!ScrambleKeys::Load(content, k, &error)) {
    err << "nightwick save: cannot read the save key: " << error << "\n";
    return false;
  }
  keys.SetEncryptionKey(k.startupKey);
  return true;
}

nw::Platform MakePlatform(const Options& opts, const fs::path& executable) {
  nw::PlatformConfig pc;
  pc.appFolder = GameIdentity().dataFolder;
  // Without --data-dir this stays empty and the platform picks the folder. All commands build
  // their platform here, so they agree on which folder that is.
  pc.dataDir = opts.dataDir;
  pc.executable = executable;
  pc.locale = "C";
  pc.ignoreSdlLocales = true;
  return nw::Platform(pc);
}

/// The store file of an existing save (which the game would read: the file, or its backup when the file
/// is gone), or nullopt with a message.
std::optional<fs::path> ExistingStore(const nw::Platform& platform, std::ostream& err) {
  if (platform.DataDir().empty()) {
    err << "nightwick save: no data folder is known (set HOME or use --data-dir)\n";
    return std::nullopt;
  }
  const fs::path file = platform.DataDir() / nw::PreferenceStore::kFileName;
  std::error_code ec;
  // With an error_code, exists does not throw, and a path that cannot be examined counts as
  // missing. The main file's path is returned even when only the backup exists.
  if (!fs::exists(file, ec) && !fs::exists(fs::path(file.string() + ".bak"), ec)) {
    err << "nightwick save: no saved data in " << platform.DataDir().string() << "\n";
    return std::nullopt;
  }
  return file;
}

int Show(const Options& opts, const fs::path& executable, std::ostream& out, std::ostream& err, bool toFile) {
  ValueEncryptManager keys;
  keys.Init();
  if (!ReadKeys(executable, keys, err)) return 1;
  const nw::Platform platform = MakePlatform(opts, executable);
  const auto file = ExistingStore(platform, err);
  if (!file) return 1;
  // Looking never changes the data folder: a damaged file stays where the game will find it.
  const nw::PreferenceStore store(*file, nw::PreferenceStore::Access::ReadOnly);
  if (!store.LoadReport().empty()) err << "nightwick save: warning: " << store.LoadReport() << "\n";
  std::vector<std::string> problems;
  const OrderedJson doc = SaveTool::Describe(store, keys, problems);
  for (const auto& p : problems) err << "nightwick save: " << p << "\n";

  // Show prints the document even when records are damaged: those appear as null, the reasons go
  // to `err`, and the exit code is 1.
  if (!toFile) {
    out << doc.dump(2) << "\n";
    return problems.empty() ? 0 : 1;
  }
  // A damaged inventory is null in the document, just like an absent one, and importing that would
  // delete the stored inventory. So a document with problems is not written to a file.
  if (!problems.empty()) {
    err << "nightwick save: not exported: the save holds records that cannot be decoded\n";
    return 1;
  }
  // Written beside the target and renamed, so a failed export never leaves half a file.
  const fs::path target(opts.file);
  fs::path tmp = target;
  // The suffix is added to the full name, so save.json is written as save.json.tmp in the same
  // folder, where a rename needs no copy between file systems.
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << doc.dump(2) << "\n";
    // Pushes the buffered bytes out, so that a full disk, for example, shows in the stream's state
    // before it is tested. The surrounding block closes the file before the rename.
    f.flush();
    if (!f) {
      err << "nightwick save: cannot write " << tmp.string() << "\n";
      std::error_code ec;
      fs::remove(tmp, ec);
      return 1;
    }
  }
  std::error_code ec;
  // Replaces an existing target file. The old one stays intact up to this step.
  fs::rename(tmp, target, ec);
  if (ec) {
    err << "nightwick save: cannot write " << target.string() << ": " << ec.message() << "\n";
    // Reuses `ec`, which is fine only because its message has already been printed.
    fs::remove(tmp, ec);
    return 1;
  }
  out << "exported the save in " << platform.DataDir().string() << " to " << target.string() << "\n";
  return 0;
}

/// Reads at most `limit` bytes of `file`; false when it cannot be read or is longer.
bool ReadAtMost(const fs::path& file, size_t limit, std::string& text, bool& tooLarge) {
  tooLarge = false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.clear();
  char buf[1 << 16];
  // The last block is usually short: read then reports failure, but gcount still tells how many
  // bytes arrived. A file of 70000 bytes comes as 65536 and then 4464, and the next pass gets 0
  // and ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    // Tested before appending, so `text` does not grow past the limit however long the file is.
    if (text.size() + static_cast<size_t>(in.gcount()) > limit) {
      tooLarge = true;
      return false;
    }
    text.append(buf, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets the fail and end flags too, so only bad() tells a real read error from a
  // normal finish.
  return !in.bad();
}

int Import(const Options& opts, const fs::path& executable, std::ostream& out, std::ostream& err) {
  // A save document is refused where the store would refuse the file it makes: the same size limit,
  // and the same list limits through the records' own readers.
  std::string text;
  bool tooLarge = false;
  if (!ReadAtMost(opts.file, nw::PreferenceStore::kMaxFileBytes, text, tooLarge)) {
    if (tooLarge)
      err << "nightwick save: " << opts.file << " is larger than " << nw::PreferenceStore::kMaxFileBytes
          << " bytes, the most a save may hold; nothing was changed\n";
    else
      err << "nightwick save: cannot read " << opts.file << "\n";
    return 1;
  }
  Json doc;
  std::string why;
  // Parsed before the data folder is asked for, so text that is not acceptable JSON ends the
  // import without creating a folder or opening the store.
  if (!SaveTool::ParseDocument(text, doc, why)) {
    err << "nightwick save: " << opts.file << " is " << why << "; nothing was changed\n";
    return 1;
  }
  ValueEncryptManager keys;
  keys.Init();
  if (!ReadKeys(executable, keys, err)) return 1;
  const nw::Platform platform = MakePlatform(opts, executable);
  std::string dirError;
  const auto dir = platform.EnsureDataDir(&dirError);
  if (!dir) {
    err << "nightwick save: no data folder: " << dirError << "\n";
    return 1;
  }
  // Held while importing: a game started meanwhile runs without saving instead of overwriting the import.
  const auto store = nw::PreferenceStore::OpenFolder(*dir);
  if (store->ReadOnly()) {
    err << "nightwick save: a game is running on " << dir->string()
        << "; close it first (it would overwrite the import); nothing was changed\n";
    return 1;
  }
  if (!store->LoadReport().empty()) err << "nightwick save: warning: " << store->LoadReport() << "\n";
  std::string error;
  // Apply refuses before its first change, so the store still holds the values it loaded when this
  // returns early.
  if (!SaveTool::Apply(doc, *store, keys, error)) {
    err << "nightwick save: " << opts.file << ": " << error << "; nothing was changed\n";
    return 1;
  }
  if (!store->Flush(&error)) {
    err << "nightwick save: cannot write the save: " << error << "; nothing was changed\n";
    return 1;
  }
  out << "imported " << opts.file << " into " << dir->string() << "\n";
  return 0;
}

}  // namespace

const char* SaveTool::Usage() {
  return "Usage: nightwick save show [--data-dir DIR]\n"
         "       nightwick save export FILE [--data-dir DIR]\n"
         "       nightwick save import FILE [--data-dir DIR]\n\n"
         "  show     print the saved data (best score, inventory, history, levels, ad time, settings) as "
         "JSON\n"
         "  export   write the saved data to FILE as JSON, to take it to another machine\n"
         "  import   replace the saved data with FILE (as written by export); bad input changes nothing\n"
         "  --data-dir DIR   use the save in DIR instead of the user's data folder\n\n"
         "show and export only read. import refuses while a game runs on the data folder.\n";
}

OrderedJson SaveTool::Describe(const nw::PreferenceStore& store, const ValueEncryptManager& keys,
                               std::vector<std::string>& problems) {
  OrderedJson doc;
  // The members keep the order in which they are set here. Their names must match those Check
  // allows, or an exported document could not be imported again.
  doc["format"] = FORMAT;
  doc["version"] = VERSION;
  doc["bestScore"] = store.GetInt(GameData::KEY_BESTSCORE, 0);
  doc["inventory"] = DecodeRecord<InventoryData>(store, GameData::KEY_INVENTORY, keys, true, problems);
  doc["history"] = DecodeRecord<HistoryData>(store, GameData::KEY_HISTORY, keys, false, problems);
  doc["levels"] = DecodeRecord<Levels>(store, GameData::KEY_LEVELSCORE, keys, false, problems);
  doc["adsTime"] = store.GetFloat(GameData::KEY_ADS_TIME, 0);
  OrderedJson settings;
  // Sound counts as on when nothing is stored. Apply writes 1 or 0, which this comparison reads
  // back as true or false.
  settings["soundOn"] = store.GetInt(GameConfigs::KEY_SOUND_ON, 1) > 0;
  settings["preferredLanguage"] = LanguageName(store.GetInt(GameConfigs::KEY_PREFERED_LANGUAGE, 0));
  doc["settings"] = settings;
  return doc;
}

bool SaveTool::ParseDocument(std::string_view text, Json& document, std::string& error) {
  nw::JsonLimits limits;
  limits.maxBytes = nw::PreferenceStore::kMaxFileBytes;
  limits.maxDepth = MAX_DOCUMENT_DEPTH;
  limits.maxStringBytes = MAX_DOCUMENT_TEXT;
  std::string why;
  if (nw::ParseJsonWithin(text, limits, document, &why)) return true;
  // Cuts the 8 characters of "not JSON" and keeps what follows, so "not JSON: x" becomes "not
  // valid JSON: x". Other reasons, such as a limit passed, get the "refused" wording. Both are
  // phrased to follow "FILE is" in Import's message.
  error = why.rfind("not JSON", 0) == 0 ? "not valid JSON" + why.substr(8) : "refused: it is " + why;
  return false;
}

bool SaveTool::Apply(const Json& document, nw::PreferenceStore& store, const ValueEncryptManager& keys,
                     std::string& error) {
  SaveContents c;
  try {
    // The only step that can refuse the document. It finishes before the first Set call below, so
    // a bad document cannot leave the store half changed.
    c = Check(document);
  } catch (const Invalid& e) {
    error = e.message;
    return false;
  }
  store.SetInt(GameData::KEY_BESTSCORE, c.bestScore);
  if (c.inventory)
    store.SetString(GameData::KEY_INVENTORY, BlobCodec::JsonToBase64String(c.inventory->ToJson(), keys));
  else
    store.DeleteKey(GameData::KEY_INVENTORY);  // the game gives a new starting hero
  store.SetString(GameData::KEY_HISTORY, BlobCodec::JsonToBase64String(c.history.ToJson(), keys));
  store.SetString(GameData::KEY_LEVELSCORE, BlobCodec::JsonToBase64String(c.levels.ToJson(), keys));
  store.SetFloat(GameData::KEY_ADS_TIME, c.adsTime);
  store.SetInt(GameConfigs::KEY_SOUND_ON, c.soundOn ? 1 : 0);
  // UNKNOWN is stored as no key at all, so the game finds no preferred language instead of a
  // stored one.
  if (c.language == LanguageEnum::UNKNOWN)
    store.DeleteKey(GameConfigs::KEY_PREFERED_LANGUAGE);
  else
    store.SetInt(GameConfigs::KEY_PREFERED_LANGUAGE, static_cast<int32_t>(c.language));
  return true;
}

int SaveTool::Run(const std::vector<std::string>& args, const fs::path& executable, std::ostream& out,
                  std::ostream& err) {
  Options opts;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << Usage();
      return 0;
    }
    if (a == "--data-dir") {
      // The next argument is taken as the folder whatever it looks like, even if it starts with
      // "--". An empty one is refused.
      if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError(err, "--data-dir needs a folder");
      opts.dataDir = fs::path(args[++i]);
    } else if (a.starts_with("--")) {
      return UsageError(err, "unknown option '" + a + "'");
    } else {
      // Collected apart from the options, so --data-dir may stand before, between or after the
      // command and FILE. An argument with a single dash other than -h also ends up here.
      positional.push_back(a);
    }
  }
  if (positional.empty()) return UsageError(err, "say what to do: show, export or import");
  opts.command = positional[0];
  if (opts.command == "show") {
    if (positional.size() != 1) return UsageError(err, "show takes no file");
    return Show(opts, executable, out, err, false);
  }
  if (opts.command == "export" || opts.command == "import") {
    if (positional.size() != 2) return UsageError(err, opts.command + " needs exactly one FILE");
    opts.file = positional[1];
    return opts.command == "export" ? Show(opts, executable, out, err, true)
                                    : Import(opts, executable, out, err);
  }
  return UsageError(err, "unknown command '" + opts.command + "'");
}

}  // namespace nightwick
