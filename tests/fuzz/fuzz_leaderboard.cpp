// Saved leaderboards: any text as the JSON of the tables, and any text as their blob. A record that reads
// is within the limits, in order, and saves and reads back the same.
#include <string>

#include "FuzzTarget.h"
#include "data/BlobCodec.h"
#include "data/ValueEncryptManager.h"
#include "nw/core/JsonLimits.h"
#include "nw/core/Log.h"
#include "services/Leaderboard.h"

namespace {
using namespace nightwick;

void Check(const Leaderboards& boards) {
  FuzzCheck(boards.TableCount() <= Leaderboards::MAX_TABLES, "tables within the limit");
  const nlohmann::ordered_json j = boards.ToJson();
  for (const auto& table : j["Tables"]) {
    const auto& rows = table["Entries"];
    FuzzCheck(rows.size() <= Leaderboard::MAX_ENTRIES, "rows within the limit");
    for (size_t i = 1; i < rows.size(); ++i)
      FuzzCheck(rows[i - 1]["Score"].get<int64_t>() >= rows[i]["Score"].get<int64_t>(), "best first");
  }
  Leaderboards back;
  std::string error;
  FuzzCheck(Leaderboards::FromJson(nlohmann::json::parse(j.dump()), back, &error), "a written record reads");
  FuzzCheck(back.ToJson() == j, "the same record");
}

void Json(std::string_view text) {
  nlohmann::json j;
  if (!nw::ParseJsonWithin(text, nw::JsonLimits{}, j)) return;
  Leaderboards boards;
  std::string error;
  if (Leaderboards::FromJson(j, boards, &error))
    Check(boards);
  else
    FuzzCheck(!error.empty(), "a refusal says why");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  static const bool keyed = [] {
    ValueEncryptManager::Instance().SetEncryptionKey("fuzzing key");
    return true;
  }();
  (void)keyed;
  const std::string_view text = FuzzText(data, size);
  Json(text);
  Leaderboards boards;
  if (BlobCodec::Base64StringToObject(text, boards)) Check(boards);
  return 0;
}
