#pragma once
// The base of every screen. It gives each screen one protocol for appearing and disappearing (activate,
// play the animator's "Show" or "Hide" state, report readiness), registers the screen with the event
// center for the events it names while it is active, refreshes the screen's data each time it becomes
// active, and binds its widgets once when it is created. A shown screen joins the scene's screen stack
// (when the scene has one), which decides which screen takes input and what the back key closes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundEnum.h"
#include "framework/LumEventObserver.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Animator;
class GameObject;
namespace ui {
class Button;
class CanvasGroup;
class Selectable;
}  // namespace ui
}  // namespace nw

namespace nightwick {

class GameData;

/// A screen; see the top of this file.
class UIBase : public nw::Component, public ILumEventObserverEx {
 public:
  /// Animator state played by Show.
  static constexpr const char* SHOW_STATE = "Show";
  /// Animator state played by Hide.
  static constexpr const char* HIDE_STATE = "Hide";
  /// The animator's resting state after "Show" (no code plays it).
  static constexpr const char* SHOW_READY_STATE = "ShowReady";
  /// The animator's resting state after "Hide" (no code plays it).
  static constexpr const char* HIDE_READY_STATE = "HideReady";
  /// The type name of a screen that has none of its own.
  static constexpr const char* UNKNOWN_TYPE = "UI_UNKNOWN";

  using Callback = std::function<void()>;

  /// Serialized fields: "_Canvas", "_Animator", "_UIType", "_showReadyEvent", "_hideReadyEvent",
  /// "_CloseOnBack", "_FirstSelected".
  static void DescribeFields(nw::FieldTable<UIBase>& t);

  /// Makes the screen active (refreshing its data), then plays "Show" with `playAnimation` and an
  /// animator; `onReadyCallback` runs once it has shown (at once without animation).
  virtual void Show(bool playAnimation, Callback onReadyCallback);
  /// Plays "Hide" with `playAnimation` and an animator, then makes the screen inactive and runs
  /// `onReadyCallback` (at once without animation). The screen stops taking input at once.
  virtual void Hide(bool playAnimation, Callback onReadyCallback);
  /// Replaces the pending callback of the current Show.
  void SetShowReadyCallback(Callback callback) { _showReadyCallback = std::move(callback); }
  /// Replaces the pending callback of the current Hide.
  void SetHideReadyCallback(Callback callback) { _hideReadyCallback = std::move(callback); }

  /// Between Show and the end of its animation.
  bool IsShowing() const { return _phase == Phase::Showing; }
  /// Shown and done showing.
  bool IsShown() const { return _phase == Phase::Shown; }
  /// Between Hide and the end of its animation.
  bool IsHiding() const { return _phase == Phase::Hiding; }

  /// The ready events; other events are accepted without effect. Always true.
  bool OnEvent(ILumEvent& event) override;
  /// The events the screen observes while active: made on first use (the ready events, then
  /// addEventsToList), the same list afterwards.
  std::vector<std::string> InterestedEvents() const override;

  /// What the back key does while this screen is on top of the stack: true when the screen used it;
  /// false lets the stack close the screen (when it closes on back) or pass the key on.
  virtual bool OnBack() { return false; }
  /// Fills the widget references from child names (authoring time; the running game never calls it).
  virtual void StaticBindUIComponents() {}

  /// The object that shows and hides: the canvas object when set, else the screen's own.
  nw::GameObject* CanvasObject() const;
  /// The canvas group the screen stack uses to switch the screen's input on and off.
  nw::ui::CanvasGroup* Group() const;
  /// Whether the back key closes the screen while it is on top.
  bool ClosesOnBack() const { return _CloseOnBack; }
  /// The widget that takes the key and pad focus when the screen comes on top (may be empty):
  /// _FirstSelected unless a screen chooses by its data.
  virtual nw::ui::Selectable* FirstSelected() const;
  /// The player's saved data, handed down by the scene controller (screens cope without it).
  GameData* Account() const { return _account; }
  void SetAccount(GameData* account) { _account = account; }

  nw::Handle<nw::GameObject> _Canvas;             ///< the object carrying the screen's canvas
  nw::Handle<nw::Animator> _Animator;             ///< holds the states "Show" and "Hide"
  std::string _UIType = UNKNOWN_TYPE;             ///< the screen's type name, for its ready log lines
  std::string _showReadyEvent;                    ///< an event that runs the show-ready step
  std::string _hideReadyEvent;                    ///< an event that runs the hide-ready step
  bool _CloseOnBack = false;                      ///< a pop-up: the back key closes it
  nw::Handle<nw::ui::Selectable> _FirstSelected;  ///< focused when the screen comes on top

 protected:
  /// BindUIComponents, once.
  void OnCreate() override;
  /// Registers with the event center, then UpdateData.
  void OnEnable() override;
  /// Unregisters and leaves the screen stack.
  void OnDisable() override;

  /// Fills _Canvas and _Animator from the screen's own object when _Canvas was not set; screens call it
  /// first, then bind their widgets.
  virtual void BindUIComponents();
  /// Fills the screen's texts from the game's data (each time the screen becomes active).
  virtual void UpdateData() {}
  /// Binds `button` to hide the screen (with animation), playing `sound` first.
  virtual void bindCloseButton(nw::ui::Button* button, SoundEnum sound);
  /// The end of Show: logs "<type>:SHOW_READY", then the pending show callback.
  virtual void onShowReady();
  /// The end of Hide: logs "<type>:HIDE_READY", unregisters, deactivates, then the pending hide callback.
  virtual void onHideReady();
  /// Screens add the events they observe with addInterestedEvent.
  virtual void addEventsToList() const {}
  /// Adds one event name to the interested list.
  void addInterestedEvent(std::string eventName) const;
  /// Hides the screen with animation.
  void onCloseButtonClicked();

 private:
  enum class Phase { Hidden, Showing, Shown, Hiding };
  void initEventList() const;
  void runShowReady();
  void runHideReady();

  Callback _showReadyCallback;
  Callback _hideReadyCallback;
  mutable std::optional<std::vector<std::string>> _interestedEvents;
  Phase _phase = Phase::Hidden;
  GameData* _account = nullptr;
  uint64_t _showSerial = 0;
  uint64_t _hideSerial = 0;
};

}  // namespace nightwick
