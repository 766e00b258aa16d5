/*
 * Switches between waiting, when OnUpdate adds up idle time, and playing, when it times the run
 * and blinks the prompt; _playing tells which. The input listener just raises _inputSeen and the
 * next OnUpdate consumes it, so screens and objects are not changed while events are being handed
 * out. StartDemo and StopDemo swap the screens and call buildRun and clearRun, which make and
 * destroy the objects of one run. A run must be cleared before the next is built, because building
 * overwrites the handles to the old one.
 */
#include "app/AttractMode.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "app/GameApplication.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/input/Input.h"
#include "ui/ScreenStack.h"
#include "ui/UIBase.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {

// A stick resting off-centre, or drifting, is not a player asking for the menu.
constexpr int32_t kStickWake = SDL_JOYSTICK_AXIS_MAX / 2;

}  // namespace

bool AttractMode::WakesUp(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // The value is signed, so its size is compared: a push of 16383 or more wakes the menu in
      // either direction.
      return std::abs(static_cast<int32_t>(event.caxis.value)) >= kStickWake;
    default:
      return false;  // window, focus and device events, releases
  }
}

void AttractMode::DescribeFields(nw::FieldTable<AttractMode>& t) {
  t.Field("_HomeUI", &AttractMode::_HomeUI)
      .Field("_AttractUI", &AttractMode::_AttractUI)
      .Field("_Prompt", &AttractMode::_Prompt)
      .Field("_IdleSeconds", &AttractMode::_IdleSeconds)
      .Field("_RunSeconds", &AttractMode::_RunSeconds)
      .Field("_AfterFallSeconds", &AttractMode::_AfterFallSeconds)
      .Field("_BlinkSeconds", &AttractMode::_BlinkSeconds)
      .Field("_Stage", &AttractMode::_Stage)
      .Field("_Pilot", &AttractMode::_Pilot)
      .Field("_HeroTemplate", &AttractMode::_HeroTemplate)
      .Field("_HeroStart", &AttractMode::_HeroStart);
}

HeroActor* AttractMode::Hero() const {
  return _hero.Get();
}

void AttractMode::OnEnable() {
  _idle = 0;
  _inputSeen = false;
  if (nw::Input* input = GetEngine().Get<nw::Input>())
    _inputListener = input->AddEventListener([this](const SDL_Event& event) {
      if (WakesUp(event)) _inputSeen = true;
    });
}

// Clears the run without reopening the menu, unlike StopDemo.
void AttractMode::OnDisable() {
  _inputListener.Disconnect();
  if (_playing) {
    clearRun();
    _playing = false;
  }
}

bool AttractMode::menuIdle() const {
  const UIBase* home = _HomeUI.Get();
  // Without a home screen the wait never advances, so no demo starts by itself.
  if (!home || !home->IsShown()) return false;
  // Another screen over the menu (shop, settings, stage select) means the player is busy there.
  if (ScreenStack* stack = ScreenStack::Of(GetWorld()); stack && stack->Top() != home) return false;
  const GameApplication* app = GameApplication::Instance(GetWorld());
  return !(app && app->LoadingInProgress());
}

void AttractMode::OnUpdate() {
  // Taken and cleared before any return below, so one input counts for one update and cannot end a
  // later demo.
  const bool woke = _inputSeen;
  _inputSeen = false;
  // Unscaled time keeps the waits in real seconds even when the game's time scale changes.
  const float dt = GetTime().UnscaledDeltaTime();
  if (!_playing) {
    if (woke || !menuIdle()) {
      _idle = 0;
      return;
    }
    _idle += dt;
    if (_idle >= _IdleSeconds) StartDemo();
    return;
  }

  if (woke) {
    StopDemo();
    return;
  }
  _runTime += dt;
  const HeroActor* hero = _hero.Get();
  // A missing hero counts as fallen, so a run whose hero could not be made also restarts after
  // _AfterFallSeconds.
  if (!hero || !hero->IsAlive()) _fallenTime += dt;
  if (_runTime >= _RunSeconds || _fallenTime >= _AfterFallSeconds) {
    clearRun();
    buildRun();
  }
  if (nw::GameObject* prompt = _Prompt.Get(); prompt && _BlinkSeconds > 0) {
    // With a period of 1.2 the prompt is on for 0.78 seconds and off for 0.42. A fresh run resets
    // _runTime, so it begins with the prompt on.
    const bool on = std::fmod(_runTime, _BlinkSeconds) < _BlinkSeconds * 0.65f;
    if (prompt->ActiveSelf() != on) prompt->SetActive(on);
  }
}

void AttractMode::StartDemo() {
  if (_playing) return;
  _playing = true;
  _idle = 0;
  if (UIBase* home = _HomeUI.Get()) home->Hide(false, nullptr);
  if (UIBase* attract = _AttractUI.Get()) attract->Show(false, nullptr);
  buildRun();
  // The demo's stage has no spawner to do it: the first shadow must not read its template mid-run.
  if (ActorFactory* factory = ActorFactory::Instance(GetWorld())) factory->PrepareTemplates();
  nw::Log::Info("Attract: demo started");
}

void AttractMode::StopDemo() {
  if (!_playing) return;
  _playing = false;
  _idle = 0;
  clearRun();
  // A screen still on its way in is not shown yet but has to be hidden as well, hence both checks.
  if (UIBase* attract = _AttractUI.Get(); attract && (attract->IsShown() || attract->IsShowing()))
    attract->Hide(false, nullptr);
  UIUtils::OpenPopWindow(_HomeUI.Get(), nullptr);
  nw::Log::Info("Attract: back to the menu");
}

void AttractMode::buildRun() {
  nw::Engine& engine = GetEngine();
  _runTime = 0;
  _fallenTime = 0;
  // A fresh setup holds the level, path and theme of this run alone, which clearRun later destroys
  // through it.
  _setup = ActiveSceneSetup();
  _setup.Build(engine, _Stage);
  // The pilot (with the pad the hero reads) comes first: its step must run before the hero's.
  nw::GameObject* pilot = _Pilot.IsEmpty() ? nullptr : engine.Instantiate(_Pilot);  // logs failures
  if (pilot) pilot->SetActive(true);
  _pilot = pilot;
  nw::GameObject* hero = _HeroTemplate.IsEmpty() ? nullptr : engine.Instantiate(_HeroTemplate);
  _hero = hero ? hero->GetComponent<HeroActor>() : nullptr;
  if (!hero) return;
  hero->SetPosition({_HeroStart.x, _HeroStart.y, 0});
  // The player's own hero, read only: the demo has no saved data of its own.
  if (HeroActor* actor = _hero.Get())
    if (GameApplication* app = GameApplication::Instance(GetWorld()))
      actor->SetHeroInBattle(app->CurrentAccount().Inventory().HeroInBattle);
  // Activated last, so the start position and the chosen hero are already set when it becomes
  // active.
  hero->SetActive(true);
}

// The shadows go first because they are found through the counter, and the scratch counter belongs
// to the pilot template destroyed further down. Objects that are already gone are skipped.
void AttractMode::clearRun() {
  nw::World& world = GetWorld();
  if (const GameCounter* counter = GameCounter::CurrentGame(world))
    for (const nw::Handle<ShadowActor>& shadow : counter->Shadows())
      if (ShadowActor* s = shadow.Get()) world.Destroy(&s->Object());
  if (HeroActor* hero = _hero.Get()) world.Destroy(&hero->Object());
  if (nw::GameObject* pilot = _pilot.Get()) world.Destroy(pilot);
  if (nw::GameObject* level = _setup.LevelObject()) world.Destroy(level);
  if (nw::GameObject* path = _setup.SecretPathObject()) world.Destroy(path);
  if (nw::GameObject* theme = _setup.ThemeObject()) world.Destroy(theme);
  // Emptying the setup and both handles leaves nothing of the old run to be destroyed twice or
  // taken for the new one.
  _setup = ActiveSceneSetup();
  _hero.Reset();
  _pilot.Reset();
}

}  // namespace nightwick
