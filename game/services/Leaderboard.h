#pragma once
// Local high-score tables. Each table (one per leaderboard name) keeps the MAX_ENTRIES best runs, best
// first; a run that only equals a score already there goes below it, so the earlier run keeps its
// place. Each row carries the number of the run that placed it, so the rows of the latest run can be
// told apart. The tables are saved as one record, {"Latest":..,"Tables":[{"Id":..,"Entries":[{"Score":..,
// "Hero":..,"Date":..,"Run":..}]}]}, read back within the limits below: anything else is refused whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nightwick {

/// One run on a table.
struct LeaderboardEntry {
  int64_t Score = 0;
  int32_t Hero = -1;  ///< hero id; -1 when not known
  int64_t Date = 0;   ///< Unix seconds, UTC
  int64_t Run = 0;    ///< the number of the run that placed it (Leaderboards::BeginRun)
  bool operator==(const LeaderboardEntry&) const = default;
};

/// One table, best first.
class Leaderboard {
 public:
  /// Rows a table keeps.
  static constexpr size_t MAX_ENTRIES = 10;
  /// Latest date read back: the end of the year 9999.
  static constexpr int64_t MAX_DATE = 253402300799;

  /// Places a run: its row (0 is the best), or -1 when it does not make the table (a full table whose
  /// last score is as high, or a score, hero or date out of range).
  int Report(const LeaderboardEntry& entry);
  const std::vector<LeaderboardEntry>& Entries() const { return _entries; }
  bool Empty() const { return _entries.empty(); }
  /// Whether an entry could be on a table at all: a score of 0 or more, a hero of -1 or more, a date
  /// from 1970 to MAX_DATE, a run number of 0 or more.
  static bool Valid(const LeaderboardEntry& entry);

 private:
  std::vector<LeaderboardEntry> _entries;
};

/// Every table by name, and the number of the latest run.
class Leaderboards {
 public:
  /// Tables kept: far more than there are stages.
  static constexpr size_t MAX_TABLES = 64;
  /// Longest table name.
  static constexpr size_t MAX_ID_BYTES = 64;

  /// The table `id`, or nullptr when nothing was reported to it.
  const Leaderboard* Find(std::string_view id) const;
  /// A new run: its number (for its entries' Run), which becomes the latest, placed on a table or not.
  int64_t BeginRun();
  /// Places an entry on the table `id` (made when missing; refused past MAX_TABLES or for a name that is
  /// empty or longer than MAX_ID_BYTES); the row or -1 as Leaderboard::Report.
  int Report(std::string_view id, const LeaderboardEntry& entry);
  /// Whether `entry` was placed by the latest run (the rows a screen marks as the player's new ones).
  bool IsLatest(const LeaderboardEntry& entry) const { return _latest > 0 && entry.Run == _latest; }
  /// The latest run's number; 0 before the first.
  int64_t Latest() const { return _latest; }
  size_t TableCount() const { return _tables.size(); }

  nlohmann::ordered_json ToJson() const;
  /// The record in `j`; false with a reason (naming the member and the limit) when it is not one.
  static bool FromJson(const nlohmann::json& j, Leaderboards& out, std::string* error);

 private:
  struct Table {
    std::string id;
    Leaderboard board;
  };
  std::vector<Table> _tables;
  int64_t _latest = 0;
};

}  // namespace nightwick
