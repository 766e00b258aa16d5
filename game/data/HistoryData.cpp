/*
 * Sums the play counters and turns them into log text or into JSON and back. A new counter has to
 * go into Add, ToJson and FromJson together, or it would be dropped when records are added up or
 * saved.
 */
#include "data/HistoryData.h"

#include "data/RecordJson.h"
#include "nw/core/Log.h"

namespace nightwick {

void HistoryData::Add(const HistoryData& o) {
  Coin += o.Coin;
  ShadowKiller += o.ShadowKiller;
  Boss += o.Boss;
  Shadow += o.Shadow;
  Killed += o.Killed;
  BossKills += o.BossKills;
  ShadowKills += o.ShadowKills;
}

std::string HistoryData::ToString() const {
  return nw::Format("[HistoryData]\n Coin: {0}\n ShadowKiller: {1}\n Boss: {2}\n Shadow: {3}\n Killed: {4}",
                    Coin, ShadowKiller, Boss, Shadow, Killed);
}

nlohmann::ordered_json HistoryData::ToJson() const {
  nlohmann::ordered_json j;
  j["Coin"] = Coin;
  j["ShadowKiller"] = ShadowKiller;
  j["Boss"] = Boss;
  j["Shadow"] = Shadow;
  j["Killed"] = Killed;
  j["BossKills"] = BossKills;
  j["ShadowKills"] = ShadowKills;
  return j;
}

bool HistoryData::FromJson(const nlohmann::json& j, HistoryData& out, std::string* error) {
  // Members are read into a local record and the chain below stops at the first bad one, so a
  // failed read leaves out as it was instead of half filled.
  HistoryData h;
  if (!RecordJson::IsObject(j, error) || !RecordJson::Int(j, "Coin", h.Coin, error) ||
      !RecordJson::Int(j, "ShadowKiller", h.ShadowKiller, error) ||
      !RecordJson::Int(j, "Boss", h.Boss, error) || !RecordJson::Int(j, "Shadow", h.Shadow, error) ||
      !RecordJson::Int(j, "Killed", h.Killed, error) ||
      !RecordJson::Int(j, "BossKills", h.BossKills, error) ||
      !RecordJson::Int(j, "ShadowKills", h.ShadowKills, error))
    return false;
  out = h;
  return true;
}

}  // namespace nightwick
