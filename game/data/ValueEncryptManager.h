#pragma once
// The protected value store: values kept in memory serialized and scrambled with a repeating key, and
// the serializer and scrambler that the saved player data is written with.
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/NrbfCodec.h"
#include "framework/Singleton.h"

namespace nightwick {

/// Raised when stored bytes do not deserialize to the requested type.
struct ValueDecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Serialized, scrambled values by key, plus the scrambler of the saved blobs.
class ValueEncryptManager : public ISingleton {
 public:
  /// The kinds of values the store keeps: 32-bit whole numbers, 32-bit floats, texts and JSON objects.
  template <class T>
  static constexpr bool IsStorable = std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                                     std::is_same_v<T, std::string> || std::is_same_v<T, nlohmann::json>;

  ValueEncryptManager() = default;
  /// Keyed with the serialized empty text until start-up applies the configured key (ScrambleKeys).
  bool Init() override;
  /// The process-wide store.
  static ValueEncryptManager& Instance();

  /// The key stream becomes the serialized form of `keyText`.
  void SetEncryptionKey(std::string_view keyText);
  /// The current key stream (never empty).
  const std::vector<uint8_t>& KeyStream() const { return _encryptKey; }
  /// Whether plain decoy copies are kept beside the stored values.
  void EnableFakeValue(bool enable) { _enableFakeValue = enable; }
  /// Number of decoy copies kept.
  size_t FakeValueCount() const { return _fakeValues.size(); }
  /// Whether a value is stored under the key.
  bool HasKey(const std::string& key) const { return _values.count(key) != 0; }

  /// Scrambles with the current key stream (repeating-key XOR; same length as the input).
  std::vector<uint8_t> Encrypt(std::span<const uint8_t> bytes) const { return encrypt(bytes, _encryptKey); }
  /// Unscrambles with the current key stream.
  std::vector<uint8_t> Decrypt(std::span<const uint8_t> bytes) const { return decrypt(bytes, _encryptKey); }
  /// Output byte i = input byte i XOR key byte (i mod key length); an empty key leaves the bytes as they are.
  static std::vector<uint8_t> encrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> key);
  /// The same operation as encrypt.
  static std::vector<uint8_t> decrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> key) {
    return encrypt(bytes, key);
  }

  /// Stores the value serialized and scrambled under the key (replacing any earlier value).
  template <class T>
  requires IsStorable<T>
  void SetValue(const std::string& key, const T& value) {
    _values[key] = Encrypt(ValueToByteArray(value));
    if (_enableFakeValue) _fakeValues[key] = FakeValue(value);
  }
  /// The value under the key, or `fallback` when none (or an empty one) is stored. Throws
  /// ValueDecodeError when the bytes do not read as a T (for example after the key changed).
  template <class T>
  requires IsStorable<T> T GetValue(const std::string& key, const T& fallback)
  const {
    auto it = _values.find(key);
    if (it == _values.end() || it->second.empty()) return fallback;
    T value{};
    std::string error;
    if (!ValueFromByteArray(Decrypt(it->second), value, &error)) throw ValueDecodeError(key + ": " + error);
    return value;
  }

  /// Conveniences on the process-wide store.
  static void SetIntValue(const std::string& key, int32_t v) { Instance().SetValue(key, v); }
  static int32_t IntValue(const std::string& key, int32_t fallback = 0) {
    return Instance().GetValue(key, fallback);
  }
  static void SetFloatValue(const std::string& key, float v) { Instance().SetValue(key, v); }
  static float FloatValue(const std::string& key, float fallback = 0) {
    return Instance().GetValue(key, fallback);
  }
  static void SetStringValue(const std::string& key, const std::string& v) { Instance().SetValue(key, v); }
  static std::string StringValue(const std::string& key, const std::string& fallback = "") {
    return Instance().GetValue(key, fallback);
  }
  static void SetObjectValue(const std::string& key, const nlohmann::json& v) { Instance().SetValue(key, v); }
  static nlohmann::json ObjectValue(const std::string& key, const nlohmann::json& fallback = nullptr) {
    return Instance().GetValue(key, fallback);
  }

  /// The serialized (MS-NRBF) form of a value; objects are stored as their JSON text.
  template <class T>
  requires IsStorable<T>
  static std::vector<uint8_t> ValueToByteArray(const T& value) {
    if constexpr (std::is_same_v<T, int32_t>)
      return NrbfCodec::WriteInt32(value);
    else if constexpr (std::is_same_v<T, float>)
      return NrbfCodec::WriteSingle(value);
    else if constexpr (std::is_same_v<T, std::string>)
      return NrbfCodec::WriteString(value);
    else
      return NrbfCodec::WriteString(value.dump());
  }
  /// Reads serialized bytes as a T; false with a reason when they hold something else. No bytes read as
  /// the type's default.
  template <class T>
  requires IsStorable<T>
  static bool ValueFromByteArray(std::span<const uint8_t> bytes, T& value, std::string* error = nullptr) {
    if (bytes.empty()) {
      value = T{};
      return true;
    }
    if constexpr (std::is_same_v<T, int32_t>) {
      return NrbfCodec::ReadInt32(bytes, value, error);
    } else if constexpr (std::is_same_v<T, float>) {
      return NrbfCodec::ReadSingle(bytes, value, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return NrbfCodec::ReadString(bytes, value, error);
    } else {
      std::string text;
      if (!NrbfCodec::ReadString(bytes, text, error)) return false;
      auto parsed = nlohmann::json::parse(text, nullptr, false);
      if (parsed.is_discarded()) {
        if (error) *error = "stored text is not JSON";
        return false;
      }
      value = std::move(parsed);
      return true;
    }
  }

 private:
  using Plain = std::variant<int32_t, float, std::string>;
  template <class T>
  static Plain FakeValue(const T& v) {
    if constexpr (std::is_same_v<T, nlohmann::json>)
      return v.dump();
    else
      return v;
  }

  std::map<std::string, std::vector<uint8_t>> _values;
  std::vector<uint8_t> _encryptKey = NrbfCodec::WriteString("");
  bool _enableFakeValue = true;
  std::map<std::string, Plain> _fakeValues;  // decoys: written, never read
};

}  // namespace nightwick
