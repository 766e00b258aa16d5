#pragma once
// Announces the entry and exit of one state of the hero's animator on the event center, with the
// state's name as the body (screens and effects follow the hero's animation through it).
#include <string>

#include "nw/anim/StateBehaviour.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Animator;
}

namespace nightwick {

/// Fires "Event.Hero.Animation.Enter" / "Event.Hero.Animation.Exit" for `_StateName`.
class HeroAnimationState : public nw::Component, public nw::StateBehaviour {
 public:
  /// Fired on the state's entry; body: `_StateName` (text).
  static constexpr const char* HERO_ANIMATION_ENTER_EVENT = "Event.Hero.Animation.Enter";
  /// Fired on the state's exit; body: `_StateName` (text).
  static constexpr const char* HERO_ANIMATION_EXIT_EVENT = "Event.Hero.Animation.Exit";

  std::string _StateName;              ///< the animator state watched, and the event body
  bool _FireEnterEvent = true;         ///< announce the entry
  bool _FireExitEvent = false;         ///< announce the exit
  nw::Handle<nw::Animator> _Animator;  ///< the animator watched; the one on this object when empty

  /// Entry of the watched state.
  void OnStateEnter(nw::Animator& animator, const nw::StateInfo& info, int layer) override;
  /// Exit of the watched state.
  void OnStateExit(nw::Animator& animator, const nw::StateInfo& info, int layer) override;

  /// Serialized fields: "_StateName", "_FireEnterEvent", "_FireExitEvent", "_Animator".
  static void DescribeFields(nw::FieldTable<HeroAnimationState>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  nw::Handle<nw::Animator> _linked;
};

}  // namespace nightwick
