#pragma once
// The factory's editor setting for one kind: the kind and its template actors, in editor order.
// Content form: {"Type": "PICKUP", "Actors": ["templates/Coin", "templates/CoinBig"]}.
#include <vector>

#include "actors/ActorType.h"
#include "nw/core/Fields.h"

namespace nightwick {

/// The template actors that back one kind.
struct ActorTypeGroup {
  ActorType Type = ActorType::UNKNOWN;  ///< the kind
  std::vector<nw::TemplateRef> Actors;  ///< templates of that kind; one is copied at random
  bool operator==(const ActorTypeGroup&) const = default;
};

}  // namespace nightwick

/// Reads and writes ActorTypeGroup records in content files.
template <>
struct nw::FieldCodec<nightwick::ActorTypeGroup> : nw::BasicCodec<nightwick::ActorTypeGroup> {
  static constexpr FieldKind kind = FieldKind::Custom;
  /// Reads {"Type": name, "Actors": [paths]}; both keys are optional.
  static void Read(nightwick::ActorTypeGroup& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"Type\": kind, \"Actors\": [templates]}");
    v = {};
    if (auto it = j.find("Type"); it != j.end()) FieldCodec<nightwick::ActorType>::Read(v.Type, *it, ctx);
    if (auto it = j.find("Actors"); it != j.end())
      FieldCodec<std::vector<TemplateRef>>::Read(v.Actors, *it, ctx);
  }
  /// Writes the record back in the form Read accepts.
  static Json Write(const nightwick::ActorTypeGroup& v) {
    return Json{{"Type", FieldCodec<nightwick::ActorType>::Write(v.Type)},
                {"Actors", FieldCodec<std::vector<TemplateRef>>::Write(v.Actors)}};
  }
};
