#pragma once
// The home scene's attract mode. After a while without any input on the home screen, the menu steps
// aside and a demo run plays behind the title with "press any key / tap to play": the first stage's
// platforms, the player's hero steered by the demo pilot (app/DemoPilot), shadows following it. The
// demo is a scratch run: its counter has no saved data to bank into, so nothing it does reaches the
// player's save or statistics. Any input ends it at once and brings the menu back; a demo run that
// ends (the hero fell, or it ran its length) starts over.
#include <cstdint>

#include "app/SceneSetup.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"
#include "nw/core/Signal.h"

union SDL_Event;

namespace nw {
class GameObject;
}

namespace nightwick {

class HeroActor;
class UIBase;

/// The attract mode of the home scene; see the file comment.
class AttractMode : public nw::Component {
 public:
  /// Serialized fields: "_HomeUI", "_AttractUI", "_Prompt", "_IdleSeconds", "_RunSeconds",
  /// "_AfterFallSeconds", "_BlinkSeconds", "_Stage", "_Pilot", "_HeroTemplate", "_HeroStart".
  static void DescribeFields(nw::FieldTable<AttractMode>& t);

  nw::Handle<UIBase> _HomeUI;          ///< the menu that steps aside
  nw::Handle<UIBase> _AttractUI;       ///< title and prompt shown over the demo
  nw::Handle<nw::GameObject> _Prompt;  ///< the prompt line, blinking
  float _IdleSeconds = 30;             ///< real seconds on the home screen without input before a demo
  float _RunSeconds = 45;              ///< real seconds of one demo run before a fresh one
  float _AfterFallSeconds = 2.5f;      ///< real seconds a fallen hero stays on screen before a fresh run
  float _BlinkSeconds = 1.2f;          ///< one on-and-off period of the prompt
  SceneSetup _Stage;                   ///< the demo's stage (the home scene already shows its scenery)
  nw::TemplateRef _Pilot;              ///< the demo's pad, pilot and scratch counter
  nw::TemplateRef _HeroTemplate;       ///< the hero
  nw::Vec2 _HeroStart{0, -0.95f};      ///< where the hero starts

  /// Whether an input event is the player asking for the menu: presses, pointer moves, touches, a
  /// stick pushed past half way. Releases and window or device events are not.
  static bool WakesUp(const SDL_Event& event);

  /// Whether a demo is playing.
  bool Playing() const { return _playing; }
  /// Real seconds without input on the home screen so far (0 while a demo plays).
  float IdleTime() const { return _idle; }
  /// The demo's hero, or nullptr.
  HeroActor* Hero() const;
  /// Starts a demo now (the idle wait does it by itself).
  void StartDemo();
  /// Ends the demo and brings the menu back (any input does it by itself).
  void StopDemo();

 protected:
  /// Listens to every input event.
  void OnEnable() override;
  /// Stops listening and clears a demo away.
  void OnDisable() override;
  /// The idle wait, the demo's end on input, fresh demo runs.
  void OnUpdate() override;

 private:
  bool menuIdle() const;
  void buildRun();
  void clearRun();

  nw::Connection _inputListener;
  bool _inputSeen = false;
  bool _playing = false;
  float _idle = 0;
  float _runTime = 0;
  float _fallenTime = 0;
  ActiveSceneSetup _setup;
  nw::Handle<nw::GameObject> _pilot;
  nw::Handle<HeroActor> _hero;
};

}  // namespace nightwick
