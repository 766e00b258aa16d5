#pragma once
// An animator controller: parameters, layers of named states each playing a clip, and the transitions
// between them. Controllers are content files (docs/animator-format.md) shared by every animator using them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nw/anim/AnimationClip.h"
#include "nw/core/Content.h"

namespace nw {

/// Kinds of controller parameters.
enum class ParameterType { Bool, Float, Int, Trigger };

/// A named parameter with its default.
struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  /// Default value; bools and triggers as 0 or 1.
  float defaultValue = 0;
};

/// How a condition compares its parameter with its threshold.
enum class ConditionOp {
  IsTrue,     ///< bool true, or trigger set
  IsFalse,    ///< bool false
  Greater,    ///< float or int above the threshold
  Less,       ///< float or int below the threshold
  Equals,     ///< int (or float) equal to the threshold
  NotEquals,  ///< int (or float) different from it
};

/// One test of a transition; all of a transition's conditions must hold.
struct TransitionCondition {
  int parameter = -1;  ///< index into AnimatorController::parameters
  ConditionOp op = ConditionOp::IsTrue;
  float threshold = 0;
};

/// A way out of a state (or out of any state of its layer).
struct AnimatorTransition {
  int to = -1;  ///< state index in the same layer
  std::vector<TransitionCondition> conditions;
  /// The transition may fire only once the source state's normalized time has reached `exitTime`.
  bool hasExitTime = false;
  float exitTime = 1;
  /// Normalized time at which the destination starts.
  float offset = 0;
  /// Any-state transitions only: whether it may fire while already in its destination.
  bool canTransitionToSelf = false;
};

/// A named state playing a clip.
struct AnimatorState {
  std::string name;
  uint32_t hash = 0;
  std::shared_ptr<const AnimationClip> clip;  ///< may be empty: the state then lasts one second
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
  /// Content may ask for the entry and/or exit to be reported to the animator's state listeners.
  bool reportEnter = false;
  bool reportExit = false;
  /// Name reported to the listeners (the state's name unless content gives another).
  std::string reportTag;
  /// Seconds of one round (1 without a clip).
  float Length() const { return clip ? clip->length : 1.0f; }
  /// Whether the clip loops (false without a clip).
  bool Loops() const { return clip ? clip->loop : false; }
};

/// A layer: its states, default state and any-state transitions.
struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  int defaultState = 0;
  std::vector<AnimatorTransition> anyState;
  /// Index of the state named `name`, or -1.
  int FindState(std::string_view name) const;
};

/// A parsed controller, shared read-only by every animator using it.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  /// Index of the parameter named `name`, or -1.
  int FindParameter(std::string_view name) const;
};

/// Stable hash of a state name (FNV-1a, 32 bits).
uint32_t StateHash(std::string_view name);

/// Loads a clip referenced by path; returns nullptr with an error.
using ClipSource =
    std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::string& error)>;

/// Parses a controller; clips given by path are fetched from `clips`. nullptr with a message on error.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json& json, const std::string& name,
                                                                  const ClipSource& clips,
                                                                  std::string& error);

}  // namespace nw
