// The save tool: show, export and import round trip through the real store format and scramble key,
// and refusal of anything that is not a complete, valid save (which then changes nothing).
#include <fstream>
#include <map>
#include <sstream>

#include "AppFixture.h"
#include "data/Base64.h"
#include "data/BlobCodec.h"
#include "data/GameIdentity.h"
#include "data/NrbfCodec.h"
#include "data/RecordJson.h"
#include "support/ScopedEnv.h"
#include "tools/SaveTool.h"

namespace apptest {
namespace {

using nightwick::GameData;
using nightwick::SaveTool;
using Json = nlohmann::json;

// Binary mode keeps the bytes exact, which the before and after comparisons rely on. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the tool inside the test process on temporary folders. The tests write a store with the
// game's own codecs, call the tool on it, then check the exit code, both output streams and the
// files left behind.
class SaveToolTest : public ::testing::Test {
 protected:
  // The final 0 passed to setenv keeps a value already in the environment. The fixture's own key
  // comes from ContentDir(), and blobs written with it must be readable by the tool.
  void SetUp() override {
    // The tool finds the content (and so the key) the way the game does.
    setenv("NW_CONTENT_DIR", ContentDir().c_str(), 0);
    keys.SetEncryptionKey(StartupKey());
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed load
  // marks the test as failed but still returns whatever the struct holds.
  static std::string StartupKey() {
    nw::Content content(ContentDir(), ContentDir());
    nightwick::ScrambleKeys k;
    EXPECT_TRUE(nightwick::ScrambleKeys::Load(content, k));
    return k.startupKey;
  }
  struct Result {
    int code;
    std::string out, err;
  };
  // Takes the arguments by value, so adding the folder option leaves the caller's list alone. The
  // option goes at the end, which keeps the command itself first.
  Result Tool(std::vector<std::string> args, const fs::path& dataDir) {
    args.push_back("--data-dir");
    args.push_back(dataDir.string());
    std::ostringstream out, err;
    const int code = SaveTool::Run(args, "nightwick", out, err);
    return {code, out.str(), err.str()};
  }
  /// A store like one a few runs leave behind.
  void WriteSave(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    nw::PreferenceStore s(dataDir / nw::PreferenceStore::kFileName);
    nightwick::InventoryData inv;
    // Above the 32-bit signed limit of 2,147,483,647, so a narrowing anywhere on the way through
    // the tool would change it.
    inv.Money = 3'000'000'000;
    inv.HerosPossessed = {2, 5};
    // Must be one of the possessed heroes, because the import refuses a save whose battle hero is
    // not owned.
    inv.HeroInBattle = 5;
    nightwick::HistoryData h;
    // This is 2^32 + 1: cut to 32 bits it would come back as 1.
    h.Coin = 4'294'967'297;
    h.Killed = 3;
    nightwick::Levels lv;
    // Pairs of level and best score. The second entry is also the one the LevelTwice case turns
    // into a repeat of level 1.
    lv.Data = {{1, 57}, {100, 12}};
    s.SetInt(GameData::KEY_BESTSCORE, 57);
    // The three records are stored as scrambled Base64 text made with the startup key, while the
    // scores, times and settings around them are plain values.
    s.SetString(GameData::KEY_INVENTORY, nightwick::BlobCodec::JsonToBase64String(inv.ToJson(), keys));
    s.SetString(GameData::KEY_HISTORY, nightwick::BlobCodec::JsonToBase64String(h.ToJson(), keys));
    s.SetString(GameData::KEY_LEVELSCORE, nightwick::BlobCodec::JsonToBase64String(lv.ToJson(), keys));
    // Floats of this size are 64 apart, and this number is a multiple of 64, so it is held exactly
    // and survives the round trip.
    s.SetFloat(GameData::KEY_ADS_TIME, 851316992.0f);
    s.SetInt(nightwick::GameConfigs::KEY_SOUND_ON, 0);
    s.SetInt(nightwick::GameConfigs::KEY_PREFERED_LANGUAGE, 1);
    // A failed ASSERT here leaves WriteSave but not the calling test, which would go on with an
    // incomplete store.
    ASSERT_TRUE(s.Flush());
  }

  nightwick::ValueEncryptManager keys;
  // The first two are data folders, the source and the target of a move. Exported files go in the
  // third, so they do not appear when a data folder's contents are compared.
  TempDir a, b, files;
};

TEST_F(SaveToolTest, ShowPrintsEveryRecordDecoded) {
  WriteSave(a.path);
  const Result r = Tool({"show"}, a.path);
  ASSERT_EQ(r.code, 0) << r.err;
  const Json doc = Json::parse(r.out);
  EXPECT_EQ(doc["format"], "nightwick-save");
  EXPECT_EQ(doc["bestScore"], 57);
  // Compared as parsed JSON, so the order of members and the spacing of the printed text do not
  // matter.
  EXPECT_EQ(doc["inventory"], Json::parse(R"({"Money":3000000000,"HerosPossessed":[2,5],"HeroInBattle":5})"));
  EXPECT_EQ(doc["history"]["Coin"], 4294967297);
  EXPECT_EQ(doc["history"]["Killed"], 3);
  EXPECT_EQ(doc["levels"],
            Json::parse(R"({"Data":[{"Level":1,"BestScore":57},{"Level":100,"BestScore":12}]})"));
  EXPECT_FLOAT_EQ(doc["adsTime"].get<float>(), 851316992.0f);
  // The stored integers are shown as readable values: sound 0 becomes false and language 1 becomes
  // "CHINESE".
  EXPECT_EQ(doc["settings"], Json::parse(R"({"soundOn":false,"preferredLanguage":"CHINESE"})"));
}

TEST_F(SaveToolTest, WithoutADataDirItReadsTheGamesOwnDataFolder) {
  // Sends the lookup to a temporary folder, so the test does not depend on a save in the user's
  // real data folder. Run is called directly because Tool would add --data-dir.
  nwtest::ScopedEnv home("XDG_DATA_HOME", b.path.c_str());
  WriteSave(b.path / nightwick::GameIdentity().dataFolder);
  std::ostringstream out, err;
  ASSERT_EQ(SaveTool::Run({"show"}, "nightwick", out, err), 0) << err.str();
  EXPECT_EQ(Json::parse(out.str())["bestScore"], 57);
}

TEST_F(SaveToolTest, ExportThenImportElsewhereGivesTheSameSave) {
  WriteSave(a.path);
  const fs::path file = files.path / "moved.json";
  const Result ex = Tool({"export", file.string()}, a.path);
  ASSERT_EQ(ex.code, 0) << ex.err;
  // The target folder does not exist yet, so the import has to create it.
  const Result im = Tool({"import", file.string()}, b.path / "new-machine");
  ASSERT_EQ(im.code, 0) << im.err;
  const Result showA = Tool({"show"}, a.path), showB = Tool({"show"}, b.path / "new-machine");
  ASSERT_EQ(showB.code, 0) << showB.err;
  EXPECT_EQ(showA.out, showB.out);

  // The imported store reads in the game exactly as the original.
  nw::PreferenceStore imported(b.path / "new-machine" / nw::PreferenceStore::kFileName);
  // GameData decodes its records with the process-wide key manager, so the key must be set before
  // load(). The manager is destroyed at the end so that the key does not stay for later tests.
  nightwick::Singleton<nightwick::ValueEncryptManager>::Instance()->SetEncryptionKey(StartupKey());
  GameData data(imported);
  data.load();
  EXPECT_EQ(data.Inventory().Money, 3'000'000'000);
  EXPECT_EQ(data.History().Coin, 4'294'967'297);
  EXPECT_EQ(data.GetLevel(100).BestScore, 12);
  EXPECT_EQ(data.BestScore(), 57);
  nightwick::Singleton<nightwick::ValueEncryptManager>::Destroy();
}

TEST_F(SaveToolTest, ImportReplacesAnExistingSave) {
  WriteSave(a.path);
  const fs::path file = files.path / "fresh.json";
  ASSERT_EQ(Tool({"export", file.string()}, a.path).code, 0);
  Json doc = Json::parse(ReadFile(file));
  doc["bestScore"] = 9;
  doc["inventory"]["Money"] = 1;
  // The store holds 1 for this setting. Importing UNKNOWN has to remove that key, since leaving it
  // would keep the old language.
  doc["settings"]["preferredLanguage"] = "UNKNOWN";
  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // the tool opens the file.
  std::ofstream(file) << doc.dump();
  ASSERT_EQ(Tool({"import", file.string()}, a.path).code, 0);
  const Json shown = Json::parse(Tool({"show"}, a.path).out);
  EXPECT_EQ(shown["bestScore"], 9);
  EXPECT_EQ(shown["inventory"]["Money"], 1);
  EXPECT_EQ(shown["settings"]["preferredLanguage"], "UNKNOWN");
  nw::PreferenceStore s(a.path / nw::PreferenceStore::kFileName);
  EXPECT_FALSE(s.HasKey(nightwick::GameConfigs::KEY_PREFERED_LANGUAGE)) << "no preference: follow the device";
}

// One refused import. The test tries rewrite first, then spoil, and with neither set it writes a
// cut-off document. The name becomes part of the test's name, so it must be unique and hold only
// letters and digits.
struct BadInput {
  std::string name;
  std::function<void(Json&)> spoil;  // applied to a good export; null: the file is not JSON at all
  std::string message;               // part of the error
  std::function<std::string(const std::string&)> rewrite = nullptr;  // the export's text, when given
};

/// The exported text with its "version" value nested `depth` lists deep.
std::string DeepVersion(const std::string& text, size_t depth) {
  const size_t at = text.find("\"version\"");
  // Finds the first 1 after the key, so it relies on the exported version being 1. With depth 2
  // the value 1 becomes [[1]]. Working on the text avoids building a deeply nested Json value in
  // the test itself.
  const size_t value = text.find('1', at);
  return text.substr(0, value) + std::string(depth, '[') + "1" + std::string(depth, ']') +
         text.substr(value + 1);
}

class RefusedImport : public SaveToolTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RefusedImport, BadInputIsRefusedWithAMessageAndChangesNothing) {
  WriteSave(a.path);
  const fs::path file = files.path / "bad.json";
  ASSERT_EQ(Tool({"export", file.string()}, a.path).code, 0);
  if (GetParam().rewrite) {
    const std::string text = GetParam().rewrite(ReadFile(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  } else if (GetParam().spoil) {
    Json doc = Json::parse(ReadFile(file));
    GetParam().spoil(doc);
    std::ofstream(file) << doc.dump();
  } else {
    // Starts like a real export but ends before the object is closed, so parsing must fail.
    std::ofstream(file) << "{\"format\": \"nightwick-save\", ";
  }
  // Read after the export and just before the import, so a difference can come from the import
  // alone.
  const std::string before = ReadFile(a.path / nw::PreferenceStore::kFileName);
  const Result r = Tool({"import", file.string()}, a.path);
  EXPECT_EQ(r.code, 1);
  // The specific text ties the refusal to the fault that was planted. Without it, a refusal for
  // some other reason would pass as well.
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(a.path / nw::PreferenceStore::kFileName), before);
}

// The spoil functions each begin with a good export and break one thing, so the error can be
// pinned to it. For example, hero 7 is not among the owned 2 and 5, and a best score of
// 4,000,000,000 does not fit in a signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedImport,
    ::testing::Values(
        BadInput{"NotJson", nullptr, "not valid JSON"},
        BadInput{"WrongFormat", [](Json& d) { d["format"] = "other-game"; }, "\"format\""},
        BadInput{"NewerVersion", [](Json& d) { d["version"] = 2; }, "version 2"},
        BadInput{"UnknownMember", [](Json& d) { d["cheats"] = true; }, "unknown member \"cheats\""},
        BadInput{"MissingRecord", [](Json& d) { d.erase("history"); }, "missing \"history\""},
        BadInput{"NegativeCoins", [](Json& d) { d["inventory"]["Money"] = -5; }, "Money"},
        BadInput{"HeroNotOwned", [](Json& d) { d["inventory"]["HeroInBattle"] = 7; }, "HeroInBattle"},
        BadInput{"NoHeroes", [](Json& d) { d["inventory"]["HerosPossessed"] = Json::array(); },
                 "at least one"},
        BadInput{"HeroTwice",
                 [](Json& d) {
                   // Hero 5 is also the battle hero, so the list fails for the repeat and not
                   // because the battle hero is missing.
                   d["inventory"]["HerosPossessed"] = {5, 5};
                 },
                 "twice"},
        BadInput{"CountAsText", [](Json& d) { d["history"]["Coin"] = "12"; }, "Coin"},
        BadInput{"LevelTwice", [](Json& d) { d["levels"]["Data"][1]["Level"] = 1; }, "listed twice"},
        BadInput{"ScoreTooLarge", [](Json& d) { d["bestScore"] = 4'000'000'000LL; }, "bestScore"},
        BadInput{"AdsTimeText", [](Json& d) { d["adsTime"] = "noon"; }, "adsTime"},
        BadInput{"UnknownLanguage", [](Json& d) { d["settings"]["preferredLanguage"] = "KLINGON"; },
                 "preferredLanguage"},
        BadInput{"SoundAsNumber", [](Json& d) { d["settings"]["soundOn"] = 1; }, "soundOn"},
        // Printing the refused value once crashed the tool on this.
        BadInput{"VersionNestedDeep", nullptr, "nested deeper than",
                 [](const std::string& text) { return DeepVersion(text, 100000); }},
        BadInput{"DeeperThanASave", nullptr, "nested deeper than",
                 [](const std::string& text) { return DeepVersion(text, 8); }},
        // The store refuses files over 16 MiB, so an import that big would be lost at the next start.
        BadInput{"LargerThanTheStoreReads", nullptr, "larger than 16777216 bytes",
                 [](const std::string& text) {
                   // Trailing spaces are legal in JSON, so the size is the one thing wrong. The
                   // padding alone equals the limit, and the export in front takes the file over
                   // it.
                   return text + std::string(nw::PreferenceStore::kMaxFileBytes, ' ');
                 }},
        BadInput{"MoreLevelsThanARecordHolds",
                 [](Json& d) {
                   Json& data = d["levels"]["Data"];
                   // Starts from the 2 saved levels and stops at 10,001 entries, one over the
                   // limit. The 9,999 added levels are numbered 1000 to 10998, so they do not
                   // clash with levels 1 and 100 and set off the duplicate check instead.
                   for (int i = 0; data.size() <= nightwick::RecordJson::MAX_LIST_ITEMS; ++i)
                     data.push_back({{"Level", 1000 + i}, {"BestScore", 1}});
                 },
                 "more than 10000 items"}),
    [](const auto& p) { return p.param.name; });

TEST_F(SaveToolTest, ImportOfAMissingFileChangesNothing) {
  WriteSave(a.path);
  const std::string before = ReadFile(a.path / nw::PreferenceStore::kFileName);
  const Result r = Tool({"import", (files.path / "nope.json").string()}, a.path);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(a.path / nw::PreferenceStore::kFileName), before);
}

TEST_F(SaveToolTest, ShowAndExportWithoutASaveSayWhy) {
  // A folder that has not been created, so finding it afterwards would mean the tool made it.
  const fs::path empty = a.path / "none";
  for (const auto& args : {std::vector<std::string>{"show"}, std::vector<std::string>{"export", "x.json"}}) {
    const Result r = Tool(args, empty);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no saved data"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(empty)) << "looking must not create the data folder";
}

TEST_F(SaveToolTest, ADamagedRecordIsShownAsNullAndNotExported) {
  WriteSave(a.path);
  {
    // The block ends this store's life before the tool opens the same folder.
    nw::PreferenceStore s(a.path / nw::PreferenceStore::kFileName);
    // Spaces and the exclamation mark are not in the Base64 alphabet, so the record fails at the
    // first decoding step.
    s.SetString(GameData::KEY_HISTORY, "not a blob!");
    ASSERT_TRUE(s.Flush());
  }
  const Result shown = Tool({"show"}, a.path);
  // The exit code reports the damage although the readable records are still printed, so a script
  // can notice it without parsing the output.
  EXPECT_EQ(shown.code, 1);
  EXPECT_TRUE(Json::parse(shown.out)["history"].is_null());
  EXPECT_EQ(Json::parse(shown.out)["bestScore"], 57);
  EXPECT_NE(shown.err.find(GameData::KEY_HISTORY), std::string::npos) << shown.err;
  const fs::path file = files.path / "out.json";
  EXPECT_EQ(Tool({"export", file.string()}, a.path).code, 1);
  // An export with a record missing could not be imported again, so no file may be left behind.
  EXPECT_FALSE(fs::exists(file));
}

// A read-only command on a damaged store used to move the store aside, so the next look found no save
// while the game still restored the backup.
TEST_F(SaveToolTest, ShowAndExportOfADamagedStoreChangeNothing) {
  WriteSave(a.path);
  {
    nw::PreferenceStore s(a.path / nw::PreferenceStore::kFileName);
    // The second flush separates the two copies: the main file holds 80 and the backup 57. Seeing
    // 57 below therefore proves that the backup was read.
    s.SetInt(GameData::KEY_BESTSCORE, 80);
    ASSERT_TRUE(s.Flush());  // the save above becomes the backup
  }
  std::ofstream(a.path / nw::PreferenceStore::kFileName, std::ios::trunc) << "damaged";
  // Maps file names to contents, so a file that is moved, added, removed or edited makes the two
  // listings differ.
  auto listing = [&] {
    std::map<std::string, std::string> found;
    for (const auto& e : fs::directory_iterator(a.path))
      found[e.path().filename().string()] = ReadFile(e.path());
    return found;
  };
  const auto before = listing();
  // Runs twice because the second look must find the same state as the first.
  for (int i = 0; i < 2; ++i) {
    const Result shown = Tool({"show"}, a.path);
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(Json::parse(shown.out)["bestScore"], 57) << "what the game restores";
    EXPECT_NE(shown.err.find("damaged"), std::string::npos) << shown.err;
  }
  EXPECT_EQ(Tool({"export", (files.path / "out.json").string()}, a.path).code, 0);
  EXPECT_EQ(listing(), before);
}

// A saved blob nested 160,000 deep crashed show and export.
TEST_F(SaveToolTest, ADeeplyNestedBlobIsShownAsDamaged) {
  WriteSave(a.path);
  {
    nw::PreferenceStore s(a.path / nw::PreferenceStore::kFileName);
    // The brackets balance, so the text is well-formed JSON and the depth is what the reader has
    // to refuse.
    const std::string deep =
        R"({"Money":1,"HerosPossessed":)" + std::string(160000, '[') + std::string(160000, ']') + "}";
    // Wraps the raw text step by step: string record, scrambling, Base64. The outer layers
    // therefore decode properly, and the failure comes from the JSON inside.
    s.SetString(GameData::KEY_INVENTORY,
                nightwick::Base64::Encode(keys.Encrypt(nightwick::NrbfCodec::WriteString(deep))));
    ASSERT_TRUE(s.Flush());
  }
  const Result shown = Tool({"show"}, a.path);
  EXPECT_EQ(shown.code, 1);
  EXPECT_TRUE(Json::parse(shown.out)["inventory"].is_null());
  EXPECT_NE(shown.err.find("nested deeper than"), std::string::npos) << shown.err;
  EXPECT_EQ(Tool({"export", (files.path / "out.json").string()}, a.path).code, 1);
}

// An import made while a game runs would be overwritten by the game's next flush.
TEST_F(SaveToolTest, ImportIsRefusedWhileAGameHoldsTheDataFolder) {
  WriteSave(a.path);
  const fs::path file = files.path / "save.json";
  ASSERT_EQ(Tool({"export", file.string()}, a.path).code, 0);
  const std::string before = ReadFile(a.path / nw::PreferenceStore::kFileName);
  {
    // Stands in for a running game: the folder stays held for as long as this object lives. The
    // same import is repeated after the block, when the hold has gone.
    const auto game = nw::PreferenceStore::OpenFolder(a.path);
    const Result r = Tool({"import", file.string()}, a.path);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("a game is running on"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(a.path / nw::PreferenceStore::kFileName), before);
    EXPECT_EQ(Tool({"show"}, a.path).code, 0) << "looking is fine meanwhile";
  }
  EXPECT_EQ(Tool({"import", file.string()}, a.path).code, 0) << "once the game is closed";
}

// Exit code 2 means the command line was wrong, while 1 is used for a command that was understood
// but failed.
TEST_F(SaveToolTest, UsageMistakesExitWithTwo) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"frobnicate"},
                           std::vector<std::string>{"export"}, std::vector<std::string>{"show", "extra"},
                           std::vector<std::string>{"show", "--colour"}}) {
    // Calls Run directly, since Tool would append a data folder to these argument lists.
    std::ostringstream out, err;
    EXPECT_EQ(SaveTool::Run(args, "nightwick", out, err), 2) << ::testing::PrintToString(args);
    EXPECT_NE(err.str().find("Usage"), std::string::npos);
  }
  std::ostringstream out, err;
  // The option stands last with no folder after it, which must count as a usage mistake too.
  EXPECT_EQ(SaveTool::Run({"show", "--data-dir"}, "nightwick", out, err), 2);
}

}  // namespace
}  // namespace apptest
