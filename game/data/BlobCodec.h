#pragma once
// The saved-record blob: compact JSON text, serialized as a text value, scrambled with the value
// store's key stream, then Base64.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/ValueEncryptManager.h"

namespace nightwick {

/// Encodes and decodes saved records (types with ToJson() and static FromJson(json, T&, error*)).
class BlobCodec {
 public:
  /// Longest blob text read: a record's blob is a few hundred bytes, the longest lists a few hundred KB.
  static constexpr size_t MAX_BLOB_BYTES = 4u << 20;
  /// Deepest JSON read from a blob: records are an object holding lists of objects.
  static constexpr int32_t MAX_JSON_DEPTH = 8;

  /// The blob of a JSON value (members in their insertion order, no white space).
  static std::string JsonToBase64String(const nlohmann::ordered_json& json, const ValueEncryptManager& store);
  /// The JSON value inside a blob; false with a reason when any step fails (too long, not Base64,
  /// another key, not a serialized text, not JSON, nested deeper than MAX_JSON_DEPTH).
  static bool Base64StringToJson(std::string_view blob, nlohmann::json& json,
                                 const ValueEncryptManager& store, std::string* error = nullptr);

  /// The blob of a record, scrambled with the process-wide store's key.
  template <class T>
  static std::string ObjectToBase64String(const T& record) {
    return JsonToBase64String(record.ToJson(), ValueEncryptManager::Instance());
  }
  /// A new record decoded from a blob with the process-wide store's key; `record` is only replaced on
  /// success.
  template <class T>
  static bool Base64StringToObject(std::string_view blob, T& record, std::string* error = nullptr) {
    nlohmann::json json;
    if (!Base64StringToJson(blob, json, ValueEncryptManager::Instance(), error)) return false;
    T fresh{};
    if (!T::FromJson(json, fresh, error)) return false;
    record = std::move(fresh);
    return true;
  }
};

}  // namespace nightwick
