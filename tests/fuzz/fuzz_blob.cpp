// Saved blobs: any text as a blob, and any text as the JSON inside a well-formed blob (so Base64 and the
// scrambler do not hide the JSON from the fuzzer). Each record decoded saves and decodes the same.
#include <string>

#include "FuzzTarget.h"
#include "data/Base64.h"
#include "data/BlobCodec.h"
#include "data/HistoryData.h"
#include "data/InventoryData.h"
#include "data/LevelData.h"
#include "data/NrbfCodec.h"
#include "data/ValueEncryptManager.h"
#include "nw/core/Log.h"

namespace {
using namespace nightwick;

template <class T>
void Record(const nlohmann::json& j, const ValueEncryptManager& keys) {
  T record;
  std::string error;
  if (!T::FromJson(j, record, &error)) return;
  nlohmann::json again;
  FuzzCheck(BlobCodec::Base64StringToJson(BlobCodec::JsonToBase64String(record.ToJson(), keys), again, keys,
                                          &error),
            "a decoded record's blob decodes");
  T back;
  FuzzCheck(T::FromJson(again, back, &error), "into a record");
  FuzzCheck(back.ToJson() == record.ToJson(), "the same record");
}

void Blob(std::string_view blob, const ValueEncryptManager& keys) {
  nlohmann::json j;
  std::string error;
  if (!BlobCodec::Base64StringToJson(blob, j, keys, &error)) {
    FuzzCheck(!error.empty(), "a refusal says why");
    return;
  }
  Record<InventoryData>(j, keys);
  Record<HistoryData>(j, keys);
  Record<Levels>(j, keys);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  static ValueEncryptManager keys = [] {
    ValueEncryptManager k;
    k.SetEncryptionKey("fuzzing key");
    return k;
  }();
  const std::string_view text = FuzzText(data, size);
  Blob(text, keys);
  Blob(Base64::Encode(keys.Encrypt(NrbfCodec::WriteString(std::string(text)))), keys);
  std::vector<uint8_t> bytes;
  Base64::Decode(text, bytes);
  std::string inner;
  NrbfCodec::ReadString(bytes, inner);
  return 0;
}
