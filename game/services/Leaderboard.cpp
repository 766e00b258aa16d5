/*
 * Keeps the high-score tables in memory and turns them into a JSON record and back. An entry
 * passes from Leaderboards::Report, which finds or makes the table, to Leaderboard::Report, the
 * one place where rows are added, and that keeps them sorted. BeginRun comes before a run's
 * entries, because they carry the number it returns. FromJson sends saved rows through the same
 * insertion and fills a local object, so a refused record leaves the caller's tables untouched.
 */
#include "services/Leaderboard.h"

#include <algorithm>
#include <limits>

#include "data/RecordJson.h"

namespace nightwick {

bool Leaderboard::Valid(const LeaderboardEntry& entry) {
  return entry.Score >= 0 && entry.Hero >= -1 && entry.Date >= 0 && entry.Date <= MAX_DATE && entry.Run >= 0;
}

int Leaderboard::Report(const LeaderboardEntry& entry) {
  if (!Valid(entry)) return -1;
  // Below every row with the same score or more: an equal score never pushes an earlier run down.
  const auto at = std::upper_bound(_entries.begin(), _entries.end(), entry.Score,
                                   [](int64_t score, const LeaderboardEntry& e) { return score > e.Score; });
  // The row is worked out before the insert, which can invalidate the iterator. With scores 90,
  // 70, 70, 50 a new 70 stops at the 50 and gets row 3.
  const auto row = static_cast<size_t>(at - _entries.begin());
  if (row >= MAX_ENTRIES) return -1;
  _entries.insert(at, entry);
  // A full table holds one row too many for a moment. The row dropped is the old last one, not the
  // new one, whose row is below MAX_ENTRIES.
  if (_entries.size() > MAX_ENTRIES) _entries.pop_back();
  return static_cast<int>(row);
}

const Leaderboard* Leaderboards::Find(std::string_view id) const {
  for (const Table& t : _tables)
    if (t.id == id) return &t.board;
  return nullptr;
}

int64_t Leaderboards::BeginRun() {
  // At the largest number the count stays put, since overflowing a signed integer is undefined.
  if (_latest < std::numeric_limits<int64_t>::max()) ++_latest;
  return _latest;
}

int Leaderboards::Report(std::string_view id, const LeaderboardEntry& entry) {
  // The entry is checked here as well as in the table, so a refused one does not leave a new empty
  // table behind.
  if (!Leaderboard::Valid(entry) || id.empty() || id.size() > MAX_ID_BYTES) return -1;
  for (Table& t : _tables)
    if (t.id == id) return t.board.Report(entry);
  if (_tables.size() >= MAX_TABLES) return -1;
  _tables.push_back({std::string(id), {}});
  return _tables.back().board.Report(entry);
}

nlohmann::ordered_json Leaderboards::ToJson() const {
  // Starting from array() makes an empty list save as [] and not as null.
  nlohmann::ordered_json tables = nlohmann::ordered_json::array();
  for (const Table& t : _tables) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const LeaderboardEntry& e : t.board.Entries()) {
      nlohmann::ordered_json row;
      row["Score"] = e.Score;
      row["Hero"] = e.Hero;
      row["Date"] = e.Date;
      row["Run"] = e.Run;
      entries.push_back(std::move(row));
    }
    nlohmann::ordered_json table;
    table["Id"] = t.id;
    table["Entries"] = std::move(entries);
    tables.push_back(std::move(table));
  }
  nlohmann::ordered_json j;
  j["Latest"] = _latest;
  j["Tables"] = std::move(tables);
  return j;
}

namespace {

// The static gives FromJson's loops a lasting object to refer to when a list is absent.
const nlohmann::json& NoItems() {
  static const nlohmann::json none = nlohmann::json::array();
  return none;
}

// An absent list counts as success with `out` null. Otherwise `out` points into `j` and is valid
// only as long as `j` is.
bool ReadList(const nlohmann::json& j, const char* name, size_t limit, const nlohmann::json*& out,
              std::string* error) {
  out = nullptr;
  auto it = j.find(name);
  if (it == j.end()) return true;
  if (!it->is_array()) return RecordJson::Fail(error, name, "not a list");
  if (it->size() > limit) {
    if (error) *error = std::string(name) + ": more than " + std::to_string(limit) + " items";
    return false;
  }
  out = &*it;
  return true;
}

bool ReadEntry(const nlohmann::json& j, LeaderboardEntry& out, std::string* error) {
  LeaderboardEntry e;
  if (!RecordJson::IsObject(j, error) || !RecordJson::Int(j, "Score", e.Score, error) ||
      !RecordJson::Int(j, "Hero", e.Hero, error) || !RecordJson::Int(j, "Date", e.Date, error) ||
      !RecordJson::Int(j, "Run", e.Run, error))
    return false;
  if (!Leaderboard::Valid(e))
    return RecordJson::Fail(error, "Entries", "holds a score, hero, date or run out of range");
  out = e;
  return true;
}

}  // namespace

bool Leaderboards::FromJson(const nlohmann::json& j, Leaderboards& out, std::string* error) {
  if (!RecordJson::IsObject(j, error)) return false;
  Leaderboards boards;
  int64_t latest = 0;
  if (!RecordJson::Int(j, "Latest", latest, error)) return false;
  if (latest < 0) return RecordJson::Fail(error, "Latest", "out of range");
  const nlohmann::json* tables = nullptr;
  if (!ReadList(j, "Tables", MAX_TABLES, tables, error)) return false;
  for (const nlohmann::json& t : tables ? *tables : NoItems()) {
    if (!RecordJson::IsObject(t, error)) return false;
    auto id = t.find("Id");
    if (id == t.end() || !id->is_string()) return RecordJson::Fail(error, "Id", "missing or not a text");
    const auto& name = id->get_ref<const std::string&>();
    if (name.empty() || name.size() > MAX_ID_BYTES) {
      if (error) *error = "Id: empty or longer than " + std::to_string(MAX_ID_BYTES) + " bytes";
      return false;
    }
    // Find returns the first match, so a second table of the same name could never be reached.
    if (boards.Find(name)) return RecordJson::Fail(error, "Id", "names a table twice");
    const nlohmann::json* entries = nullptr;
    if (!ReadList(t, "Entries", Leaderboard::MAX_ENTRIES, entries, error)) return false;
    Table table{name, {}};
    for (const nlohmann::json& row : entries ? *entries : NoItems()) {
      LeaderboardEntry e;
      if (!ReadEntry(row, e, error)) return false;
      // BeginRun would hand out such a number again later, and IsLatest would then mark this old
      // row as new.
      if (e.Run > latest) return RecordJson::Fail(error, "Run", "after the latest run");
      table.board.Report(e);  // keeps the table in order whatever order the file had
    }
    boards._tables.push_back(std::move(table));
  }
  boards._latest = latest;
  out = std::move(boards);
  return true;
}

}  // namespace nightwick
