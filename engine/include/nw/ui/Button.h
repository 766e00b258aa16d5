#pragma once
// A button: calls its click listeners when released over itself after a press, or confirmed by keys or pad.
#include <functional>

#include "nw/ui/Listeners.h"
#include "nw/ui/Selectable.h"

namespace nw::ui {

class Button : public Selectable {
 public:
  /// Calls `fn` on every click; returns an id for RemoveClickListener.
  ListenerHandle AddClickListener(std::function<void()> fn) { return clicks_.Add(std::move(fn)); }
  /// Stops one listener; false for an unknown id.
  bool RemoveClickListener(ListenerHandle id) { return clicks_.Remove(id); }
  /// Stops every listener.
  void RemoveAllClickListeners() { clicks_.Clear(); }
  /// Listeners registered.
  size_t ClickListenerCount() const { return clicks_.Count(); }
  /// Clicks it from code: the listeners run when it is interactable.
  void Click();

  /// Clicks when a press on it is released over it.
  void OnPointerClick(const PointerEvent&) override;
  /// Clicks when confirmed by keys or pad.
  void OnSubmit() override;

 private:
  Listeners<> clicks_;
};

}  // namespace nw::ui
