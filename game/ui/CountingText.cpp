/*
 * Animates an integer on the Text of its own object from _from to _target over _Duration, together
 * with a scale pop that fades as the count settles. CountTo starts a count, OnUpdate steps it, and
 * finish() lands on the exact target and restores the scale. _shown holds the last number written,
 * so a count interrupted by a new target goes on from what the player sees.
 */
#include "ui/CountingText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "nw/ui/Text.h"

namespace nightwick {

void CountingText::DescribeFields(nw::FieldTable<CountingText>& t) {
  t.Field("_Duration", &CountingText::_Duration)
      .Field("_Pop", &CountingText::_Pop)
      .Field("_Prefix", &CountingText::_Prefix)
      .Field("_Suffix", &CountingText::_Suffix);
}

std::string CountingText::Format(int64_t value, const std::string& prefix, const std::string& suffix) {
  // The longest int64_t takes 20 characters with its sign, so 24 always suffice and the
  // conversion's error code need not be checked.
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  std::string out;
  out.reserve(prefix.size() + static_cast<size_t>(end - digits.data()) + suffix.size());
  out.append(prefix).append(digits.data(), end).append(suffix);
  return out;
}

void CountingText::Set(nw::ui::Text* text, int64_t value, bool animate) {
  if (!text) return;
  if (CountingText* counter = text->Object().GetComponent<CountingText>()) {
    if (animate)
      counter->CountTo(value);
    else
      counter->Show(value);
    return;
  }
  text->SetText(Format(value, {}, {}));
}

void CountingText::OnCreate() {
  _baseScale = Object().LocalScale().x;
}

void CountingText::Show(int64_t value) {
  _from = _target = _shown = value;
  _elapsed = _Duration;
  write(value);
  Object().SetLocalScale({_baseScale, _baseScale, _baseScale});
}

void CountingText::CountTo(int64_t value) {
  // Before the first write there is no number on screen to count from, so the value appears at
  // once.
  if (!_written) {
    Show(value);
    return;
  }
  // The same target again leaves a running count alone instead of restarting its clock and pop.
  if (value == _target) return;
  _from = _shown;
  _target = value;
  _elapsed = 0;
  if (_Duration <= 0 || !IsActiveAndEnabled()) finish();
}

// Both tests matter: rounding can bring _shown to the target before the time is up, and the pop
// still has to ease back to the base scale.
void CountingText::OnUpdate() {
  // Mostly idle: the count itself is out of line, so a frame with nothing to count costs a comparison.
  if (!(_shown == _target && _elapsed >= _Duration)) step();
}

void CountingText::step() {
  _elapsed += GetTime().UnscaledDeltaTime();
  if (_elapsed >= _Duration) {
    finish();
    return;
  }
  const float t = _elapsed / _Duration;
  // At half the time t is 0.5 and eased is 0.75, so a count from 0 to 100 already shows 75.
  const float eased = 1 - (1 - t) * (1 - t);  // fast first, settling on the value
  // Subtracted as doubles, since the difference of two distant int64_t values could overflow.
  const double span = static_cast<double>(_target) - static_cast<double>(_from);
  const int64_t now = _from + static_cast<int64_t>(std::llround(span * eased));
  if (now != _shown) write(now);
  // The extra scale fades with the square of the time left: a _Pop of 1.22 gives 1.22 times the
  // base at t = 0 and 1.055 times at t = 0.5.
  const float pop = _baseScale * (1 + (_Pop - 1) * (1 - t) * (1 - t));
  Object().SetLocalScale({pop, pop, pop});
}

void CountingText::OnDisable() {
  // _written keeps a counter that never showed a value from writing 0 over the text the scene gave
  // it.
  if (_written && (_shown != _target || _elapsed < _Duration)) finish();
}

void CountingText::finish() {
  _elapsed = _Duration;
  _from = _target;
  if (_shown != _target || !_written) write(_target);
  Object().SetLocalScale({_baseScale, _baseScale, _baseScale});
}

void CountingText::write(int64_t value) {
  _shown = value;
  _written = true;
  if (nw::ui::Text* text = Object().GetComponent<nw::ui::Text>())
    text->SetText(Format(value, _Prefix, _Suffix));
}

}  // namespace nightwick
