#pragma once
// Plays an animator controller on its object: per layer one current state, advanced once per frame after
// the frame updates (the Animation module), so parameters set and states played in OnUpdate show the same
// frame. Runs on game time (frozen at time scale 0) or on unscaled time.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nw/anim/AnimatorController.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {

class Animation;
class StateBehaviour;
class SpriteRenderer;
struct Sprite;
class SpriteTarget;
class Tintable;

/// Which clock drives an animator.
enum class AnimatorUpdateMode {
  Normal,        ///< scaled game time
  UnscaledTime,  ///< real time, ignoring the time scale
};
/// Names of the update modes for content files ("Normal", "UnscaledTime").
std::span<const EnumEntry<AnimatorUpdateMode>> EnumEntries(AnimatorUpdateMode);

/// What a layer is playing.
struct StateInfo {
  std::string name;
  uint32_t nameHash = 0;
  /// Index of the state in its layer, -1 when nothing plays.
  int index = -1;
  /// Rounds played: grows past 1 while a looping state repeats; a non-looping one stops at 1.
  float normalizedTime = 0;
  /// Seconds of one round at speed 1.
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return index >= 0 && name == n; }
};

/// A parameter for code that sets it every frame: looked up by name at its first use, then set by index
/// for as long as the animator keeps the controller it was found in (any other controller looks it up
/// again). Unknown names and wrong types do nothing, as they do by name.
class AnimatorParam {
 public:
  AnimatorParam(std::string_view name, ParameterType type) : name_(name), type_(type) {}

 private:
  friend class Animator;
  std::string name_;
  ParameterType type_;
  // Kept alive, not just compared: another controller made where a freed one was must not match.
  std::shared_ptr<const AnimatorController> controller_;
  int index_ = -1;
};

class Animator : public Component {
 public:
  Animator() = default;
  /// Unlinks every behaviour still attached.
  ~Animator() override;

  /// Serialized fields: _Controller, _Speed, _UpdateMode.
  static void DescribeFields(FieldTable<Animator>& t);

  // ---- Controller ----
  /// Replaces the controller (nullptr stops the animator). Parameters go back to their defaults and every
  /// layer starts in its default state; the old state is dropped without an exit notification.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  /// Loads the controller at a content path ("animators/hero_00"); an empty path stops the animator. A
  /// missing or broken file logs an error and leaves no controller.
  void SetController(const AssetRef& path);
  /// The controller playing, or nullptr.
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  /// A controller is set and its layers are ready.
  bool IsInitialized() const { return controller_ != nullptr; }

  // ---- Playback ----
  /// Switches `layer` to `state` at `normalizedTime` at once (restarting it when it is already playing);
  /// the exit and entry notifications follow at the next animator update. Unknown names do nothing.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  /// Whether `layer` has a state named `state`.
  bool HasState(std::string_view state, int layer = 0) const;
  /// What `layer` plays now (index -1 when nothing).
  StateInfo GetCurrentStateInfo(int layer = 0) const;
  /// Layers of the current controller (0 without one).
  int LayerCount() const;
  /// Multiplies every state's speed (1 by default; 0 holds the pose).
  float Speed() const { return _Speed; }
  /// Sets the playback speed multiplier.
  void SetSpeed(float speed) { _Speed = speed; }
  /// Game time or unscaled time.
  AnimatorUpdateMode UpdateMode() const { return _UpdateMode; }
  /// Switches the clock from the next update on.
  void SetUpdateMode(AnimatorUpdateMode mode) { _UpdateMode = mode; }

  // ---- Parameters (unknown names and wrong types do nothing) ----
  /// Sets a bool parameter.
  void SetBool(std::string_view name, bool value);
  /// Sets a float parameter.
  void SetFloat(std::string_view name, float value);
  /// Sets an int parameter.
  void SetInteger(std::string_view name, int value);
  /// Sets a trigger; the transition it fires consumes it.
  void SetTrigger(std::string_view name);
  /// Clears a trigger that no transition has used yet.
  void ResetTrigger(std::string_view name);
  /// Sets a bool parameter without looking its name up each time.
  void SetBool(AnimatorParam& param, bool value) { SetParam(param, value ? 1.0f : 0.0f); }
  /// Sets a float parameter without looking its name up each time.
  void SetFloat(AnimatorParam& param, float value) { SetParam(param, value); }
  /// Sets an int parameter without looking its name up each time.
  void SetInteger(AnimatorParam& param, int value) { SetParam(param, static_cast<float>(value)); }
  /// Current value of a bool parameter (false when unknown).
  bool GetBool(std::string_view name) const;
  /// Current value of a float parameter (0 when unknown).
  float GetFloat(std::string_view name) const;
  /// Current value of an int parameter (0 when unknown).
  int GetInteger(std::string_view name) const;

  // ---- Notifications ----
  /// Tells `behaviour` when the state named `state` (any layer) is entered and left.
  void AddBehaviour(std::string_view state, StateBehaviour* behaviour);
  /// Stops telling `behaviour` about any state.
  void RemoveBehaviour(StateBehaviour* behaviour);
  /// Listener for the states content marks with "report": called with the report tag and true on entry,
  /// false on exit. With an `owner` the listener is dropped once that component is destroyed. Returns an id.
  /// Receives (report tag, entered).
  using StateListener = std::function<void(const std::string& state, bool entered)>;
  /// Adds a listener (see above); returns its id for RemoveStateListener.
  uint64_t AddStateListener(StateListener listener, const Component* owner = nullptr);
  /// Drops a listener by id.
  void RemoveStateListener(uint64_t id);

  /// Advances every layer by `seconds` (already picked from the right clock); called by the Animation
  /// module once per frame.
  void Advance(float seconds);

  // serialized fields
  AssetRef _Controller;  ///< controller content path
  float _Speed = 1;
  AnimatorUpdateMode _UpdateMode = AnimatorUpdateMode::Normal;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Animation;
  friend class StateBehaviour;
  struct Binding {
    Handle<GameObject> object;
    Handle<Component> renderer;       // sprite tracks: the first SpriteTarget (a sprite renderer or UI image)
    SpriteTarget* sprited = nullptr;  // that component as a SpriteTarget; used only while `renderer` is live
    Handle<Component> tint;           // colour and alpha tracks: the first Tintable
    Tintable* tinted = nullptr;       // that component as a Tintable; used only while `tint` is live
    int lastKey = -1;                 // step tracks: the key last applied, where the next pass looks first
    uint32_t firstSprite = 0;         // sprite tracks: where the track's keys are in sprites_
  };
  struct LayerRun {
    int state = -1;
    float time = 0;  // normalized
    uint64_t serial = 0;
    int notifiedState = -1;
    float notifiedTime = 0;
    uint64_t notifiedSerial = 0;
    std::vector<Binding> bindings;
    int boundState = -1;
    uint64_t boundSerial = 0;
    uint32_t firstState = 0;  // where the layer's states are in spriteStarts_
    // A pass over the transitions that fired nothing holds for the same state entry (`quietSerial`) until
    // a parameter changes (`quietParams`) or the time reaches the next exit time (`quietUntil`).
    uint64_t quietSerial = 0;
    uint64_t quietParams = 0;
    float quietUntil = 0;
    // Clip times in which the pose last applied stands as it is (empty until a pass is applied).
    float steadyFrom = 0;
    float steadyUntil = 0;
    bool holdsBlends = false;  // some blended track holds its last key there: written again each frame
  };
  struct BehaviourLink {
    std::string state;
    StateBehaviour* behaviour;
    Handle<Component> component;  // set when the behaviour is a component
    bool isComponent;
    uint32_t hash;  // StateHash(state): most states entered have no link, told apart without a compare
  };
  struct Listener {
    uint64_t id;
    StateListener fn;
    Handle<Component> owner;
    bool hasOwner;
  };

  void Reset();
  void EnterState(LayerRun& run, int state, float normalizedTime);
  bool Notify(int layer);
  void NotifyState(int layer, int state, float time, bool entered);
  bool Quiet(const LayerRun& run) const;
  bool EvaluateTransitions(int layer);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void Bind(LayerRun& run, const AnimationClip& clip);
  /// Makes room in sprites_ for the controller's sprite keys.
  void IndexSprites();
  /// Shows the key `name` on `target`, its sprite found only the first time it is shown (kept in `found`).
  void ShowSprite(SpriteTarget& target, const std::string& name, const Sprite*& found) const;
  /// Writes the pose of `clip` (the state `run` plays, bound) at clip time `t`.
  void ApplyPose(LayerRun& run, const AnimationClip& clip, float t);
  /// Writes again what a steady pose holds (see LayerRun::holdsBlends).
  void HoldPose(LayerRun& run, const AnimationClip& clip);
  /// Writes a blended track's value `fraction` of the way from key `k` to key `next`.
  static void Blend(const ClipTrack& track, Binding& b, size_t k, size_t next, float fraction);
  StateInfo InfoOf(int layer, int state, float time) const;
  int Param(std::string_view name, ParameterType type) const;
  int Param(AnimatorParam& param) const;
  // Inline: game code sets parameters every step, found already but for the first time.
  void SetParam(AnimatorParam& param, float value) {
    const int p = param.index_ >= 0 && param.controller_ == controller_ ? param.index_ : Param(param);
    if (p >= 0) SetParam(p, value);
  }
  void SetParam(int index, float value) {
    float& v = params_[static_cast<size_t>(index)];
    // Conditions only compare, so a value comparing equal changes none of them (NaN counts as a change).
    if (!(v == value)) ++paramsVersion_;
    v = value;
  }
  void Forget(StateBehaviour* behaviour);
  void UnlinkAll();
  void Attach();
  void Detach();

  std::shared_ptr<const AnimatorController> controller_;
  // While an update runs game code, controllers swapped out by it are kept here (the update may still be
  // walking one of them) and let go when that code returns, so a frame takes no count of the controller.
  struct Advancing;
  int advancing_ = 0;
  std::vector<std::shared_ptr<const AnimatorController>> swappedWhileAdvancing_;
  std::vector<float> params_;
  uint64_t paramsVersion_ = 0;  // bumped whenever a parameter takes another value
  std::vector<LayerRun> layers_;
  // The sprites the controller's sprite keys name (state after state, layer after layer), nullptr until
  // a key is first shown and found. Atlases are only ever added to, so a name, once found, finds the same
  // sprite for as long as the engine runs: only another controller drops them. Names not found are looked
  // up again each time.
  std::vector<const Sprite*> sprites_;
  std::vector<uint32_t> spriteStarts_;  // per state: where its clip's sprite keys begin in sprites_
  // The own object's first sprite target and tintable as Bind last found them (kept while they live).
  Handle<Component> ownSprite_;
  SpriteTarget* ownSprited_ = nullptr;
  Handle<Component> ownTint_;
  Tintable* ownTinted_ = nullptr;
  std::vector<BehaviourLink> behaviours_;
  std::vector<Listener> listeners_;
  uint64_t nextListener_ = 1;
  uint64_t version_ = 0;  // bumped on every controller change and reset
  Animation* module_ = nullptr;
  size_t moduleIndex_ = SIZE_MAX;
  bool resetOnEnable_ = false;
  bool loadedField_ = false;
};

}  // namespace nw
