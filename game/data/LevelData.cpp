/*
 * Looks up, replaces and converts per-level best scores held in one list. GetLevel hands out a
 * copy, so raising a stored score takes three steps: get the record, call UpdateScore on it, and
 * pass it back through UpdateLevel.
 */
#include "data/LevelData.h"

#include <unordered_set>

#include "data/RecordJson.h"

namespace nightwick {

bool LevelData::UpdateScore(int32_t score) {
  // A tie is no improvement: with a best of 50, a score of 50 returns false and 51 returns true.
  if (score <= BestScore) return false;
  BestScore = score;
  return true;
}

nlohmann::ordered_json LevelData::ToJson() const {
  nlohmann::ordered_json j;
  j["Level"] = Level;
  j["BestScore"] = BestScore;
  return j;
}

bool LevelData::FromJson(const nlohmann::json& j, LevelData& out, std::string* error) {
  LevelData d;
  if (!RecordJson::IsObject(j, error) || !RecordJson::Int(j, "Level", d.Level, error) ||
      !RecordJson::Int(j, "BestScore", d.BestScore, error))
    return false;
  out = d;
  return true;
}

LevelData Levels::GetLevel(int32_t level) const {
  for (const auto& d : Data)
    if (d.Level == level) return d;
  return LevelData{level, 0};
}

void Levels::UpdateLevel(int32_t level, const LevelData& data) {
  for (auto& d : Data)
    if (d.Level == level) {
      d = data;
      return;
    }
  // The record is stored as given and later searches compare its own Level, so data.Level must
  // equal level.
  Data.push_back(data);
}

nlohmann::ordered_json Levels::ToJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& d : Data) list.push_back(d.ToJson());
  nlohmann::ordered_json j;
  j["Data"] = std::move(list);
  return j;
}

bool Levels::FromJson(const nlohmann::json& j, Levels& out, std::string* error) {
  if (!RecordJson::IsObject(j, error)) return false;
  Levels levels;
  auto it = j.find("Data");
  // A missing "Data" member is not an error: the result is then an empty list.
  if (it != j.end()) {
    if (!it->is_array()) return RecordJson::Fail(error, "Data", "not a list");
    if (!RecordJson::ListSize(*it, "Data", error)) return false;
    std::unordered_set<int32_t> seen;
    for (const auto& item : *it) {
      LevelData d;
      if (!LevelData::FromJson(item, d, error)) return false;
      // The first entry wins even when a later one is higher: level 2 with 30 and then 90 loads as
      // 30.
      if (seen.insert(d.Level).second) levels.Data.push_back(d);
    }
  }
  out = std::move(levels);
  return true;
}

}  // namespace nightwick
