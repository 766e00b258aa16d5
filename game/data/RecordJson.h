#pragma once
// Reading saved records' JSON members by name: a missing member keeps its default, a member of the
// wrong type or out of range fails the whole record.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nightwick {

/// Member readers shared by the saved records.
class RecordJson {
 public:
  /// Reads a whole number member into `out` (int32_t or int64_t), checking its range.
  template <class I>
  static bool Int(const nlohmann::json& j, const char* name, I& out, std::string* error) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (it->is_number_unsigned()) {
      const auto v = it->get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Fail(error, name, "out of range");
      out = static_cast<I>(v);
      return true;
    }
    if (!it->is_number_integer()) return Fail(error, name, "not a whole number");
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
      return Fail(error, name, "out of range");
    out = static_cast<I>(v);
    return true;
  }
  /// Reads a list of whole numbers.
  template <class I>
  static bool IntList(const nlohmann::json& j, const char* name, std::vector<I>& out, std::string* error) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (!it->is_array()) return Fail(error, name, "not a list");
    std::vector<I> items;
    items.reserve(it->size());
    for (const auto& item : *it) {
      nlohmann::json wrap = {{"v", item}};
      I v{};
      if (!Int(wrap, "v", v, error)) return Fail(error, name, "holds a bad item");
      items.push_back(v);
    }
    out = std::move(items);
    return true;
  }
  /// Sets the error "<member>: <why>" and answers false.
  static bool Fail(std::string* error, const std::string& name, const char* why) {
    if (error) *error = name + ": " + why;
    return false;
  }
  /// Checks that the record's JSON is an object.
  static bool IsObject(const nlohmann::json& j, std::string* error) {
    if (j.is_object()) return true;
    if (error) *error = "record is not a JSON object";
    return false;
  }
};

}  // namespace nightwick
