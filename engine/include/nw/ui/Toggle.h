#pragma once
// An on/off switch: a click or confirm flips it; listeners hear the new value. Shows an optional graphic
// object while on and, when on/off sprites are named, swaps the target Image between them.
#include <functional>
#include <string>

#include "nw/core/Handle.h"
#include "nw/core/Signal.h"
#include "nw/ui/Selectable.h"

namespace nw::ui {

class Toggle : public Selectable {
 public:
  /// Serialized fields: the Selectable's, then _IsOn, _Graphic, _OnSprite, _OffSprite.
  static void DescribeFields(FieldTable<Toggle>& t);

  /// The value.
  bool IsOn() const { return _IsOn; }
  /// Sets the value; listeners run when it changes.
  void SetIsOn(bool on);
  /// Sets the value without telling the listeners.
  void SetIsOnWithoutNotify(bool on);
  /// Calls `fn(newValue)` on every change until the returned connection is disconnected.
  Connection AddValueChangedListener(std::function<void(bool)> fn) { return changed_.Connect(std::move(fn)); }
  /// Stops every listener.
  void RemoveAllValueChangedListeners() { changed_.DisconnectAll(); }

  /// Flips the value.
  void OnPointerClick(const PointerEvent&) override;
  /// Flips the value.
  void OnSubmit() override;
  /// Shows the value.
  void OnEnable() override;

  // serialized fields
  bool _IsOn = false;
  Handle<GameObject> _Graphic;  ///< shown while on (e.g. a check mark)
  std::string _OnSprite;        ///< target Image's sprite while on ("" leaves it)
  std::string _OffSprite;       ///< target Image's sprite while off ("" leaves it)

 private:
  void ShowValue();
  Signal<bool> changed_;
};

}  // namespace nw::ui
