#pragma once
// Lifetime statistics of the player (also used per run and added up at its end).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nightwick {

/// Lifetime counts, saved as {"Coin":..,"ShadowKiller":..,"Boss":..,"Shadow":..,"Killed":..,
/// "BossKills":..,"ShadowKills":..}.
class HistoryData {
 public:
  int64_t Coin = 0;          ///< coins collected
  int64_t ShadowKiller = 0;  ///< shadow-killer pickups taken
  int64_t Boss = 0;          ///< bosses met
  int64_t Shadow = 0;        ///< shadows spawned
  int64_t Killed = 0;        ///< times the hero was killed
  int64_t BossKills = 0;     ///< bosses killed
  int64_t ShadowKills = 0;   ///< shadows killed

  void AddCoin(int64_t v) { Coin += v; }
  void AddShadowKiller(int64_t v) { ShadowKiller += v; }
  void AddBoss(int64_t v) { Boss += v; }
  void AddShadow(int64_t v) { Shadow += v; }
  void AddKilled(int64_t v) { Killed += v; }
  void AddBossKills(int64_t v) { BossKills += v; }
  void AddShadowKills(int64_t v) { ShadowKills += v; }
  /// Adds every count of another record.
  void Add(const HistoryData& other);
  /// "[HistoryData]\n Coin: ..\n ShadowKiller: ..\n Boss: ..\n Shadow: ..\n Killed: .." for logs.
  std::string ToString() const;

  bool operator==(const HistoryData&) const = default;

  /// The saved JSON, members in field order.
  nlohmann::ordered_json ToJson() const;
  /// Reads members by name (missing ones stay 0); false with a reason on a bad member.
  static bool FromJson(const nlohmann::json& j, HistoryData& out, std::string* error);
};

}  // namespace nightwick
