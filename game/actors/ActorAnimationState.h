#pragma once
// Reports the entry and exit of one animator state to an actor, so animation drives the actor's state
// changes (the hero goes alive when its "Born" animation ends, a dying actor removes itself when "DeadDone"
// begins). Put it beside the animator; it links itself to that animator while enabled.
#include <string>

#include "nw/anim/StateBehaviour.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Animator;
}

namespace nightwick {

class Actor;

/// An animator state behaviour that tells an actor when `_StateName` is entered or left.
class ActorAnimationState : public nw::Component, public nw::StateBehaviour {
 public:
  /// The animation state reported ("Born", "Alive", "Dead", "DeadDone", "Revive", "Transform", ...).
  std::string _StateName;
  /// The actor told; found on first use when empty.
  nw::Handle<Actor> _owner;
  /// Look for the actor on the parent of the animator's object instead of on that object.
  bool _ActorInParent = false;
  /// Report the state's entry.
  bool _FireEnterEvent = true;
  /// Report the state's exit.
  bool _FireExitEvent = false;
  /// The animator watched; the one on this component's object when empty.
  nw::Handle<nw::Animator> _Animator;

  /// Entry of a watched state: OnEnterAnimationState on the actor when enabled and named `_StateName`.
  void OnStateEnter(nw::Animator& animator, const nw::StateInfo& info, int layer) override;
  /// Exit of a watched state: OnExitAnimationState on the actor when enabled and named `_StateName`.
  void OnStateExit(nw::Animator& animator, const nw::StateInfo& info, int layer) override;

  /// Serialized fields: "_StateName", "_owner", "_ActorInParent", "_FireEnterEvent", "_FireExitEvent",
  /// "_Animator".
  static void DescribeFields(nw::FieldTable<ActorAnimationState>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Actor* bindOwner(nw::Animator& animator);
  nw::Handle<nw::Animator> _linked;
};

}  // namespace nightwick
