// The screen base's show/hide protocol and ready callbacks, the binders' sounds and events, opening
// screens from a slot or a template, and the screen stack: input for the top screen only, the back key
// and Escape closing the pop-up on top, focus coming back.
#include <SDL.h>

#include <vector>

#include "UiFixture.h"
#include "audio/AudioController.h"
#include "audio/KetAudioSource.h"
#include "nw/anim/Animator.h"
#include "nw/anim/AnimatorController.h"
#include "nw/core/Engine.h"
#include "nw/input/Input.h"
#include "nw/ui/Canvas.h"
#include "nw/ui/CanvasGroup.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Image.h"
#include "nw/ui/RectTransform.h"
#include "nw/ui/Toggle.h"
#include "support/LogCapture.h"
#include "ui/HomeUI.h"
#include "ui/RankingUI.h"
#include "ui/ShopUI.h"
#include "ui/UIUtils.h"

namespace uitest {
namespace {

using nightwick::SoundEnum;
using nightwick::UIBase;
using nightwick::UIUtils;

/// A screen that writes down what happens to it.
class ProbeScreen : public UIBase {
 public:
  static constexpr const char* EVENT = "Event.Test.Probe";
  std::vector<std::string>* trace = nullptr;
  mutable int listsMade = 0;
  void Note(const std::string& what) {
    if (trace) trace->push_back(what);
  }

 protected:
  void UpdateData() override { Note("update"); }
  void addEventsToList() const override {
    ++listsMade;
    addInterestedEvent(EVENT);
  }
};

// "Show" lasts 0.2 s and "Hide" 0.1 s, both on real time.
const char* kScreenStates = R"({"defaultState": "HideReady", "states": [
  {"name": "HideReady"}, {"name": "ShowReady"},
  {"name": "Show", "clip": {"length": 0.2, "loop": false, "tracks": [{"path": "", "property": "scale", "keys": [[0, [0.5, 0.5]], [0.2, [1, 1]]]}]}},
  {"name": "Hide", "clip": {"length": 0.1, "loop": false, "tracks": [{"path": "", "property": "scale", "keys": [[0, [1, 1]], [0.1, [0.5, 0.5]]]}]}}]})";

// Collects the probe's own notes and those of the callbacks a test hands in into one trace, so a
// single vector comparison checks both what ran and in which order.
class ScreenBase : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The registry belongs to the engine that UiFixture::SetUp has just made. A test that called
    // Boot again would get a new engine and have to register ProbeScreen once more.
    engine->Registry().Register<ProbeScreen, UIBase>("ProbeScreen");
  }
  /// An inactive screen with a canvas, with or without an animator.
  ProbeScreen* MakeProbe(bool animated) {
    nw::GameObject* o = engine->GetWorld().CreateObject("Probe");
    o->SetActive(false);
    o->AddComponent<nw::ui::Canvas>()->SetSortOrder(50);
    if (animated) {
      std::string error;
      auto controller = nw::ParseAnimatorController(
          nw::Json::parse(kScreenStates), "probe", [](const std::string&, std::string&) { return nullptr; },
          error);
      EXPECT_TRUE(controller) << error;
      auto* animator = o->AddComponent<nw::Animator>();
      // Unscaled, so a changed game time scale does not stretch the clips and the frame counts in
      // the tests hold.
      animator->SetUpdateMode(nw::AnimatorUpdateMode::UnscaledTime);
      animator->SetController(controller);
    }
    auto* probe = o->AddComponent<ProbeScreen>();
    probe->trace = &trace;
    probe->_CloseOnBack = true;
    return probe;
  }
  UIBase::Callback Note(const std::string& what) {
    return [this, what] { trace.push_back(what); };
  }
  std::vector<std::string> trace;
};

// The probe has an animator, so it is the false argument that skips the animation. No frame runs
// between Show and the checks: the refresh, the callback, the place on the stack and the
// subscription must all be done when Show returns.
TEST_F(ScreenBase, ShowWithoutAnimationRefreshesThenRunsItsCallbackBeforeReturning) {
  ProbeScreen* probe = MakeProbe(true);
  probe->Show(false, Note("ready"));
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "ready"}));
  EXPECT_TRUE(probe->IsShown());
  EXPECT_EQ(Stack()->Top(), probe);
  EXPECT_EQ(nightwick::LumControlCenter::Instance().ObserverCount(ProbeScreen::EVENT), 1u);
}

// Animation is asked for both times, but without an animator there is nothing to wait for. The
// flag starts true, so a callback that never runs fails the test just like one that runs before
// the object is switched off.
TEST_F(ScreenBase, HideWithoutAnAnimatorRunsItsCallbackAtOnceOnAnInactiveScreen) {
  ProbeScreen* probe = MakeProbe(false);
  probe->Show(true, nullptr);
  EXPECT_TRUE(probe->IsShown()) << "no animator: ready at once";
  bool activeInCallback = true;
  probe->Hide(true, [&] { activeInCallback = probe->Object().ActiveSelf(); });
  EXPECT_FALSE(activeInCallback);
  EXPECT_FALSE(Stack()->Contains(*probe));
  EXPECT_EQ(nightwick::LumControlCenter::Instance().ObserverCount(ProbeScreen::EVENT), 0u);
}

TEST_F(ScreenBase, AnimatedShowAndHideReportOnceTheirStatesHavePlayed) {
  ProbeScreen* probe = MakeProbe(true);
  probe->Show(true, Note("shown"));
  EXPECT_EQ(trace, (std::vector<std::string>{"update"})) << "refreshed before anything is seen";
  EXPECT_TRUE(probe->IsShowing());
  // At 60 frames a second, 6 frames are half of the 0.2 s show, so the callback must still be
  // waiting.
  Frames(6);  // 0.1 s
  EXPECT_EQ(trace.size(), 1u);
  Frames(14);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "shown"}));

  probe->Hide(true, Note("hidden"));
  EXPECT_TRUE(probe->Object().ActiveSelf()) << "visible while it hides";
  EXPECT_FALSE(probe->Group()->_Interactable) << "but it takes no input";
  Frames(12);
  EXPECT_EQ(trace.back(), "hidden");
  EXPECT_FALSE(probe->Object().ActiveSelf());
}

TEST_F(ScreenBase, ShowingTwiceRefreshesOnceAndOnlyTheLaterCallbackRuns) {
  ProbeScreen* probe = MakeProbe(true);
  probe->Show(true, Note("first"));
  // 3 frames are 0.05 s, so the second Show lands in the middle of the first one's animation. It
  // replaces the waiting callback and does not refresh again.
  Frames(3);
  probe->Show(true, Note("second"));
  Settle();
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "second"}));
}

TEST_F(ScreenBase, AHideDuringTheShowMeansTheShowNeverReports) {
  ProbeScreen* probe = MakeProbe(true);
  probe->Show(true, Note("shown"));
  // Hiding 0.05 s into the 0.2 s show drops the waiting callback. Settle runs long enough that it
  // would have reported had it been kept.
  Frames(3);
  probe->Hide(true, Note("hidden"));
  Settle();
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "hidden"}));
}

TEST_F(ScreenBase, TheInterestedListIsMadeOnce) {
  ProbeScreen* probe = MakeProbe(false);
  // Both results are held as copies: had the second call added EVENT again, it would have two
  // entries against the first one's one.
  const auto first = probe->InterestedEvents();
  const auto second = probe->InterestedEvents();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, (std::vector<std::string>{ProbeScreen::EVENT}));
  EXPECT_EQ(probe->listsMade, 1);
}

// ---- Binders ----

class Binders : public ScreenBase {
 protected:
  /// Whether a click sound is playing now.
  bool Clicking() const {
    for (const nightwick::KetAudioSource* p : AudioCtl()->SoundPlayers(SoundEnum::UI_DEFAULT_CLICK_01))
      if (p->IsPlaying()) return true;
    return false;
  }
  template <class W>
  W* Widget() {
    nw::GameObject* o = engine->GetWorld().CreateObject("Widget");
    o->AddComponent<nw::ui::Image>();
    return o->AddComponent<W>();
  }
};

TEST_F(Binders, TheClickSoundPlaysBeforeTheHandlerUnlessItIsNone) {
  nightwick::GameConfigs::SetEnableSound(true);
  auto* quiet = Widget<nw::ui::Button>();
  auto* loud = Widget<nw::ui::Button>();
  std::vector<bool> heard;
  // The handler looks at the players itself, so the recorded value tells whether the click sound
  // had already started when the handler ran.
  UIUtils::BindButtonEvent(
      quiet, [&] { heard.push_back(Clicking()); }, SoundEnum::NONE);
  UIUtils::BindButtonEvent(
      loud, [&] { heard.push_back(Clicking()); }, SoundEnum::UI_DEFAULT_CLICK_01);
  // The quiet button goes first: after the loud one the click sound could still be playing, and
  // the quiet handler would record true.
  quiet->Click();
  loud->Click();
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(Binders, EventBindersFireTheirEventsWithTheRightBodies) {
  auto* button = Widget<nw::ui::Button>();
  auto* toggle = Widget<nw::ui::Toggle>();
  UIUtils::BindButtonWithEvent(button, ProbeScreen::EVENT, SoundEnum::NONE);
  UIUtils::BindToggleWithEvent(toggle, ProbeScreen::EVENT, SoundEnum::NONE);
  ProbeScreen* probe = MakeProbe(false);
  probe->Show(false, nullptr);
  struct Listener : nightwick::ILumEventObserver {
    std::vector<nightwick::LumBox> bodies;
    bool OnEvent(nightwick::ILumEvent& e) override {
      bodies.push_back(e.Body());
      return true;
    }
  } listener;
  nightwick::LumControlCenter::Instance().RegisterEventObserver(ProbeScreen::EVENT, listener);
  button->Click();
  // The toggle starts off, so both calls are changes and send one event each. With the button's
  // click that makes three bodies: an empty one, then the toggle's new state as a bool.
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  ASSERT_EQ(listener.bodies.size(), 3u);
  EXPECT_FALSE(listener.bodies[0].HasValue());
  EXPECT_EQ(listener.bodies[1].As<bool>(), true);
  EXPECT_EQ(listener.bodies[2].As<bool>(), false);
  nightwick::LumControlCenter::Instance().UnregisterEventObserver(ProbeScreen::EVENT, listener);
}

TEST_F(Binders, MissingWidgetsAndScreensOnlyWarn) {
  nightwick::test::LogCapture log;
  UIUtils::BindButtonEvent(
      nullptr, [] {}, SoundEnum::NONE);
  UIUtils::BindToggleEvent(
      nullptr, [](bool) {}, SoundEnum::NONE);
  UIUtils::BindSliderEvent(nullptr, [](float) {});
  // Counted before the first OpenPopWindow call, so only the three binder calls can have added to
  // it.
  EXPECT_EQ(log.Count("UIUtils: no"), 3u);
  nw::Handle<UIBase> empty;
  EXPECT_EQ(UIUtils::OpenPopWindow(*engine, empty, {}, nullptr), nullptr);
  EXPECT_EQ(log.Count("no screen and no screen template"), 1u);
  EXPECT_FALSE(UIUtils::OpenPopWindow(nullptr, nullptr));
  EXPECT_FALSE(UIUtils::ClosePopWindow(nullptr, nullptr));
}

TEST_F(Binders, AnEmptySlotIsFilledFromTheTemplateOnceAndReused) {
  // OpenPopWindow writes the copy it makes into this handle, which is how the second call finds
  // the same screen.
  nw::Handle<UIBase> slot;
  const nw::TemplateRef shop{"templates/ui/ShopUI"};
  UIBase* made = UIUtils::OpenPopWindow(*engine, slot, shop, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<nightwick::ShopUI*>(made), nullptr);
  EXPECT_EQ(slot.Get(), made);
  EXPECT_TRUE(made->Object().ActiveSelf());
  Settle();
  made->Hide(false, nullptr);
  EXPECT_EQ(UIUtils::OpenPopWindow(*engine, slot, shop, nullptr), made) << "the kept screen opens again";
  size_t shops = 0;
  // GetComponent looks at the root object itself, so this counts the shops at the top level of the
  // world. Another copy made by the second opening would give 3.
  for (nw::GameObject* root : engine->GetWorld().Roots())
    shops += root->GetComponent<nightwick::ShopUI>() ? 1 : 0;
  EXPECT_EQ(shops, 2u) << "the scene's shop and one copy";
}

// ---- The stack ----

TEST_F(ScreenBase, OnlyTheTopScreenTakesInputAndBackClosesItWithTheFocusComingBack) {
  nightwick::HomeUI* home = Screen<nightwick::HomeUI>();
  nightwick::ShopUI* shop = Screen<nightwick::ShopUI>();
  ASSERT_EQ(Stack()->Top(), home);
  nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(*engine);
  // The focus is set by hand before the click, so there is a known widget for it to come back to.
  ui->SetFocus(home->_ShopButton.Get(), true);
  home->_ShopButton->Click();
  Settle();
  EXPECT_EQ(Stack()->Top(), shop);
  EXPECT_FALSE(home->_PlayButton->IsInteractable()) << "the home screen waits below the shop";
  ASSERT_NE(ui->Focused(), nullptr);
  EXPECT_TRUE(Stack()->Contains(*shop));
  EXPECT_NE(ui->Focused()->Object().GetComponentInParent<nightwick::ShopUI>(), nullptr)
      << "the focus moved in";

  // No frame runs between Back and the next two checks: input and focus must return to the home
  // screen while the shop still plays its hide. Only after Settle is the shop inactive.
  EXPECT_TRUE(Stack()->Back());
  EXPECT_TRUE(home->_PlayButton->IsInteractable())
      << "the home screen takes input as soon as the shop leaves";
  EXPECT_EQ(ui->Focused(), home->_ShopButton.Get()) << "back on the button that opened the shop";
  Settle();
  EXPECT_FALSE(shop->Object().ActiveSelf());
  EXPECT_FALSE(Stack()->Back()) << "the home screen stays";
}

TEST_F(ScreenBase, EscapeClosesThePopUpOnTopAndNothingElse) {
  Fire(nightwick::HomeUI::EVENT_RANKING);
  Settle();
  // Script lines name absolute frames, so the tap is set for the frame after the current one: at
  // frame 40 the text is "41 key tap Escape".
  const uint64_t now = engine->GetTime().FrameCount();
  std::string error;
  ASSERT_TRUE(input->LoadScriptText(std::to_string(now + 1) + " key tap Escape\n", &error)) << error;
  Frames(2);
  EXPECT_FALSE(engine->QuitRequested()) << "the stack took the key";
  // The ranking leaves the stack at once, but its object goes inactive only when its hide has
  // played, hence the Settle before the last check.
  EXPECT_EQ(Stack()->Top(), Screen<nightwick::HomeUI>());
  Settle();
  EXPECT_FALSE(Screen<nightwick::RankingUI>()->Object().ActiveSelf());
}

}  // namespace
}  // namespace uitest
