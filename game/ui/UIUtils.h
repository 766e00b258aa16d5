#pragma once
// The static helpers of the screens: opening and closing a screen, and connecting a widget (button,
// toggle, slider) to a handler or to a named event of the event center, playing a click sound first.
// A binder's listener lives as long as its widget (a screen's widgets belong to the screen).
#include <functional>
#include <string>

#include "audio/SoundEnum.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Component;
class Engine;
namespace ui {
class Button;
class Slider;
class Toggle;
}  // namespace ui
}  // namespace nw

namespace nightwick {

class UIBase;

/// Screen and widget helpers; see the top of this file.
struct UIUtils {
  using Callback = std::function<void()>;

  /// Makes a screen from `uiTemplate`, not shown yet (so its scene may hand it data first); nullptr, with a
  /// warning when the template holds no screen, or for no template.
  static UIBase* MakeScreen(nw::Engine& engine, const nw::TemplateRef& uiTemplate);
  /// When `ui` is empty, makes the screen from `uiTemplate` and keeps it in `ui`; then opens it (second
  /// form). Returns the screen, or nullptr (with a warning) when both are empty.
  static UIBase* OpenPopWindow(nw::Engine& engine, nw::Handle<UIBase>& ui, const nw::TemplateRef& uiTemplate,
                               Callback onOpenAction);
  /// Shows `ui` with animation, `onOpenAction` running once it has shown; false for no screen.
  static bool OpenPopWindow(UIBase* ui, Callback onOpenAction);
  /// Hides `ui` with animation, `onCloseAction` running once it is hidden; false for no screen.
  static bool ClosePopWindow(UIBase* ui, Callback onCloseAction);

  /// A click plays `sound` (unless NONE), then calls `handler`.
  static void BindButtonEvent(nw::ui::Button* button, Callback handler, SoundEnum sound);
  /// A click plays `sound`, then fires `eventName` with no body.
  static void BindButtonWithEvent(nw::ui::Button* button, const std::string& eventName, SoundEnum sound);
  /// A change plays `sound`, then calls `handler` with the new value.
  static void BindToggleEvent(nw::ui::Toggle* toggle, std::function<void(bool)> handler, SoundEnum sound);
  /// A change plays `sound`, then fires `eventName` with the new value as body.
  static void BindToggleWithEvent(nw::ui::Toggle* toggle, const std::string& eventName, SoundEnum sound);
  /// A change calls `handler` with the new value (no sound).
  static void BindSliderEvent(nw::ui::Slider* slider, std::function<void(float)> handler);

  /// Plays `sound` once through the audio controller of `widget`'s world (nothing for NONE).
  static void PlayClick(const nw::Component& widget, SoundEnum sound);
};

}  // namespace nightwick
