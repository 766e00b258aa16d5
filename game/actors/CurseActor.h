#pragma once
// The speed curse over the hero's head: a minion that, from its first moment ALIVE until it dies, holds
// the hero's speed scale at its value. Ending any curse brings the hero back to full speed, even while
// another curse still shows. As a minion it dies with the boss; its template may give it a shorter life.
#include "actors/MinionActor.h"
#include "nw/core/Handle.h"

namespace nightwick {

class HeroActor;

/// The speed-curse actor; see the file comment.
class CurseActor : public MinionActor {
 public:
  /// The hero's speed scale while the curse lives.
  float CurseValue() const { return _curseValue; }
  void SetCurseValue(float value) { _curseValue = value; }
  /// The cursed hero (nullptr when none, or once it is gone).
  HeroActor* TargetHero() const;
  void SetTargetHero(HeroActor* hero);

  /// Ends the curse (the hero back at speed 1), then the mob's death; a curse already dead stays so.
  void Dead() override;

 protected:
  /// The minion's first-alive behaviour, then the curse begins.
  void onEnterAliveStateFirstTime() override;
  /// The hero's speed scale to the curse's value.
  void beginCurse();
  /// The hero's speed scale back to 1.
  void endCurse();

 private:
  float _curseValue = 1;
  nw::Handle<HeroActor> _hero;
};

}  // namespace nightwick
