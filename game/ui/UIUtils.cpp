/*
 * Opens and closes screens and ties widgets to handlers or named events. A screen is made from its
 * template when first needed and kept in the caller's handle, so later opens reuse it. The binders
 * refuse a null widget with a warning, then add a listener that plays the click and passes the
 * action on; the slider binder leaves out the sound.
 */
#include "ui/UIUtils.h"

#include "audio/AudioController.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/ui/Button.h"
#include "nw/ui/Slider.h"
#include "nw/ui/Toggle.h"
#include "ui/UIBase.h"

namespace nightwick {

UIBase* UIUtils::OpenPopWindow(nw::Engine& engine, nw::Handle<UIBase>& ui, const nw::TemplateRef& uiTemplate,
                               Callback onOpenAction) {
  if (!ui) {
    if (uiTemplate.IsEmpty()) {
      nw::Log::Warning("UIUtils: no screen and no screen template to open");
      return nullptr;
    }
    UIBase* screen = MakeScreen(engine, uiTemplate);
    // A failed make leaves `ui` empty, so a later call tries again; onOpenAction is dropped
    // without being called.
    if (!screen) return nullptr;
    ui = screen;
  }
  OpenPopWindow(ui.Get(), std::move(onOpenAction));
  return ui.Get();
}

UIBase* UIUtils::MakeScreen(nw::Engine& engine, const nw::TemplateRef& uiTemplate) {
  if (uiTemplate.IsEmpty()) return nullptr;
  nw::GameObject* made = engine.Instantiate(uiTemplate);
  UIBase* screen = made ? made->GetComponent<UIBase>() : nullptr;
  if (!screen) {
    nw::Log::Warning("UIUtils: template {0} holds no screen", uiTemplate.path);
    // Instantiate has already made the object, so without this a template with no screen would
    // leave a stray object behind at each attempt.
    if (made) engine.GetWorld().Destroy(made);
  }
  return screen;
}

bool UIUtils::OpenPopWindow(UIBase* ui, Callback onOpenAction) {
  if (!ui) return false;
  ui->Show(true, std::move(onOpenAction));
  return true;
}

bool UIUtils::ClosePopWindow(UIBase* ui, Callback onCloseAction) {
  if (!ui) return false;
  ui->Hide(true, std::move(onCloseAction));
  return true;
}

void UIUtils::PlayClick(const nw::Component& widget, SoundEnum sound) {
  if (sound == SoundEnum::NONE) return;
  // A world without an audio controller stays silent.
  if (AudioController* audio = AudioController::Instance(widget.GetWorld())) audio->PlaySound(sound);
}

void UIUtils::BindButtonEvent(nw::ui::Button* button, Callback handler, SoundEnum sound) {
  if (!button) {
    nw::Log::Warning("UIUtils: no button to bind");
    return;
  }
  button->AddClickListener([button, handler = std::move(handler), sound] {
    // The sound comes first because it needs the button's world, and the handler may close or
    // destroy the screen that owns the button.
    PlayClick(*button, sound);
    if (handler) handler();
  });
}

void UIUtils::BindButtonWithEvent(nw::ui::Button* button, const std::string& eventName, SoundEnum sound) {
  if (!button) {
    nw::Log::Warning("UIUtils: no button to bind to {0}", eventName);
    return;
  }
  // The name is captured by value, since the caller's string may be gone by the time of a click.
  button->AddClickListener([button, eventName, sound] {
    PlayClick(*button, sound);
    LumControlCenter::Instance().FireEvent(eventName);
  });
}

void UIUtils::BindToggleEvent(nw::ui::Toggle* toggle, std::function<void(bool)> handler, SoundEnum sound) {
  if (!toggle) {
    nw::Log::Warning("UIUtils: no toggle to bind");
    return;
  }
  toggle->AddValueChangedListener([toggle, handler = std::move(handler), sound](bool on) {
    PlayClick(*toggle, sound);
    if (handler) handler(on);
  });
}

void UIUtils::BindToggleWithEvent(nw::ui::Toggle* toggle, const std::string& eventName, SoundEnum sound) {
  if (!toggle) {
    nw::Log::Warning("UIUtils: no toggle to bind to {0}", eventName);
    return;
  }
  toggle->AddValueChangedListener([toggle, eventName, sound](bool on) {
    PlayClick(*toggle, sound);
    LumControlCenter::Instance().FireEvent(eventName, on);
  });
}

void UIUtils::BindSliderEvent(nw::ui::Slider* slider, std::function<void(float)> handler) {
  if (!slider) {
    nw::Log::Warning("UIUtils: no slider to bind");
    return;
  }
  // With no sound to play first, the handler itself becomes the listener.
  slider->AddValueChangedListener(std::move(handler));
}

}  // namespace nightwick
