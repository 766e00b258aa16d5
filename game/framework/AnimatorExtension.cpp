/*
 * Forwards to the component helper with the arguments reordered: here the animator comes first and
 * the routine's owner third.
 */
#include "framework/AnimatorExtension.h"

#include "framework/ComponentExtension.h"

namespace nightwick::AnimatorExtension {

void Play(nw::Animator* animator, const std::string& stateName, nw::Component* mono,
          std::function<void()> actionOnEnd) {
  ComponentExtension::PlayAnimation(mono, animator, stateName, std::move(actionOnEnd));
}

}  // namespace nightwick::AnimatorExtension
