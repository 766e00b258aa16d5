/*
 * Runs GameData against preference stores and checks what it saves, what it reads back and what it
 * does with records it cannot decode. The fixture supplies a clock the tests move by hand, a fixed
 * random seed and, through DataTest, the process-wide scramble key that the saved blobs depend on.
 * Tests about persistence write to a file and open it again with a second store, while the others
 * keep their store without a file. A typical start calls Init() on the inventory and then load(),
 * so that load() has a starting inventory to fall back on.
 */
#include "data/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DataTestSupport.h"
#include "data/Base64.h"
#include "data/BlobCodec.h"
#include "nw/core/Random.h"
#include "nw/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace nightwick {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// 2026-01-01 00:00:00 UTC: 820540800 s after 2000-01-01, a multiple of 64 (exact as a float).
const Clock::time_point kNewYear = Clock::from_time_t(1767225600);

class GameDataTest : public test::DataTest {
 protected:
  void SetUp() override { DataTest::SetUp(); }
  void TearDown() override { DataTest::TearDown(); }
  // The lambda reads the fixture's field at each call, so assigning to now moves time for a
  // GameData that already exists. It holds this, so the GameData must not use it after the fixture
  // is gone.
  GameData::UtcClock ClockAt() {
    return [this] { return now; };
  }
  fs::path PrefsFile() const { return dir / "prefs.txt"; }

  // Must stay declared before dir, whose initializer reads temp.path.
  nwtest::TempDir temp;
  fs::path dir = temp.path;
  Clock::time_point now = kNewYear;
  // A fixed seed makes the drawn starting hero the same on every run.
  nw::Random random{1234};
};

TEST_F(GameDataTest, FirstStartSavesTheStartingInventoryAndAnHourOldBonusTime) {
  {
    // The block closes this store before the file is opened again below.
    nw::PreferenceStore store(PrefsFile());
    GameData data(store, ClockAt());
    data.Inventory().Init(random);
    // Taken as a copy before load(), so the later comparison shows whether load() left the
    // starting inventory alone.
    const InventoryData starting = data.Inventory();
    data.load();
    EXPECT_EQ(data.BestScore(), 0);
    EXPECT_EQ(data.History(), HistoryData());
    EXPECT_TRUE(data.LevelRecords().Data.empty());
    EXPECT_EQ(data.Inventory(), starting);
    // An hour back makes the bonus available on the first start. Floats of this size are 64 apart,
    // so 820537200 is held as 820537216, and the comparison has to tolerate rounding.
    EXPECT_FLOAT_EQ(data.GetLastAdsPlayTime(), 820540800.0f - 3600.0f);
    EXPECT_TRUE(data.IsAdsReadyToPlay());
    EXPECT_FALSE(store.Dirty());  // flushed
    // Empty records are not written: a first start stores the inventory and the bonus time but no
    // history or level key.
    EXPECT_FALSE(store.HasKey(GameData::KEY_HISTORY));
    EXPECT_FALSE(store.HasKey(GameData::KEY_LEVELSCORE));
  }
  // What reached the file is what a second start reads.
  nw::PreferenceStore reopened(PrefsFile());
  GameData again(reopened, ClockAt());
  again.load();
  // Init() was not called on this object, so the one hero can only have come from the file.
  ASSERT_EQ(again.Inventory().PossessedHeroCount(), 1);
  EXPECT_EQ(again.Inventory().HerosPossessed[0], again.Inventory().HeroInBattle);
  EXPECT_FLOAT_EQ(again.GetLastAdsPlayTime(), 820540800.0f - 3600.0f);
}

TEST_F(GameDataTest, EveryRecordReadsBackWithLargeValues) {
  nw::PreferenceStore store(PrefsFile());
  {
    GameData data(store, ClockAt());
    data.load();
    // The amounts are chosen to overflow 32 bits: 6,000,000,000 here and 2^33 = 8,589,934,592
    // coins below. The shadow kills, 3,000,000,000, exceed a signed 32-bit number, whose limit is
    // 2,147,483,647. The best score stays under that limit because it is stored with SetInt().
    data.Inventory().Money = 6'000'000'000;
    data.Inventory().HerosPossessed = {2, 5, 10};
    data.Inventory().HeroInBattle = 5;
    data.History().AddCoin(int64_t{1} << 33);
    data.History().AddShadowKills(3'000'000'000);
    data.History().AddKilled(7);
    data.UpdateLevelData(4, {4, 90});
    data.UpdateLevelData(1, {1, 12});
    EXPECT_TRUE(data.UpdateScore(2'000'000'000));
    // The last call alone passes true, yet all three records must be found by the reopened store.
    data.SaveInventory(false);
    data.SaveHistory(false);
    data.SaveLevel(true);
  }
  // The first store is still open at this point, so the second one sees what was already on disk
  // and owes nothing to the first one's destructor.
  nw::PreferenceStore reopened(PrefsFile());
  GameData data(reopened, ClockAt());
  data.load();
  EXPECT_EQ(data.Inventory().Money, 6'000'000'000);
  EXPECT_EQ(data.Inventory().HerosPossessed, std::vector<int32_t>({2, 5, 10}));
  EXPECT_EQ(data.Inventory().HeroInBattle, 5);
  EXPECT_EQ(data.History().Coin, int64_t{1} << 33);
  EXPECT_EQ(data.History().ShadowKills, 3'000'000'000);
  EXPECT_EQ(data.History().Killed, 7);
  EXPECT_EQ(data.GetLevel(4).BestScore, 90);
  EXPECT_EQ(data.LevelRecords().Data.size(), 2u);
  EXPECT_EQ(data.LevelRecords().Data[0].Level, 4);  // first recorded first
  EXPECT_EQ(data.BestScore(), 2'000'000'000);
}

// Puts any text, even broken JSON, into the layers of a saved blob: a serialized string, scrambled
// with the current key, then Base64. Call it after SetUp() has set the key, or the result will not
// unscramble in the test.
std::string Scrambled(const std::string& json) {
  return Base64::Encode(ValueEncryptManager::Instance().Encrypt(NrbfCodec::WriteString(json)));
}

// Made when the test runs: the scrambled kinds need the test key.
struct Damage {
  // Becomes part of the test name, so it may hold only letters, digits and underscores.
  const char* label;
  std::function<std::string()> make;
};

// GoogleTest finds this overload by the argument's namespace and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const Damage& c, std::ostream* os) {
  *os << c.label;
}

// The suite pairs each of three record keys with each of six kinds of damage, which gives 18
// tests.
class DamagedRecord : public GameDataTest,
                      public ::testing::WithParamInterface<std::tuple<const char*, Damage>> {};

TEST_P(DamagedRecord, FallsBackAloneAndIsKeptAside) {
  // A std::string, so that the comparisons with the key constants below compare text and not
  // pointers.
  const std::string damagedKey = std::get<0>(GetParam());
  const Damage& damage = std::get<1>(GetParam());
  nw::PreferenceStore store;
  // A player with every record saved.
  InventoryData savedInventory;
  // The saved values differ from the fallback values, so the two outcomes cannot be confused. Hero
  // 6, for instance, is outside the 0 to 4 that Init() draws from.
  savedInventory.Money = 3'000'000'000;
  savedInventory.HerosPossessed = {6};
  savedInventory.HeroInBattle = 6;
  HistoryData savedHistory;
  savedHistory.Coin = 40;
  Levels savedLevels;
  savedLevels.UpdateLevel(2, {2, 33});
  store.SetString(GameData::KEY_INVENTORY, BlobCodec::ObjectToBase64String(savedInventory));
  store.SetString(GameData::KEY_HISTORY, BlobCodec::ObjectToBase64String(savedHistory));
  store.SetString(GameData::KEY_LEVELSCORE, BlobCodec::ObjectToBase64String(savedLevels));
  store.SetInt(GameData::KEY_BESTSCORE, 99);
  const std::string damagedText = damage.make();
  // Replaces one of the three good blobs; the other two must still load.
  store.SetString(damagedKey, damagedText);

  test::LogCapture log;
  GameData data(store, ClockAt());
  data.Inventory().Init(random);
  const InventoryData starting = data.Inventory();
  data.load();

  const bool inv = damagedKey == GameData::KEY_INVENTORY, hist = damagedKey == GameData::KEY_HISTORY,
             lev = damagedKey == GameData::KEY_LEVELSCORE;
  EXPECT_EQ(data.Inventory(), inv ? starting : savedInventory);
  EXPECT_EQ(data.History(), hist ? HistoryData() : savedHistory);
  EXPECT_EQ(data.LevelRecords(), lev ? Levels() : savedLevels);
  EXPECT_EQ(data.BestScore(), 99);
  // The exact unreadable text is kept under the key plus the suffix, so nothing is lost by falling
  // back.
  EXPECT_EQ(store.GetString(damagedKey + GameData::CORRUPT_SUFFIX), damagedText);
  // One line names the damaged key, and the next check rules out further lines about the intact
  // records.
  EXPECT_EQ(log.Count(damagedKey), 1u);
  EXPECT_EQ(log.lines.size(), 1u);
  for (const char* other : {GameData::KEY_INVENTORY, GameData::KEY_HISTORY, GameData::KEY_LEVELSCORE})
    if (other != damagedKey) {
      EXPECT_FALSE(store.HasKey(std::string(other) + GameData::CORRUPT_SUFFIX));
    }
  // Moved, not copied: the store does not grow by what it could not read.
  EXPECT_FALSE(store.HasKey(damagedKey));
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecord,
    ::testing::Combine(
        ::testing::Values(GameData::KEY_INVENTORY, GameData::KEY_HISTORY, GameData::KEY_LEVELSCORE),
        ::testing::Values(Damage{"not_base64", [] { return std::string("not*base64"); }},
                          Damage{"cut",
                                 [] {
                                   // The text carries a member from each record type, so one
                                   // string serves whichever key is damaged.
                                   const std::string full = Scrambled(R"({"Money":1,"Coin":1,"Data":[]})");
                                   // Cutting whole groups of four keeps the Base64 valid, so the
                                   // failure comes from the stream inside. The 30 characters of
                                   // JSON make 54 bytes, or 72 characters of Base64; the 64 that
                                   // remain decode to 48 bytes, which hold 25 of the 30 promised
                                   // text bytes.
                                   return full.substr(0, full.size() / 4 * 4 - 8);
                                 }},
                          // Serialized but not scrambled: as if written with another key.
                          Damage{"other_key", [] { return Base64::Encode(NrbfCodec::WriteString("{}")); }},
                          Damage{"not_json", [] { return Scrambled("{not json"); }},
                          Damage{"not_an_object", [] { return Scrambled("[]"); }},
                          Damage{"wrong_member_type",
                                 [] { return Scrambled(R"({"Money":"lots","Coin":"x","Data":"x"})"); }})),
    [](const auto& p) {
      std::string key = std::get<0>(p.param);
      // Dots in the key are not allowed in a GoogleTest name.
      for (auto& ch : key)
        if (ch == '.') ch = '_';
      return key + "_" + std::get<1>(p.param).label;
    });

// A hand-made blob nested 160,000 levels deep (430 KB, well inside the store's limits) used to crash
// every start, and the flush made just before the crash turned the file holding it into the backup.
TEST_F(GameDataTest, ADeeplyNestedBlobFallsBackAndTheBackupKeepsTheStateBeforeIt) {
  // The brackets balance, so this is well-formed JSON and depth is the one thing wrong with it.
  const std::string deep = R"({"Money":5,"HerosPossessed":)" + std::string(160000, '[') +
                           std::string(160000, ']') + R"(,"HeroInBattle":0})";
  InventoryData good;
  good.Money = 40;
  good.HerosPossessed = {2};
  good.HeroInBattle = 2;
  const std::string goodBlob = BlobCodec::ObjectToBase64String(good);
  {
    nw::PreferenceStore store(PrefsFile());
    store.SetString(GameData::KEY_INVENTORY, goodBlob);
    // With a bonus time already stored, load() does not have to save a first one, as it does on a
    // first start.
    store.SetFloat(GameData::KEY_ADS_TIME, 5);
    ASSERT_TRUE(store.Flush());
    store.SetString(GameData::KEY_INVENTORY, Scrambled(deep));  // the good file becomes the backup
    ASSERT_TRUE(store.Flush());
  }
  {
    nw::PreferenceStore store(PrefsFile());
    GameData data(store, ClockAt());
    data.Inventory().Init(random);
    const InventoryData starting = data.Inventory();
    test::LogCapture log;
    data.load();
    EXPECT_EQ(data.Inventory(), starting);
    // The streamed text is evaluated on failure, when the log may be empty, hence the check before
    // lines[0].
    EXPECT_EQ(log.Count("nested deeper than"), 1u) << (log.lines.empty() ? "" : log.lines[0]);
    data.SetLastAdsPlayed(true);  // a flush, as every start makes sooner or later
  }
  // The flush above replaced a file that held the deep blob. The backup must still be the older,
  // readable file and not that one. Opening it read-only keeps the check from altering it.
  nw::PreferenceStore backup(PrefsFile().string() + ".bak", nw::PreferenceStore::Access::ReadOnly);
  EXPECT_EQ(backup.GetString(GameData::KEY_INVENTORY), goodBlob) << "the last good state survives";
  // The next start plays on, with the unreadable text still kept.
  nw::PreferenceStore store(PrefsFile());
  GameData again(store, ClockAt());
  again.Inventory().Init(random);
  again.load();
  EXPECT_EQ(again.Inventory().PossessedHeroCount(), 1);
  // The set-aside text has to survive both the flush and another load().
  EXPECT_EQ(store.GetString(std::string(GameData::KEY_INVENTORY) + GameData::CORRUPT_SUFFIX),
            Scrambled(deep));
}

TEST_F(GameDataTest, LevelsNeverPlayedAreNotAddedUntilUpdated) {
  nw::PreferenceStore store;
  GameData data(store, ClockAt());
  EXPECT_EQ(data.GetLevel(7).BestScore, 0);
  // A level without a record comes back with its number filled in and a score of 0, and asking for
  // it adds nothing to the list.
  EXPECT_EQ(data.GetLevel(7).Level, 7);
  EXPECT_TRUE(data.LevelRecords().Data.empty());
  // A separate copy: its new score reaches the records through UpdateLevelData() and not before.
  LevelData l = data.GetLevel(7);
  EXPECT_TRUE(l.UpdateScore(50));
  EXPECT_FALSE(l.UpdateScore(50));
  data.UpdateLevelData(7, l);
  // A second update for the same level replaces the record, so the list still has one entry.
  data.UpdateLevelData(7, {7, 60});
  ASSERT_EQ(data.LevelRecords().Data.size(), 1u);
  EXPECT_EQ(data.GetLevel(7).BestScore, 60);
}

TEST_F(GameDataTest, BestScoreOnlyRisesAndIsSavedWhenItDoes) {
  nw::PreferenceStore store;
  GameData data(store, ClockAt());
  data.load();
  EXPECT_TRUE(data.UpdateScore(10));
  // UpdateScore() stores a new best itself, without a separate save call. An equal score does not
  // count as new.
  EXPECT_EQ(store.GetInt(GameData::KEY_BESTSCORE), 10);
  EXPECT_FALSE(data.UpdateScore(10));
  EXPECT_FALSE(data.UpdateScore(3));
  // Sets the value in memory even when it is lower, which UpdateScore() would refuse.
  data.SetBestScore(1);  // not saved
  EXPECT_EQ(store.GetInt(GameData::KEY_BESTSCORE), 10);
}

TEST_F(GameDataTest, BonusTimeKeepsItsFloatButCountsRealSeconds) {
  nw::PreferenceStore store;
  // Between 2^29 and 2^30 a float moves in steps of 64, so a stored time can be off by up to 32
  // seconds.
  store.SetFloat(GameData::KEY_ADS_TIME, 820540800.0f);
  GameData data(store, ClockAt());
  data.load();
  EXPECT_EQ(data.GetLastAdsPlayTime(), 820540800.0f);  // a stored time is kept
  EXPECT_EQ(data.GetTimeSinceLastAdsPlayed(), 0.0f);
  now = kNewYear + std::chrono::seconds(20);
  EXPECT_EQ(data.GetTimeSinceLastAdsPlayed(), 20.0f);
  EXPECT_FALSE(data.IsAdsReadyToPlay());
  now = kNewYear + std::chrono::seconds(40);  // the float clock already reads 64 s here
  // Rounding the current time to a float would give 820540864, a difference of 64 seconds, and the
  // bonus would open too early. Elapsed time therefore has to come from the unrounded clock.
  EXPECT_EQ(data.GetTimeSinceLastAdsPlayed(), 40.0f);
  EXPECT_FALSE(data.IsAdsReadyToPlay());
  now = kNewYear + std::chrono::seconds(61);
  EXPECT_TRUE(data.IsAdsReadyToPlay());
  data.SetLastAdsPlayed(false);
  EXPECT_EQ(store.GetFloat(GameData::KEY_ADS_TIME), 820540800.0f);  // not saved
  // Passing false still moved the time in memory, so the wait starts over although the store is
  // unchanged.
  EXPECT_FALSE(data.IsAdsReadyToPlay());
  data.SetLastAdsPlayed(true);
  EXPECT_EQ(store.GetFloat(GameData::KEY_ADS_TIME), 820540864.0f);  // 820540861 rounded up
}

TEST_F(GameDataTest, ResetGivesOneNewHeroAndAnEmptyHistory) {
  nw::PreferenceStore store;
  GameData data(store, ClockAt());
  data.load();
  data.Inventory().Money = 500;
  data.Inventory().HerosPossessed = {1, 2, 3};
  data.History().AddCoin(9);
  data.ResetInventory(random);
  EXPECT_EQ(data.Inventory().Money, 0);
  ASSERT_EQ(data.Inventory().PossessedHeroCount(), 1);
  EXPECT_EQ(data.History(), HistoryData());
  InventoryData saved;
  // No save call was made here, so ResetInventory() must have stored both records itself.
  ASSERT_TRUE(BlobCodec::Base64StringToObject(store.GetString(GameData::KEY_INVENTORY), saved));
  EXPECT_EQ(saved, data.Inventory());
  HistoryData savedHistory;
  // Set to a wrong value first, so the comparison proves that decoding overwrote it.
  savedHistory.Coin = 1;
  ASSERT_TRUE(BlobCodec::Base64StringToObject(store.GetString(GameData::KEY_HISTORY), savedHistory));
  EXPECT_EQ(savedHistory, HistoryData());
}

TEST(HistoryData, AddsAndPrints) {
  HistoryData a, b;
  // Each counter gets a different amount, so a mixed-up field would show. Adding the record twice
  // doubles it: 7 becomes 14 and 6 becomes 12.
  a.AddCoin(1);
  a.AddShadowKiller(2);
  a.AddBoss(3);
  a.AddShadow(4);
  a.AddKilled(5);
  a.AddBossKills(6);
  a.AddShadowKills(7);
  b.Add(a);
  b.Add(a);
  EXPECT_EQ(b.ShadowKills, 14);
  EXPECT_EQ(b.BossKills, 12);
  // The printed text has five counters and leaves out BossKills and ShadowKills.
  EXPECT_EQ(a.ToString(), "[HistoryData]\n Coin: 1\n ShadowKiller: 2\n Boss: 3\n Shadow: 4\n Killed: 5");
}

}  // namespace
}  // namespace nightwick
