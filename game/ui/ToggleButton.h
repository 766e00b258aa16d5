#pragma once
// A toggle that swaps between two sets of state sprites, one while on and one while off (the sound
// switch shows a speaker with or without waves, so its state reads by shape, not only by colour).
#include "nw/core/Fields.h"
#include "nw/core/Signal.h"
#include "nw/ui/Selectable.h"
#include "nw/ui/Toggle.h"

namespace nightwick {

/// A toggle with an on and an off sprite set; see the top of this file.
class ToggleButton : public nw::ui::Toggle {
 public:
  /// Serialized fields: the toggle's, then "_OnState", "_OffState".
  static void DescribeFields(nw::FieldTable<ToggleButton>& t);

  /// Sprite swap on, the check-mark object off, the current value shown; follows value changes.
  void OnEnable() override;
  /// Stops following value changes.
  void OnDisable() override;
  /// Sets the value and its sprites without telling the listeners (a setting changed elsewhere).
  void ShowIsOn(bool on);

  nw::ui::SpriteState _OnState;   ///< highlighted, pressed, selected, disabled sprites while on
  nw::ui::SpriteState _OffState;  ///< the same while off

 private:
  void updateOnState(bool on);
  nw::Connection _changed;
};

}  // namespace nightwick

namespace nw {

/// A sprite set in content: {"highlighted", "pressed", "selected", "disabled"}, each optional.
template <>
struct FieldCodec<nw::ui::SpriteState> : BasicCodec<nw::ui::SpriteState> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nw::ui::SpriteState& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
      throw FieldError("expected {\"highlighted\", \"pressed\", \"selected\", \"disabled\"}");
    nw::ui::SpriteState s;
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string* slot = it.key() == "highlighted" ? &s.highlighted
                          : it.key() == "pressed"   ? &s.pressed
                          : it.key() == "selected"  ? &s.selected
                          : it.key() == "disabled"  ? &s.disabled
                                                    : nullptr;
      if (!slot) throw FieldError("unknown sprite state '" + it.key() + "'");
      FieldCodec<std::string>::Read(*slot, it.value(), ctx);
    }
    v = std::move(s);
  }
  static Json Write(const nw::ui::SpriteState& v) {
    return Json{{"highlighted", v.highlighted},
                {"pressed", v.pressed},
                {"selected", v.selected},
                {"disabled", v.disabled}};
  }
};

}  // namespace nw
