#pragma once
// A button: calls its click listeners when released over itself after a press, or confirmed by keys or pad.
#include <functional>

#include "nw/core/Signal.h"
#include "nw/ui/Selectable.h"

namespace nw::ui {

class Button : public Selectable {
 public:
  /// Calls `fn` on every click until the returned connection is disconnected.
  Connection AddClickListener(std::function<void()> fn) { return clicks_.Connect(std::move(fn)); }
  /// Stops every listener.
  void RemoveAllClickListeners() { clicks_.DisconnectAll(); }
  /// Listeners registered.
  size_t ClickListenerCount() const { return clicks_.Count(); }
  /// Clicks it from code: the listeners run when it is interactable.
  void Click();

  /// Clicks when a press on it is released over it.
  void OnPointerClick(const PointerEvent&) override;
  /// Clicks when confirmed by keys or pad.
  void OnSubmit() override;

 private:
  Signal<> clicks_;
};

}  // namespace nw::ui
