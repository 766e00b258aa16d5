#pragma once
// The best score of every level played.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nightwick {

/// One level's record, saved as {"Level":..,"BestScore":..}.
struct LevelData {
  int32_t Level = 0;      ///< level number
  int32_t BestScore = 0;  ///< best score reached on it

  /// Raises BestScore to `score` when it is higher; true when it did.
  bool UpdateScore(int32_t score);
  bool operator==(const LevelData&) const = default;

  nlohmann::ordered_json ToJson() const;
  static bool FromJson(const nlohmann::json& j, LevelData& out, std::string* error);
};

/// The level records in the order first recorded, at most one per level; saved as {"Data":[..]}.
class Levels {
 public:
  std::vector<LevelData> Data;

  /// The record of a level; a fresh one (BestScore 0, not added) when it was never recorded.
  LevelData GetLevel(int32_t level) const;
  /// Replaces the level's record, or appends it when the level is new.
  void UpdateLevel(int32_t level, const LevelData& data);
  bool operator==(const Levels&) const = default;

  nlohmann::ordered_json ToJson() const;
  /// Reads the list; a repeated level keeps its first entry.
  static bool FromJson(const nlohmann::json& j, Levels& out, std::string* error);
};

}  // namespace nightwick
