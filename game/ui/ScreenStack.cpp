/*
 * Keeps the open screens in order, the last entry being the front one, and makes only that one
 * interactable. Push and Remove note the old front, change the list and then call refresh, which
 * switches the canvas groups and moves the focus if the front has changed. Entries hold handles,
 * so a destroyed screen leaves a dead entry that lookups skip until refresh prunes it. The back
 * listener is connected only while the component is enabled, and a back press it uses is
 * remembered by frame.
 */
#include "ui/ScreenStack.h"

#include <algorithm>

#include "framework/Singleton.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "nw/core/World.h"
#include "nw/input/Input.h"
#include "nw/ui/CanvasGroup.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Selectable.h"
#include "ui/UIBase.h"

namespace nightwick {

namespace {

bool IsBelow(const nw::GameObject& object, const nw::GameObject& root) {
  for (const nw::GameObject* o = &object; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

bool CanFocus(const nw::ui::Selectable* s) {
  return s && s->IsActiveAndEnabled() && s->IsInteractable() && s->IsNavigable();
}

}  // namespace

ScreenStack* ScreenStack::Of(nw::World& world) {
  // Asked every frame: remembered by handle, so the world is searched again only once the stack is
  // gone (a scene load) or switched off.
  ScreenStack* stack = SingletonComponent<ScreenStack>::Instance(world);
  if (!stack) return nullptr;
  if (stack->IsActiveAndEnabled()) return stack;
  // Forgetting the disabled stack makes the next call search the world again, where an enabled one
  // may have taken over.
  SingletonComponent<ScreenStack>::Forget();
  stack = SingletonComponent<ScreenStack>::Instance(world);
  return stack && stack->IsActiveAndEnabled() ? stack : nullptr;
}

bool ScreenStack::BackUsedThisFrame(nw::World& world) {
  const ScreenStack* stack = Of(world);
  // True only in the very frame in which Back returned true, so a caller can tell that the press
  // is spent.
  return stack && stack->_backFrame == stack->GetTime().FrameCount();
}

void ScreenStack::OnEnable() {
  if (nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine()))
    _backListener = ui->AddBackListener([this] {
      if (Back()) _backFrame = GetTime().FrameCount();
    });
}

void ScreenStack::OnDisable() {
  _backListener.Disconnect();
  _screens.clear();
}

void ScreenStack::prune() {
  std::erase_if(_screens, [](const Entry& e) { return !e.screen; });
}

UIBase* ScreenStack::Top() const {
  for (auto it = _screens.rbegin(); it != _screens.rend(); ++it)
    if (UIBase* s = it->screen.Get()) return s;
  return nullptr;
}

size_t ScreenStack::Count() const {
  return static_cast<size_t>(std::count_if(_screens.begin(), _screens.end(),
                                           [](const Entry& e) { return static_cast<bool>(e.screen); }));
}

bool ScreenStack::Contains(const UIBase& screen) const {
  return std::any_of(_screens.begin(), _screens.end(),
                     [&](const Entry& e) { return e.screen.Get() == &screen; });
}

void ScreenStack::Push(UIBase& screen) {
  UIBase* previous = Top();
  if (previous == &screen) {
    refresh(previous);
    return;
  }
  // Remember where the focus was on the screen being covered.
  if (previous)
    if (nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine()))
      if (nw::ui::Selectable* f = ui->Focused(); f && IsBelow(f->Object(), previous->Object()))
        for (Entry& e : _screens)
          if (e.screen.Get() == previous) e.focus = f;
  // A screen already further down is moved, not doubled: pushing A onto A, B gives B, A. Its
  // remembered focus goes with the old entry.
  std::erase_if(_screens, [&](const Entry& e) { return e.screen.Get() == &screen; });
  _screens.push_back({nw::Handle<UIBase>(&screen), {}});
  refresh(previous);
}

void ScreenStack::Remove(UIBase& screen) {
  // Taken before the erase: removing a covered screen leaves the front unchanged and the focus
  // untouched, while removing the front one lets refresh restore the focus of the screen beneath.
  UIBase* previous = Top();
  const size_t before = _screens.size();
  std::erase_if(_screens, [&](const Entry& e) { return e.screen.Get() == &screen; });
  if (_screens.size() != before) refresh(previous);
}

void ScreenStack::refresh(UIBase* previousTop) {
  // Must come first, because the loop below follows each handle without a check.
  prune();
  UIBase* top = Top();
  for (const Entry& e : _screens)
    if (nw::ui::CanvasGroup* group = e.screen->Group()) group->_Interactable = e.screen.Get() == top;
  if (!top || top == previousTop) return;

  nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine());
  if (!ui) return;
  nw::ui::Selectable* focus = nullptr;
  for (Entry& e : _screens)
    if (e.screen.Get() == top) focus = e.focus.Get();
  // The focus remembered when this screen was covered has priority; the screen's own first choice
  // steps in if that widget is gone or unusable.
  if (!CanFocus(focus)) focus = top->FirstSelected();
  if (!CanFocus(focus)) {
    // Nothing to offer: the next arrow or d-pad press picks the first widget of the front screen.
    if (nw::ui::Selectable* f = ui->Focused(); f && !IsBelow(f->Object(), top->Object()))
      ui->SetFocus(nullptr);
    return;
  }
  // The focus frame shows for keys, pads and the mouse; a finger needs no frame.
  const nw::Input* input = GetEngine().Get<nw::Input>();
  const bool visible = !input || input->LastDevice() != nw::InputDevice::Touch;
  ui->SetFocus(focus, visible);
}

bool ScreenStack::Back() {
  UIBase* top = Top();
  if (!top) return false;
  // The screen may handle the press itself; otherwise it is hidden only if it allows that. A false
  // result leaves the frame unmarked for BackUsedThisFrame.
  if (top->OnBack()) return true;
  if (!top->ClosesOnBack()) return false;
  top->Hide(true, nullptr);
  return true;
}

}  // namespace nightwick
