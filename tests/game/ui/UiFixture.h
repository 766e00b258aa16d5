#pragma once
// The home scene as the game runs it (the application's engine with its real content, screens and
// animations), for the screens' tests: helpers to reach the screens, press widgets and let animations end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HomeScene.h"
#include "game/app/AppFixture.h"
#include "nw/anim/Animation.h"
#include "nw/core/GameObject.h"
#include "nw/ui/Button.h"
#include "nw/ui/EventSystem.h"
#include "ui/ScreenStack.h"
#include "ui/UIBase.h"

namespace uitest {

class UiFixture : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Boot();
  }
  /// A fresh engine on the home scene, after its first frames.
  void Boot(const apptest::AppSetup& setup = {}) {
    if (engine) {
      apptest::ForgetProcessState();
      engine.reset();
      apptest::ForgetProcessState();
    }
    MakeEngine(setup);
    engine->AddModule(std::make_unique<nw::Animation>());
    engine->AddModule(std::make_unique<nw::ui::EventSystem>(*engine));
    StartGame(setup);
    Frames(2);
  }
  nightwick::HomeScene* Home() const { return dynamic_cast<nightwick::HomeScene*>(Scene()); }
  nightwick::ScreenStack* Stack() const { return nightwick::ScreenStack::Of(engine->GetWorld()); }
  nightwick::GameData& Account() const { return App()->CurrentAccount(); }
  /// The screen of type T placed in the home scene.
  template <class T>
  T* Screen() const {
    for (nw::GameObject* root : engine->GetWorld().Roots())
      if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
  /// Long enough for any show or hide animation to end (half a second).
  void Settle() { Frames(30); }
  /// Fires an event of the event center.
  static void Fire(const std::string& event, const nightwick::LumBox& body = {}) {
    nightwick::LumControlCenter::Instance().FireEvent(event, body);
  }
  /// The first component T below `root` on an object named `name`.
  template <class T>
  static T* Find(const nw::Component* root, const std::string& name) {
    std::vector<T*> all;
    root->Object().GetComponentsInChildren<T>(all, true);
    for (T* t : all)
      if (t->Object().Name() == name) return t;
    return nullptr;
  }
};

}  // namespace uitest
