#pragma once
// Reading saved records' JSON members by name: a missing member keeps its default, a member of the
// wrong type or out of range fails the whole record.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nightwick {

/// Member readers shared by the saved records. They never copy or print what they read, so a value
/// nested however deep costs no recursion here.
class RecordJson {
 public:
  /// Most items a saved list may hold (heroes, level records): far more than the game makes.
  static constexpr size_t MAX_LIST_ITEMS = 10000;

  /// Reads a whole number member into `out` (int32_t or int64_t), checking its range.
  template <class I>
  static bool Int(const nlohmann::json& j, const char* name, I& out, std::string* error) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    return Whole(*it, out)
               ? true
               : Fail(error, name, it->is_number_integer() ? "out of range" : "not a whole number");
  }
  /// Reads a list of whole numbers.
  template <class I>
  static bool IntList(const nlohmann::json& j, const char* name, std::vector<I>& out, std::string* error) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (!it->is_array()) return Fail(error, name, "not a list");
    if (!ListSize(*it, name, error)) return false;
    std::vector<I> items;
    items.reserve(it->size());
    for (const auto& item : *it) {
      I v{};
      if (!Whole(item, v)) return Fail(error, name, "holds a bad item");
      items.push_back(v);
    }
    out = std::move(items);
    return true;
  }
  /// Checks that a list is within MAX_LIST_ITEMS.
  static bool ListSize(const nlohmann::json& list, const std::string& name, std::string* error) {
    if (list.size() <= MAX_LIST_ITEMS) return true;
    if (error) *error = name + ": more than " + std::to_string(MAX_LIST_ITEMS) + " items";
    return false;
  }
  /// Sets the error "<member>: <why>" and answers false.
  static bool Fail(std::string* error, const std::string& name, const char* why) {
    if (error) *error = name + ": " + why;
    return false;
  }
  /// A whole number of type I, range checked (an unsigned 64-bit number is never read as a negative one).
  template <class I>
  static bool Whole(const nlohmann::json& v, I& out) {
    if (v.is_number_unsigned()) {
      const auto n = v.get<uint64_t>();
      if (n > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
      out = static_cast<I>(n);
      return true;
    }
    if (!v.is_number_integer()) return false;
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<I>::min() || n > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(n);
    return true;
  }
  /// Checks that the record's JSON is an object.
  static bool IsObject(const nlohmann::json& j, std::string* error) {
    if (j.is_object()) return true;
    if (error) *error = "record is not a JSON object";
    return false;
  }
};

}  // namespace nightwick
