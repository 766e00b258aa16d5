#pragma once
// Which screen of the scene is on top. Every shown screen joins the stack (UIBase::Show) and leaves it
// when it starts hiding or is deactivated. Only the top screen takes input: the screens below keep
// their pictures but their canvas groups make them inert, so keys, pads, touches and the mouse reach
// one screen at a time. The back key (Escape, the Android back key, the controller's east button) goes
// to the top screen; a pop-up closes on it. When a screen comes back on top, the widget that had the
// focus there gets it again.
#include <cstdint>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Handle.h"
#include "nw/core/Signal.h"

namespace nw {
class World;
namespace ui {
class Selectable;
}
}  // namespace nw

namespace nightwick {

class UIBase;

/// The scene's screen stack; see the top of this file.
class ScreenStack : public nw::Component {
 public:
  /// The stack of the running scene, or nullptr.
  static ScreenStack* Of(nw::World& world);
  /// Whether the running scene's stack used this frame's back key (false without a stack).
  static bool BackUsedThisFrame(nw::World& world);

  /// Puts the screen on top (moving it there when it is already in the stack).
  void Push(UIBase& screen);
  /// Takes the screen out; the one below gets input and its focus back when it was on top.
  void Remove(UIBase& screen);
  /// The top screen, or nullptr.
  UIBase* Top() const;
  /// Live screens in the stack.
  size_t Count() const;
  /// Whether the screen is in the stack.
  bool Contains(const UIBase& screen) const;
  /// What the back key does: the top screen's OnBack, else closing a pop-up on top. True when used.
  bool Back();

  /// Listens to the back key.
  void OnEnable() override;
  /// Stops listening.
  void OnDisable() override;

 private:
  struct Entry {
    nw::Handle<UIBase> screen;
    nw::Handle<nw::ui::Selectable> focus;  ///< focused there when it was covered
  };
  void prune();
  void refresh(UIBase* previousTop);

  std::vector<Entry> _screens;
  nw::Connection _backListener;
  uint64_t _backFrame = UINT64_MAX;
};

}  // namespace nightwick
