// The local leaderboards: one table's order and cap, the tables by board, the saved record's limits, the
// service in the preference store (round trip, damaged blobs) and the facade with and without a service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/DataTestSupport.h"
#include "../framework/CenterTestSupport.h"
#include "data/BlobCodec.h"
#include "nw/prefs/PreferenceStore.h"
#include "services/AppleGameCenter.h"
#include "services/Leaderboard.h"
#include "services/LeaderboardService.h"

namespace nightwick {
namespace {

using test::DataTest;

// Checks the leaderboards from the inside out: one table's order, the set of tables with its run
// counter, their JSON record, the service that saves it, and the static facade in front. A score
// given to the facade goes to the service, which ranks it and writes all tables to the preference
// store, where a new service finds them. Report returns the row taken, counted from 0, or -1 when
// nothing was kept, and much of the checking rests on that. The facade's service is static, so the
// fixture removes it after each test.
std::vector<int64_t> Scores(const Leaderboard& board) {
  std::vector<int64_t> out;
  for (const LeaderboardEntry& e : board.Entries()) out.push_back(e.Score);
  return out;
}

TEST(LeaderboardTable, KeepsTheTenBestInOrderAndEarlierRunsAboveEqualScores) {
  Leaderboard board;
  // Out of order, with ties; each report's date tells the runs apart.
  const int64_t scores[] = {5, 9, 5, 0, 12, 9, 3, 7, 5, 1, 8};
  std::vector<int> rows;
  // The row returned is the number of entries with an equal or higher score. The second 5 meets 9
  // and 5 and takes row 2; the 8 that comes last meets 12, 9 and 9 and takes row 3, pushing the 0
  // out of the full table.
  for (int64_t i = 0; i < 11; ++i) rows.push_back(board.Report({scores[i], 0, 1000 + i}));
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 2, 3, 0, 2, 5, 3, 6, 8, 3}));
  EXPECT_EQ(Scores(board), (std::vector<int64_t>{12, 9, 9, 8, 7, 5, 5, 5, 3, 1}));  // the 0 fell off
  ASSERT_EQ(board.Entries().size(), Leaderboard::MAX_ENTRIES);
  // Equal scores keep the order they came in.
  EXPECT_EQ(board.Entries()[1].Date, 1001);
  // A date is 1000 plus the report's place in the list, so 1001 and 1005 are the two 9s in the
  // order they were reported, and 1000 and 1008 are the first and last of the three 5s.
  EXPECT_EQ(board.Entries()[2].Date, 1005);
  EXPECT_EQ(board.Entries()[5].Date, 1000);
  EXPECT_EQ(board.Entries()[7].Date, 1008);

  // Full: equalling the last score is not enough, beating it is.
  EXPECT_EQ(board.Report({1, 0, 2000}), -1);
  // The refused report left the last row alone: it is still the 1 that was reported tenth.
  EXPECT_EQ(board.Entries().back().Date, 1009);
  // A 2 beats that 1, takes its place in the last row, and the table stays at its cap.
  EXPECT_EQ(board.Report({2, 4, 2001}), 9);
  EXPECT_EQ(board.Entries().back(), (LeaderboardEntry{2, 4, 2001}));
  EXPECT_EQ(board.Entries().size(), Leaderboard::MAX_ENTRIES);
}

TEST(LeaderboardTable, RefusesEntriesOutOfRange) {
  Leaderboard board;
  // Each entry is wrong in one field only, in the order score, hero, date, run, so every limit is
  // tested by itself. A hero of -2 is refused while -1 is accepted below.
  for (const LeaderboardEntry& bad :
       {LeaderboardEntry{-1, 0, 1}, LeaderboardEntry{1, -2, 1}, LeaderboardEntry{1, 0, -1},
        LeaderboardEntry{1, 0, 1, -1}, LeaderboardEntry{1, 0, Leaderboard::MAX_DATE + 1}})
    EXPECT_EQ(board.Report(bad), -1);
  EXPECT_TRUE(board.Empty());
  EXPECT_EQ(board.Report({0, -1, 0}), 0);  // a score of 0 by an unknown hero counts
}

TEST(LeaderboardTables, LatestRunMarksOnlyItsOwnRows) {
  Leaderboards boards;
  // One run on two tables, then another in the same second: runs are told apart by number, not date.
  const int64_t first = boards.BeginRun();
  boards.Report("a", {10, 1, 100, first});
  boards.Report("b", {10, 1, 100, first});
  EXPECT_TRUE(boards.IsLatest(boards.Find("a")->Entries()[0]));
  EXPECT_TRUE(boards.IsLatest(boards.Find("b")->Entries()[0]));
  const int64_t second = boards.BeginRun();
  EXPECT_EQ(second, first + 1);
  boards.Report("a", {10, 1, 100, second});
  // Score, hero and date are all equal here, so only the run number can move the mark from the
  // first row to the second.
  EXPECT_FALSE(boards.IsLatest(boards.Find("a")->Entries()[0]));
  EXPECT_TRUE(boards.IsLatest(boards.Find("a")->Entries()[1]));
  // A later run that makes no table still ends the mark of the one before.
  for (int i = 0; i < 10; ++i) boards.Report("a", {50, 2, 200, boards.BeginRun()});
  // The ten 50s have pushed both 10s out and filled the table, so a 1 finds no place. Its BeginRun
  // has still moved the counter on, which is why even the newest 50 loses its mark.
  EXPECT_EQ(boards.Report("a", {1, 3, 300, boards.BeginRun()}), -1);
  for (const LeaderboardEntry& e : boards.Find("a")->Entries()) EXPECT_FALSE(boards.IsLatest(e));
  EXPECT_FALSE(boards.IsLatest(boards.Find("b")->Entries()[0]));
  // Looking up an unknown board gives null and does not create a table.
  EXPECT_EQ(boards.Find("c"), nullptr);
  EXPECT_EQ(boards.Report("", {1, 0, 1}), -1);
  EXPECT_EQ(boards.Report(std::string(Leaderboards::MAX_ID_BYTES + 1, 'x'), {1, 0, 1}), -1);
  // Counting starts from the tables already there, so the loop fills the set exactly to its limit.
  // Each id is new, so each score lands in row 0.
  for (size_t i = boards.TableCount(); i < Leaderboards::MAX_TABLES; ++i)
    EXPECT_EQ(boards.Report("t" + std::to_string(i), {1, 0, 1}), 0);
  // A full set refuses a new board; it does not drop an old one to make room.
  EXPECT_EQ(boards.Report("one too many", {1, 0, 1}), -1);
  EXPECT_EQ(boards.TableCount(), Leaderboards::MAX_TABLES);
}

TEST(LeaderboardTables, SavedRecordReadsBackAndRefusesWhatTheGameNeverWrites) {
  Leaderboards boards;
  const int64_t run = boards.BeginRun();
  boards.Report("nightwick.best.record", {30, 2, 1700000000, run});
  boards.Report("nightwick.level.3.best", {30, 2, 1700000000, run});
  boards.Report("nightwick.best.record", {45, 7, 1700000100, boards.BeginRun()});
  Leaderboards back;
  std::string error;
  // The record goes through text and back, so the comparison covers what a save file would really
  // carry.
  ASSERT_TRUE(Leaderboards::FromJson(nlohmann::json::parse(boards.ToJson().dump()), back, &error)) << error;
  EXPECT_EQ(back.ToJson(), boards.ToJson());
  EXPECT_EQ(back.Latest(), 2);
  // The 45 of the second run ranks above the 30, and its run number matches the restored counter,
  // so the mark survives saving.
  EXPECT_TRUE(back.IsLatest(back.Find("nightwick.best.record")->Entries()[0]));

  // Rows in any order are put back in order.
  ASSERT_TRUE(Leaderboards::FromJson(
      nlohmann::json::parse(R"({"Tables":[{"Id":"x","Entries":[{"Score":1},{"Score":9},{"Score":4}]}]})"),
      back, &error));
  // These rows carry nothing but a score, so hero, date and run may be left out of a record.
  EXPECT_EQ(Scores(*back.Find("x")), (std::vector<int64_t>{9, 4, 1}));

  // Eleven rows are one more than a table holds. Report would drop the lowest, but a saved table
  // that is too long is refused whole.
  const std::string elevenRows = [] {
    std::string rows;
    for (int i = 0; i < 11; ++i) rows += std::string(i ? "," : "") + R"({"Score":1})";
    return R"({"Tables":[{"Id":"x","Entries":[)" + rows + "]}]}";
  }();
  // Each text breaks one rule. Among the less obvious ones, a row of run 2 cannot exist when the
  // latest run is 1, an id may appear only once, and a hero of 3000000000 does not fit a signed
  // 32-bit number.
  const char* const bad[] = {
      R"([])",
      R"({"Latest":-5})",
      R"({"Latest":"today"})",
      R"({"Latest":1,"Tables":[{"Id":"x","Entries":[{"Score":1,"Run":2}]}]})",
      R"({"Tables":{}})",
      R"({"Tables":[{"Entries":[]}]})",
      R"({"Tables":[{"Id":""}]})",
      R"({"Tables":[{"Id":"x"},{"Id":"x"}]})",
      R"({"Tables":[{"Id":"x","Entries":[{"Score":-1}]}]})",
      R"({"Tables":[{"Id":"x","Entries":[{"Score":1,"Hero":3000000000}]}]})",
      R"({"Tables":[{"Id":"x","Entries":[{"Score":1,"Date":1e30}]}]})",
      R"({"Tables":[{"Id":"x","Entries":[7]}]})",
  };
  for (const char* text : bad) {
    Leaderboards kept;
    // The target already holds a table, so a reader that cleared or half filled it before failing
    // would be noticed.
    kept.Report("keep", {1, 0, 1});
    error.clear();
    EXPECT_FALSE(Leaderboards::FromJson(nlohmann::json::parse(text), kept, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_NE(kept.Find("keep"), nullptr) << "a refused record changes nothing: " << text;
  }
  EXPECT_FALSE(Leaderboards::FromJson(nlohmann::json::parse(elevenRows), back, &error));
  EXPECT_NE(error.find("more than 10"), std::string::npos) << error;
  std::string tables;
  // The loop includes the limit itself, so the record has exactly one table too many.
  for (size_t i = 0; i <= Leaderboards::MAX_TABLES; ++i)
    tables += std::string(i ? "," : "") + R"({"Id":"t)" + std::to_string(i) + R"("})";
  EXPECT_FALSE(Leaderboards::FromJson(nlohmann::json::parse(R"({"Tables":[)" + tables + "]}"), back, &error));
}

class LeaderboardServiceTest : public DataTest {
 protected:
  // The service works on this fixture's store but is held in static state, so it has to be dropped
  // here, while the store still exists.
  void TearDown() override {
    AppleGameCenter::SetService(nullptr);
    DataTest::TearDown();
  }
  nw::PreferenceStore store;
};

TEST(LeaderboardNames, LevelBoardsAndBackAgain) {
  EXPECT_EQ(AppleGameCenter::LevelLeaderBoard(3), "nightwick.level.3.best");
  EXPECT_EQ(AppleGameCenter::LeaderBoardLevel("nightwick.level.3.best"), 3);
  EXPECT_EQ(AppleGameCenter::LeaderBoardLevel("nightwick.level.100.best"), 100);
  // Only ids that LevelLeaderBoard itself could produce are read back. 03 and +3 would read as 3
  // but do not give the same text again, and the last number is too large for a level.
  for (const char* other :
       {"nightwick.best.record", "nightwick.level..best", "nightwick.level.03.best",
        "nightwick.level.+3.best", "nightwick.level.3x.best", "nightwick.level.99999999999.best"})
    EXPECT_FALSE(AppleGameCenter::LeaderBoardLevel(other).has_value()) << other;
}

TEST_F(LeaderboardServiceTest, RunsGoToTheirLevelAndToAllStagesAndSurviveARestart) {
  AppleGameCenter::SetService(std::make_unique<LeaderboardService>(store));
  // The arguments are the level, the score, then hero and date. Each run is ranked twice under one
  // run number, in its level's table and in the one for all stages.
  AppleGameCenter::ReportRun(0, 12, {3, 1000});
  AppleGameCenter::ReportRun(5, 40, {1, 2000});
  AppleGameCenter::ReportRun(0, 7, {2, 3000});
  // A platform's other boards are not kept here.
  AppleGameCenter::UpdateLeaderBoard(AppleGameCenter::LEADER_BOARD_KILLED, 99, {1, 4000});

  // The same checks serve the live tables and the ones read back. An ASSERT inside the lambda ends
  // only the lambda, not the test.
  auto check = [](const Leaderboards& t) {
    ASSERT_NE(t.Find(AppleGameCenter::LEADER_BOARD_BEST_SCORE), nullptr);
    EXPECT_EQ(Scores(*t.Find(AppleGameCenter::LEADER_BOARD_BEST_SCORE)), (std::vector<int64_t>{40, 12, 7}));
    EXPECT_EQ(Scores(*t.Find("nightwick.level.0.best")), (std::vector<int64_t>{12, 7}));
    EXPECT_EQ(Scores(*t.Find("nightwick.level.5.best")), (std::vector<int64_t>{40}));
    EXPECT_EQ(t.Find("nightwick.level.5.best")->Entries()[0], (LeaderboardEntry{40, 1, 2000, 2}));
    EXPECT_EQ(t.Find(AppleGameCenter::LEADER_BOARD_KILLED), nullptr);
    EXPECT_EQ(t.TableCount(), 3u);
    // The score sent to the other board did not count as a run, so the latest is still the third.
    // Its 7 is second on level 0 and third over all stages.
    EXPECT_EQ(t.Latest(), 3);
    EXPECT_TRUE(t.IsLatest(t.Find("nightwick.level.0.best")->Entries()[1]));
    EXPECT_TRUE(t.IsLatest(t.Find(AppleGameCenter::LEADER_BOARD_BEST_SCORE)->Entries()[2]));
  };
  // The facade hands out the general service type; the cast reaches the tables and gives null if
  // another kind of service is set.
  const auto* local = dynamic_cast<const LeaderboardService*>(AppleGameCenter::Service());
  ASSERT_NE(local, nullptr);
  check(local->Tables());
  // Saved as a scrambled blob like the other records, and read back by a new service.
  const std::string blob = store.GetString(LeaderboardService::KEY_LEADERBOARD);
  // Every board id begins with this word, so finding it would mean the record was stored as
  // readable text.
  EXPECT_EQ(blob.find("nightwick"), std::string::npos);
  // A new service reads the store as it is built, which plays the part of a restart.
  LeaderboardService again(store);
  check(again.Tables());
}

TEST_F(LeaderboardServiceTest, DamagedTablesStartEmptyAndAreKeptAside) {
  // This blob is encoded properly but holds a negative score, so it gets past decoding and fails
  // on the record's own rules. The plain text beside it is not a blob at all.
  const std::string wrongShape = BlobCodec::JsonToBase64String(
      nlohmann::ordered_json::parse(R"({"Tables":[{"Id":"x","Entries":[{"Score":-3}]}]})"),
      ValueEncryptManager::Instance());
  for (const std::string& text : {std::string("not a blob at all"), wrongShape}) {
    // Clearing the store keeps the copy set aside in the first pass from satisfying the check in
    // the second.
    store.DeleteAll();
    store.SetString(LeaderboardService::KEY_LEADERBOARD, text);
    LeaderboardService service(store);
    EXPECT_EQ(service.Tables().TableCount(), 0u);
    // Building the service already moves the damaged text to the .CORRUPT key, unchanged, so a
    // later save cannot overwrite it.
    EXPECT_FALSE(store.HasKey(LeaderboardService::KEY_LEADERBOARD));
    EXPECT_EQ(store.GetString(std::string(LeaderboardService::KEY_LEADERBOARD) + ".CORRUPT"), text);
    // Still usable: the next run starts the tables afresh.
    service.UpdateLeaderBoard(AppleGameCenter::LEADER_BOARD_BEST_SCORE, 5, {0, 10});
    EXPECT_EQ(service.Tables().TableCount(), 1u);
    EXPECT_TRUE(store.HasKey(LeaderboardService::KEY_LEADERBOARD));
  }
}

TEST_F(LeaderboardServiceTest, FacadeWithoutAServiceDoesNothingAndWithOneSignsInAndShows) {
  test::Trace trace;
  test::TraceObserver observer("home", trace);
  LumControlCenter::Instance().RegisterEventObserver(LeaderboardService::EVENT_SHOW, observer);
  std::vector<bool> logins;

  // The rest of the test depends on starting without a service, so it stops here if an earlier
  // test left one set.
  ASSERT_FALSE(AppleGameCenter::HasService());
  EXPECT_FALSE(AppleGameCenter::IsLoggedIn());
  // Without a service the callback is neither called nor kept; the onLoginResult below would reach
  // it if it had been.
  AppleGameCenter::Login([&](bool ok) { logins.push_back(ok); });
  AppleGameCenter::UpdateLeaderBoard(AppleGameCenter::LEADER_BOARD_BEST_SCORE, 10);
  AppleGameCenter::ReportRun(1, 10, {0, 5});
  AppleGameCenter::ShowLeaderBoardUI();
  AppleGameCenter::onLoginResult(true);  // no callback was kept
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(logins.empty());
  // The scores reported without a service were dropped, not held for one set later: the store is
  // still untouched.
  EXPECT_TRUE(store.Entries().empty());

  AppleGameCenter::SetService(std::make_unique<LeaderboardService>(store));
  EXPECT_TRUE(AppleGameCenter::IsLoggedIn());
  AppleGameCenter::Login([&](bool ok) { logins.push_back(ok); });
  // The local service has nothing to wait for, so the answer arrives before Login returns, and
  // only the second callback hears it.
  EXPECT_EQ(logins, (std::vector<bool>{true}));
  AppleGameCenter::ShowLeaderBoardUI();
  // Showing the board only raises an event, and whoever observes it opens the screen; the calls
  // made without a service raised none.
  EXPECT_EQ(trace, (test::Trace{"home:Event.Leaderboard.Show"}));
  // A score without details is dated now, by an unknown hero.
  AppleGameCenter::UpdateLeaderBoard(AppleGameCenter::LEADER_BOARD_BEST_SCORE, 10);
  const auto* local = dynamic_cast<const LeaderboardService*>(AppleGameCenter::Service());
  const LeaderboardEntry& row = local->Tables().Find(AppleGameCenter::LEADER_BOARD_BEST_SCORE)->Entries()[0];
  EXPECT_EQ(row.Hero, -1);
  // The bound is a past moment in seconds since 1970, so a reading of the clock passes and a date
  // left at 0 does not.
  EXPECT_GT(row.Date, 1600000000);
}

}  // namespace
}  // namespace nightwick
