#pragma once
// JSON resources into objects: a new object, or the named fields of an existing one. Types take part
// through nlohmann-json's to_json / from_json (ADL or adl_serializer). Texts beyond the default JSON
// limits (nw/core/JsonLimits.h) are refused like unreadable ones.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/IOTools.h"
#include "nw/core/Content.h"
#include "nw/core/JsonLimits.h"
#include "nw/core/Log.h"

namespace nightwick::KetGame {

/// Static helpers that read JSON resources into objects.
class JsonTools {
 public:
  /// A new T from the JSON resource at `path`, or nothing (logged) when it is missing, empty or does not
  /// parse into a T.
  template <class T>
  static std::optional<T> CreateObjectFromJsonFile(nw::Content& content, const std::string& path) {
    std::string text;
    IOTools::LoadTextFromFile(content, path, text);
    if (text.empty()) {
      nw::Log::Warning("Can't or Empty file: {0}", path);
    } else {
      nlohmann::json j;
      if (nw::ParseJsonWithin(text, nw::JsonLimits{}, j)) {
        try {
          return j.get<T>();
        } catch (const nlohmann::json::exception&) {
          // reported below
        }
      }
    }
    nw::Log::Warning("Failed to Parse json to object: {0}", path);
    return std::nullopt;
  }

  /// Overwrites the fields of `object` that the JSON resource at `path` names (other fields keep their
  /// values). A missing, empty or unreadable resource leaves the object untouched; answers whether the
  /// object was changed from the file.
  template <class T>
  static bool OverrideObjectWithJsonFile(nw::Content& content, const std::string& path, T& object) {
    std::string text;
    if (!IOTools::LoadTextFromFile(content, path, text)) return false;
    nlohmann::json patch;
    if (!nw::ParseJsonWithin(text, nw::JsonLimits{}, patch) || !patch.is_object()) {
      nw::Log::Warning("Failed to Parse json to object: {0}", path);
      return false;
    }
    try {
      nlohmann::json merged = object;
      if (!merged.is_object()) return false;
      for (const auto& [key, value] : patch.items())
        if (merged.contains(key)) merged[key] = value;
      T updated = merged.get<T>();  // all or nothing: a bad field leaves `object` as it was
      object = std::move(updated);
      return true;
    } catch (const nlohmann::json::exception&) {
      nw::Log::Warning("Failed to Parse json to object: {0}", path);
      return false;
    }
  }
};

}  // namespace nightwick::KetGame
