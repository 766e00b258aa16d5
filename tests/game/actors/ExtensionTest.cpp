/*
 * Plays "Move" on the object's own animator and "MoveBack" after it; with no animator it does
 * nothing.
 */
#include "game/actors/ExtensionTest.h"

#include "framework/ComponentExtension.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"

namespace nightwick {

void ExtensionTest::OnStart() {
  nw::Animator* animator = Object().GetComponent<nw::Animator>();
  if (!animator) return;
  // The callback runs later, so it holds a handle and skips "MoveBack" if the animator has gone.
  nw::Handle<nw::Animator> anim(animator);
  ComponentExtension::PlayAnimation(this, animator, "Move", std::function<void()>([anim] {
                                      nw::Log::Info("Move Animation Done");
                                      if (nw::Animator* a = anim.Get()) a->Play("MoveBack", 0, 0);
                                    }));
}

}  // namespace nightwick
