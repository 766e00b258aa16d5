#pragma once
// The animation helper seen from the animator's side.
#include <functional>
#include <string>

namespace nw {
class Animator;
class Component;
}  // namespace nw

namespace nightwick::AnimatorExtension {

/// ComponentExtension::PlayAnimation(mono, animator, stateName, actionOnEnd): plays the state and, when
/// `actionOnEnd` is set, calls it (as a routine of `mono`) once the state has played through.
void Play(nw::Animator* animator, const std::string& stateName, nw::Component* mono,
          std::function<void()> actionOnEnd);

}  // namespace nightwick::AnimatorExtension
