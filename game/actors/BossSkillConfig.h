#pragma once
// One entry of the boss's skill list, set on the boss template: which skill template it casts, how often,
// how far apart, and how fast the boss flies while it has chosen this skill. Content form:
// {"name": "bats", "MoveRate": 0.8, "CastCount": 3, "Interval": 5, "SkillTemplate": "templates/skills/X"}.
#include <cstdint>
#include <string>

#include "nw/core/Fields.h"

namespace nightwick {

/// A skill the flying boss may choose; see the file comment.
struct BossSkillConfig {
  /// Longest label accepted, in bytes.
  static constexpr size_t MAX_NAME_BYTES = 64;

  std::string name;               ///< a label for people and log lines
  float MoveRate = 1;             ///< factor on the boss's speed while this skill was chosen
  int32_t CastCount = 1;          ///< casts in all
  float Interval = 1;             ///< seconds between casts
  nw::TemplateRef SkillTemplate;  ///< the skill object made for each cast
  bool operator==(const BossSkillConfig&) const = default;
};

}  // namespace nightwick

/// Reads and writes BossSkillConfig records in content files; unknown keys and an overlong name are
/// refused (the loader names the file, object and field).
template <>
struct nw::FieldCodec<nightwick::BossSkillConfig> : nw::BasicCodec<nightwick::BossSkillConfig> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::BossSkillConfig& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
      throw FieldError("expected {\"name\", \"MoveRate\", \"CastCount\", \"Interval\", \"SkillTemplate\"}");
    v = {};
    for (const auto& [key, value] : j.items()) {
      if (key == "name")
        FieldCodec<std::string>::Read(v.name, value, ctx);
      else if (key == "MoveRate")
        FieldCodec<float>::Read(v.MoveRate, value, ctx);
      else if (key == "CastCount")
        FieldCodec<int32_t>::Read(v.CastCount, value, ctx);
      else if (key == "Interval")
        FieldCodec<float>::Read(v.Interval, value, ctx);
      else if (key == "SkillTemplate")
        FieldCodec<TemplateRef>::Read(v.SkillTemplate, value, ctx);
      else
        throw FieldError("a boss skill holds only name, MoveRate, CastCount, Interval and SkillTemplate");
    }
    if (v.name.size() > nightwick::BossSkillConfig::MAX_NAME_BYTES)
      throw FieldError("a boss skill's name is longer than " +
                       std::to_string(nightwick::BossSkillConfig::MAX_NAME_BYTES) + " bytes");
  }
  static Json Write(const nightwick::BossSkillConfig& v) {
    return Json{{"name", v.name},
                {"MoveRate", v.MoveRate},
                {"CastCount", v.CastCount},
                {"Interval", v.Interval},
                {"SkillTemplate", FieldCodec<TemplateRef>::Write(v.SkillTemplate)}};
  }
};
