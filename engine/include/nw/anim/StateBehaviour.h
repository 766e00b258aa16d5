#pragma once
// Something told when an animator state is entered and left (Animator::AddBehaviour). Usually a game
// component that also derives from this; such a behaviour is skipped once its component is destroyed, and
// every behaviour unlinks itself from its animators when it goes away, so an animator never calls a dead one.
#include <string>
#include <vector>

namespace nw {

class Animator;
struct StateInfo;

class StateBehaviour {
 public:
  StateBehaviour() = default;
  StateBehaviour(const StateBehaviour&) = delete;
  StateBehaviour& operator=(const StateBehaviour&) = delete;
  virtual ~StateBehaviour();

  /// The state `info` of `layer` was entered.
  virtual void OnStateEnter(Animator& /*animator*/, const StateInfo& /*info*/, int /*layer*/) {}
  /// The state `info` of `layer` was left (before the next state's entry).
  virtual void OnStateExit(Animator& /*animator*/, const StateInfo& /*info*/, int /*layer*/) {}

 private:
  friend class Animator;
  std::vector<Animator*> animators_;  // unlinked by either side's destruction
};

}  // namespace nw
