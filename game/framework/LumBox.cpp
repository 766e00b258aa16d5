/*
 * Renders a boxed event body as a short log text; the switch follows GetKind, which comes from the
 * variant's index, so each std::get asks for the alternative that is held.
 */
#include "framework/LumBox.h"

namespace nightwick {

std::string LumBox::ToString() const {
  switch (GetKind()) {
    case Kind::Empty:
      return "null";
    case Kind::Actor:
      return AsActor() ? "actor" : "actor (gone)";
    case Kind::Bool:
      return std::get<bool>(value_) ? "true" : "false";
    case Kind::Int32:
      return std::to_string(std::get<int32_t>(value_));
    case Kind::Int64:
      return std::to_string(std::get<int64_t>(value_));
    case Kind::Enum:
      return "enum " + std::to_string(std::get<EnumValue>(value_).value);
    case Kind::Text:
      return "'" + std::get<std::string>(value_) + "'";
  }
  return "?";
}

}  // namespace nightwick
