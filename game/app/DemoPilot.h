#pragma once
// The bot that plays the attract mode's demo run (app/AttractMode). It sits on the object of the demo's
// game pad, after it, and every physics step overwrites the pad's commands before the hero reads them:
// it runs one way and turns now and then, jumps at random intervals, sometimes double-jumps, jumps over
// a live shadow close ahead, gets itself unstuck from a wall (a jump, then a turn), and raises a shadow at
// the hero every few seconds the way a coin would, so the demo shows shadows chasing the hero. It never reads
// input: any input ends the demo.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class GameObject;
}

namespace nightwick {

class DebugShadowKeys;
class GamePad;

/// The demo run's bot; see the file comment.
class DemoPilot : public nw::Component {
 public:
  /// Serialized fields: "_JumpEvery", "_DoubleJumpChance", "_DoubleJumpAfter", "_TurnEvery",
  /// "_ShadowEvery", "_MaxShadows", "_DodgeDistance".
  static void DescribeFields(nw::FieldTable<DemoPilot>& t);

  nw::Vec2 _JumpEvery{0.5f, 1.4f};  ///< seconds between jumps, drawn between the two
  float _DoubleJumpChance = 0.4f;   ///< share of jumps followed by a second one in the air
  float _DoubleJumpAfter = 0.25f;   ///< seconds from a jump to its double jump
  nw::Vec2 _TurnEvery{1.5f, 4.0f};  ///< seconds between turns, drawn between the two
  float _ShadowEvery = 4.0f;        ///< seconds between shadows (0: none)
  int32_t _MaxShadows = 3;          ///< live shadows the demo raises at most
  float _DodgeDistance = 1.2f;      ///< a live shadow this close ahead (world units) is jumped over

 protected:
  /// Finds the pad and the shadow placer on its object, and draws the first timers.
  void OnStart() override;
  /// Writes the pad's move and jump commands; raises a shadow when due.
  void OnFixedUpdate() override;

 private:
  float draw(nw::Vec2 range);
  bool shadowAhead(const nw::GameObject& hero) const;

  nw::Handle<GamePad> _pad;
  nw::Handle<DebugShadowKeys> _shadows;
  float _direction = 1;
  float _untilJump = 0;
  float _untilDoubleJump = -1;
  float _untilTurn = 0;
  float _untilShadow = 0;
  float _untilDodge = 0;
  float _stuckTime = 0;
  float _lastX = 0;
};

}  // namespace nightwick
