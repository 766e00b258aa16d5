#pragma once
// A number on a Text that counts to each new value instead of jumping to it, with a short pop of its
// object's scale, so a change catches the eye (the HUD's score, the result screen's totals). It runs on
// real time: the result screen counts while the game stands still. Screens set numbers through Set,
// which uses the counter when the text has one and writes the text directly otherwise.
#include <array>
#include <cstdint>
#include <string>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nw::ui {
class Text;
}

namespace nightwick {

/// A counting number; see the top of this file.
class CountingText : public nw::Component {
 public:
  /// Serialized fields: "_Duration", "_Pop", "_Prefix", "_Suffix".
  static void DescribeFields(nw::FieldTable<CountingText>& t);

  /// Shows `value` on `text`: counting to it from the number shown with `animate` when the text's object
  /// has a CountingText, at once otherwise. Nothing for no text.
  static void Set(nw::ui::Text* text, int64_t value, bool animate);
  /// "<prefix><value><suffix>".
  static std::string Format(int64_t value, const std::string& prefix, const std::string& suffix);

  /// Counts from the number shown now to `value`.
  void CountTo(int64_t value);
  /// Shows `value` at once.
  void Show(int64_t value);
  /// The value counted to.
  int64_t Value() const { return _target; }
  /// The number on the text now.
  int64_t Shown() const { return _shown; }
  /// Whether it is still counting.
  bool Counting() const { return _elapsed < _Duration && _shown != _target; }

  float _Duration = 0.45f;  ///< real seconds from the old number to the new one
  float _Pop = 1.22f;       ///< scale at the start of a change, easing back to the object's own
  std::string _Prefix;      ///< written before the number ("+")
  std::string _Suffix;      ///< written after it (" Coins")

 protected:
  /// Remembers the object's own scale.
  void OnCreate() override;
  /// A count in progress steps on; nothing otherwise.
  void OnUpdate() override;
  /// A count cut short shows its end.
  void OnDisable() override;

 private:
  /// One frame of a count in progress.
  [[gnu::noinline]] void step();
  void write(int64_t value);
  void finish();

  int64_t _from = 0;
  int64_t _target = 0;
  int64_t _shown = 0;
  float _elapsed = 0;
  float _baseScale = 1;
  bool _written = false;
};

}  // namespace nightwick
