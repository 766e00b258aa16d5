/*
 * Takes a screen from hidden to shown and back. Show activates the objects, which runs the enable
 * hook, joins the stack, and then finishes at once or when the animation ends. Hide leaves the
 * stack first and finishes by deactivating the objects, which runs the disable hook. The
 * configured ready events reach the same two finishing steps through OnEvent. The phase and the
 * two serials decide whether the end of an animation still counts.
 */
#include "ui/UIBase.h"

#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/ui/Canvas.h"
#include "nw/ui/CanvasGroup.h"
#include "nw/ui/Selectable.h"
#include "ui/ScreenStack.h"
#include "ui/UIEventEnum.h"
#include "ui/UIUtils.h"

namespace nightwick {

void UIBase::DescribeFields(nw::FieldTable<UIBase>& t) {
  t.Field("_Canvas", &UIBase::_Canvas)
      .Field("_Animator", &UIBase::_Animator)
      .Field("_UIType", &UIBase::_UIType)
      .Field("_showReadyEvent", &UIBase::_showReadyEvent)
      .Field("_hideReadyEvent", &UIBase::_hideReadyEvent)
      .Field("_CloseOnBack", &UIBase::_CloseOnBack)
      .Field("_FirstSelected", &UIBase::_FirstSelected);
}

nw::GameObject* UIBase::CanvasObject() const {
  if (nw::GameObject* canvas = _Canvas.Get()) return canvas;
  return &Object();
}

nw::ui::CanvasGroup* UIBase::Group() const {
  return Object().GetComponent<nw::ui::CanvasGroup>();
}

nw::ui::Selectable* UIBase::FirstSelected() const {
  return _FirstSelected.Get();
}

void UIBase::OnCreate() {
  // The stack switches a covered screen's input off through this group.
  if (!Group()) Object().AddComponent<nw::ui::CanvasGroup>();
  BindUIComponents();
}

void UIBase::OnEnable() {
  LumControlCenter::Instance().RegisterEventObserverEx(*this);
  UpdateData();
}

void UIBase::OnDisable() {
  LumControlCenter::Instance().UnregisterEventObserverEx(*this);
  // Covers a screen made inactive without Hide, which would otherwise stay on the stack; Hide has
  // already removed its own.
  if (ScreenStack* stack = ScreenStack::Of(GetWorld())) stack->Remove(*this);
  _phase = Phase::Hidden;
}

void UIBase::BindUIComponents() {
  // An assigned _Canvas ends the binding here, so _Animator is then left as it was set; the same
  // goes for an object without a Canvas component.
  if (_Canvas || !Object().GetComponent<nw::ui::Canvas>()) return;
  _Canvas = &Object();
  if (!_Animator) _Animator = Object().GetComponent<nw::Animator>();
}

void UIBase::Show(bool playAnimation, Callback onReadyCallback) {
  _showReadyCallback = std::move(onReadyCallback);
  // The animation callback compares its copy with the latest serial: after two Shows with serials
  // 1 and 2, the callback holding 1 does nothing, so only the second Show's animation runs the
  // ready step.
  const uint64_t serial = ++_showSerial;
  if (nw::GameObject* canvas = _Canvas.Get()) canvas->SetActive(true);
  Object().SetActive(true);           // the enable hook registers and refreshes before anything is seen
  if (!IsActiveAndEnabled()) return;  // a parent is inactive: nothing can show
  if (nw::ui::CanvasGroup* group = Group()) group->_Interactable = true;
  _phase = Phase::Showing;
  if (ScreenStack* stack = ScreenStack::Of(GetWorld())) stack->Push(*this);
  nw::Animator* animator = _Animator.Get();
  if (!playAnimation || !animator) {
    runShowReady();
    return;
  }
  ComponentExtension::PlayAnimation(this, animator, SHOW_STATE,
                                    [this, serial](const std::string&, bool finished) {
                                      // A later Show or a Hide took over: its own step reports.
                                      if (finished && serial == _showSerial && _phase == Phase::Showing)
                                        runShowReady();
                                    });
}

void UIBase::Hide(bool playAnimation, Callback onReadyCallback) {
  _hideReadyCallback = std::move(onReadyCallback);
  const uint64_t serial = ++_hideSerial;
  // A leaving screen takes no more input; the one below gets it back at once.
  if (nw::ui::CanvasGroup* group = Group()) group->_Interactable = false;
  if (ScreenStack* stack = ScreenStack::Of(GetWorld())) stack->Remove(*this);
  nw::Animator* animator = _Animator.Get();
  // A screen that is inactive or disabled has nothing to animate, but the hide step and its
  // callback still run.
  if (!playAnimation || !animator || !IsActiveAndEnabled()) {
    runHideReady();
    return;
  }
  // Leaving Showing also silences a Show animation that is still playing, since its callback tests
  // for that phase.
  _phase = Phase::Hiding;
  ComponentExtension::PlayAnimation(this, animator, HIDE_STATE,
                                    [this, serial](const std::string&, bool finished) {
                                      // A Show during the hide animation sets Showing, so the end
                                      // of this animation no longer deactivates the screen.
                                      if (finished && serial == _hideSerial && _phase == Phase::Hiding)
                                        runHideReady();
                                    });
}

void UIBase::runShowReady() {
  // Set first, so IsShown is already true inside onShowReady and the callback.
  _phase = Phase::Shown;
  onShowReady();
}

void UIBase::runHideReady() {
  onHideReady();
}

void UIBase::onShowReady() {
  nw::Log::Info("{0}:{1}", _UIType, UIEventName(UIEventEnum::SHOW_READY));
  // Moved out and cleared before the call: the callback may start another Show or store a new
  // callback without losing it, and a repeated ready step does not run the old one again.
  Callback callback = std::move(_showReadyCallback);
  _showReadyCallback = nullptr;
  if (callback) callback();
}

void UIBase::onHideReady() {
  nw::Log::Info("{0}:{1}", _UIType, UIEventName(UIEventEnum::HIDE_READY));
  LumControlCenter::Instance().UnregisterEventObserverEx(*this);
  if (nw::GameObject* canvas = _Canvas.Get()) canvas->SetActive(false);
  Object().SetActive(false);
  _phase = Phase::Hidden;
  // Run after the screen is inactive, so the callback may open the next screen.
  Callback callback = std::move(_hideReadyCallback);
  _hideReadyCallback = nullptr;
  if (callback) callback();
}

bool UIBase::OnEvent(ILumEvent& event) {
  const std::string& name = event.Name();
  // A ready event runs its step whatever the phase is. If both fields hold the same name, only the
  // show step runs.
  if (!_showReadyEvent.empty() && name == _showReadyEvent)
    runShowReady();
  else if (!_hideReadyEvent.empty() && name == _hideReadyEvent)
    runHideReady();
  return true;
}

void UIBase::initEventList() const {
  _interestedEvents.emplace();
  // The ready events reach the screen only if it observes them.
  if (!_showReadyEvent.empty()) _interestedEvents->push_back(_showReadyEvent);
  if (!_hideReadyEvent.empty()) _interestedEvents->push_back(_hideReadyEvent);
  addEventsToList();
}

std::vector<std::string> UIBase::InterestedEvents() const {
  // The list is cached on first use, so ready event names changed later are not picked up.
  if (!_interestedEvents) initEventList();
  return *_interestedEvents;
}

void UIBase::addInterestedEvent(std::string eventName) const {
  if (!_interestedEvents) _interestedEvents.emplace();
  _interestedEvents->push_back(std::move(eventName));
}

void UIBase::bindCloseButton(nw::ui::Button* button, SoundEnum sound) {
  // The handler keeps a raw pointer to this screen, so the button must not outlive it.
  UIUtils::BindButtonEvent(
      button, [this] { onCloseButtonClicked(); }, sound);
}

void UIBase::onCloseButtonClicked() {
  // Calls the virtual Hide, so a screen's own override takes part in closing.
  Hide(true, nullptr);
}

}  // namespace nightwick
