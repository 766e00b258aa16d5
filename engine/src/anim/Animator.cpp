#include "nw/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "nw/anim/Animation.h"
#include "nw/anim/StateBehaviour.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/render/SpriteTarget.h"
#include "nw/render/Tintable.h"

namespace nw {

namespace {
constexpr float kForever = std::numeric_limits<float>::infinity();

// How far into its current round a looping state is: `time` less its floor, the floor taken through an
// integer where that is exact (above 0 and below 2^23, past which every float is whole), which is
// cheaper than the library's; zero, larger times and NaN take the library's.
float RoundShare(float time) {
  if (time > 0 && time < 8388608.0f) return time - static_cast<float>(static_cast<int32_t>(time));
  return time - std::floor(time);
}
}  // namespace

std::span<const EnumEntry<AnimatorUpdateMode>> EnumEntries(AnimatorUpdateMode) {
  static constexpr std::array<EnumEntry<AnimatorUpdateMode>, 2> kEntries{{
      {"Normal", AnimatorUpdateMode::Normal},
      {"UnscaledTime", AnimatorUpdateMode::UnscaledTime},
  }};
  return kEntries;
}

void Animator::DescribeFields(FieldTable<Animator>& t) {
  t.Field("_Controller", &Animator::_Controller);
  t.Field("_Speed", &Animator::_Speed);
  t.Field("_UpdateMode", &Animator::_UpdateMode);
}

Animator::~Animator() {
  UnlinkAll();
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnCreate() {
  if (!controller_ && !_Controller.IsEmpty()) SetController(_Controller);
}

void Animator::OnEnable() {
  Attach();
  if (resetOnEnable_ && controller_) Reset();
  resetOnEnable_ = false;
}

void Animator::OnDisable() {
  Detach();
  resetOnEnable_ = true;
}

void Animator::OnDestroy() {
  Detach();
  UnlinkAll();
  listeners_.clear();
}

void Animator::Attach() {
  if (Animation* m = Animation::Of(GetEngine())) {
    m->Register(*this);
  } else {
    Log::Warning("Animator on '{0}': the engine has no Animation module; it will not play", Object().Path());
  }
}

void Animator::Detach() {
  if (module_) module_->Unregister(*this);
}

// ---------------------------------------------------------------- controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (advancing_ > 0 && controller_) swappedWhileAdvancing_.push_back(controller_);
  controller_ = std::move(controller);
  ++version_;
  IndexSprites();
  Reset();
}

void Animator::SetController(const AssetRef& path) {
  _Controller = path;
  if (path.IsEmpty()) {
    SetController(std::shared_ptr<const AnimatorController>());
    return;
  }
  Engine& engine = GetEngine();
  std::string error;
  std::shared_ptr<const AnimatorController> controller;
  if (Animation* m = Animation::Of(engine)) {
    controller = m->LoadController(engine.GetContent(), path.path, &error);
  } else {
    // No module to cache in: parse on the spot, clips included.
    Content& content = engine.GetContent();
    if (const Json* json = content.ReadJson(path.path, &error)) {
      ClipSource clips = [&content](const std::string& p,
                                    std::string& e) -> std::shared_ptr<const AnimationClip> {
        const Json* j = content.ReadJson(p, &e);
        if (!j) return nullptr;
        auto clip = std::make_shared<AnimationClip>();
        if (!ParseAnimationClip(*j, p, *clip, e)) return nullptr;
        return clip;
      };
      controller = ParseAnimatorController(*json, path.path, clips, error);
    }
  }
  if (!controller) Log::Error("Animator on '{0}': controller '{1}': {2}", Object().Path(), path.path, error);
  SetController(std::move(controller));
}

void Animator::Reset() {
  ++version_;  // a walk in progress over the old layers must stop
  layers_.clear();
  params_.clear();
  resetOnEnable_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->parameters)
    params_.push_back(p.type == ParameterType::Trigger ? 0.0f : p.defaultValue);
  layers_.resize(controller_->layers.size());
  uint32_t firstState = 0;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& layer = controller_->layers[i];
    LayerRun& run = layers_[i];
    run.firstState = firstState;
    firstState += static_cast<uint32_t>(layer.states.size());
    run.state = layer.states.empty() ? -1 : layer.defaultState;
    run.time = 0;
    run.serial = 1;  // not yet notified: the default state's entry is reported at the first update
  }
}

void Animator::IndexSprites() {
  sprites_.clear();
  spriteStarts_.clear();
  if (!controller_) return;
  uint32_t keys = 0;
  for (const AnimatorLayer& layer : controller_->layers)
    for (const AnimatorState& state : layer.states) {
      spriteStarts_.push_back(keys);
      if (state.clip)
        for (const ClipTrack& track : state.clip->tracks)
          if (track.property == ClipProperty::Sprite) keys += static_cast<uint32_t>(track.sprites.size());
    }
  sprites_.assign(keys, nullptr);
}

// ---------------------------------------------------------------- playback

int Animator::LayerCount() const {
  return static_cast<int>(layers_.size());
}

void Animator::EnterState(LayerRun& run, int state, float normalizedTime) {
  if (run.serial == run.notifiedSerial) run.notifiedTime = run.time;
  run.state = state;
  run.time = std::max(0.0f, normalizedTime);
  ++run.serial;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return;
  const int s = controller_->layers[static_cast<size_t>(layer)].FindState(state);
  if (s < 0) {
    Log::Warning("Animator on '{0}': no state '{1}' in layer {2}", Object().Path(), state, layer);
    return;
  }
  const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)];
  if (!st.Loops()) normalizedTime = std::min(normalizedTime, 1.0f);
  EnterState(layers_[static_cast<size_t>(layer)], s, normalizedTime);
  resetOnEnable_ = false;
}

bool Animator::HasState(std::string_view state, int layer) const {
  return controller_ && layer >= 0 && layer < LayerCount() &&
         controller_->layers[static_cast<size_t>(layer)].FindState(state) >= 0;
}

StateInfo Animator::InfoOf(int layer, int state, float time) const {
  StateInfo info;
  if (!controller_ || layer < 0 || layer >= LayerCount() || state < 0) return info;
  const AnimatorState& st =
      controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  info.name = st.name;
  info.nameHash = st.hash;
  info.index = state;
  info.normalizedTime = time;
  info.length = st.Length();
  info.speed = st.speed;
  info.loop = st.Loops();
  return info;
}

StateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return InfoOf(layer, run.state, run.time);
}

// Held while game code may run from inside an update: a controller swapped meanwhile is let go only once
// the outermost holder returns, as the caller may still be walking it.
struct Animator::Advancing {
  Animator& a;
  explicit Advancing(Animator& animator) : a(animator) { ++a.advancing_; }
  ~Advancing() {
    if (--a.advancing_ == 0 && !a.swappedWhileAdvancing_.empty()) a.swappedWhileAdvancing_.clear();
  }
  Advancing(const Advancing&) = delete;
  Advancing& operator=(const Advancing&) = delete;
};

void Animator::Advance(float seconds) {
  if (!controller_) return;
  // Only Notify and ApplyPose run game code, and they keep a controller swapped by it alive until they
  // return; a swap bumps the version, which ends this walk before it reads `keep` again.
  const AnimatorController* keep = controller_.get();
  const uint64_t version = version_;
  // The layers change only with the version, which ends the walk.
  const size_t layers = layers_.size();
  for (size_t l = 0; l < layers; ++l) {
    const int layer = static_cast<int>(l);
    LayerRun& run = layers_[l];
    if (run.state < 0) continue;
    if (run.notifiedSerial != run.serial && (!Notify(layer) || version_ != version)) return;
    const AnimatorLayer& states = keep->layers[l];
    const AnimatorState& st = states.states[static_cast<size_t>(run.state)];
    const AnimationClip* clip = st.clip.get();
    const float length = clip ? clip->length : 1.0f;
    if (length > 0) run.time += seconds * _Speed * st.speed / length;
    if (run.time < 0) run.time = 0;
    if (!(clip && clip->loop) && run.time > 1) run.time = 1;
    if (!Quiet(run) && EvaluateTransitions(layer)) {
      if (!Notify(layer) || version_ != version) return;
      clip = states.states[static_cast<size_t>(run.state)].clip.get();
    }
    // A state without a clip has nothing to bind or pose; a pose that stands for this time is left as is,
    // but for the blended values it holds, which win over other writers every frame.
    if (!clip) continue;
    if (run.boundState != run.state || run.boundSerial != run.serial) Bind(run, *clip);
    const float t = (clip->loop ? RoundShare(run.time) : std::min(run.time, 1.0f)) * clip->length;
    if (t >= run.steadyFrom && t < run.steadyUntil) {
      if (!run.holdsBlends) continue;
      HoldPose(run, *clip);
    } else {
      ApplyPose(run, *clip, t);
    }
    if (IsDestroyed() || version_ != version) return;
  }
}

// Conditions read only the parameters, so after a pass over the transitions that fired nothing only a
// parameter change, another state entry or the time reaching an exit time not yet reached can fire one.
bool Animator::Quiet(const LayerRun& run) const {
  return run.quietSerial == run.serial && run.quietParams == paramsVersion_ && run.time < run.quietUntil;
}

bool Animator::Notify(int layer) {
  const Advancing advancing(*this);
  const uint64_t version = version_;
  // A behaviour may play another state from its callback; a few rounds settle it, a ping-pong is cut off.
  for (int round = 0; round < 8; ++round) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (run.notifiedSerial == run.serial) return true;
    const int oldState = run.notifiedState;
    const float oldTime = run.notifiedTime;
    run.notifiedState = run.state;
    run.notifiedSerial = run.serial;
    if (oldState >= 0) {
      NotifyState(layer, oldState, oldTime, false);
      if (IsDestroyed() || version_ != version) return false;
    }
    const LayerRun& now = layers_[static_cast<size_t>(layer)];
    NotifyState(layer, now.notifiedState, now.time, true);
    if (IsDestroyed() || version_ != version) return false;
  }
  return true;
}

void Animator::NotifyState(int layer, int state, float time, bool entered) {
  // Called only while Advance runs, which keeps the controller alive through the callbacks.
  const AnimatorState& st =
      controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  const bool linked = std::any_of(behaviours_.begin(), behaviours_.end(), [&](const BehaviourLink& b) {
    return b.hash == st.hash && b.state == st.name;
  });
  const bool report = entered ? st.reportEnter : st.reportExit;
  if (!linked && !report) return;  // most states have nobody to tell
  const uint64_t version = version_;
  if (linked) {
    const StateInfo info = InfoOf(layer, state, time);
    const auto links = behaviours_;
    for (const auto& link : links) {
      if (link.state != st.name) continue;
      const bool stillLinked = std::any_of(
          behaviours_.begin(), behaviours_.end(),
          [&](const BehaviourLink& b) { return b.behaviour == link.behaviour && b.state == link.state; });
      if (!stillLinked || (link.isComponent && !link.component)) continue;
      if (entered)
        link.behaviour->OnStateEnter(*this, info, layer);
      else
        link.behaviour->OnStateExit(*this, info, layer);
      if (IsDestroyed() || version_ != version) return;
    }
  }
  if (!report) return;
  const std::string tag = st.reportTag;
  const auto listeners = listeners_;
  for (const auto& l : listeners) {
    const bool registered =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
    if (!registered || (l.hasOwner && !l.owner)) continue;
    l.fn(tag, entered);
    if (IsDestroyed() || version_ != version) return;
  }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const float v = params_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.op) {
      case ConditionOp::IsTrue:
        ok = v != 0;
        break;
      case ConditionOp::IsFalse:
        ok = v == 0;
        break;
      case ConditionOp::Greater:
        ok = v > c.threshold;
        break;
      case ConditionOp::Less:
        ok = v < c.threshold;
        break;
      case ConditionOp::Equals:
        ok = v == c.threshold;
        break;
      case ConditionOp::NotEquals:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions)
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
      SetParam(c.parameter, 0);
}

bool Animator::EvaluateTransitions(int layer) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
  float until = kForever;
  auto eligible = [&](const AnimatorTransition& t) {
    if (t.hasExitTime && !(run.time >= t.exitTime)) {
      until = std::min(until, t.exitTime);
      return false;
    }
    return ConditionsHold(t);
  };
  const AnimatorTransition* fire = nullptr;
  for (const auto& t : l.anyState) {
    if (t.to == run.state && !t.canTransitionToSelf) continue;
    if (eligible(t)) {
      fire = &t;
      break;
    }
  }
  if (!fire)
    for (const auto& t : l.states[static_cast<size_t>(run.state)].transitions)
      if (eligible(t)) {
        fire = &t;
        break;
      }
  if (!fire) {
    run.quietSerial = run.serial;
    run.quietParams = paramsVersion_;
    run.quietUntil = until;
    return false;
  }
  ConsumeTriggers(*fire);
  EnterState(run, fire->to, fire->offset);
  return true;
}

// ---------------------------------------------------------------- pose

namespace {

// The object's first component that is a T (as GetComponent finds it), with a handle to it: found on the
// component itself, which saves casting back from the T.
template <class T>
T* FirstOf(GameObject& o, Handle<Component>& handle) {
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    Component& c = o.ComponentAt(i);
    if (c.IsDestroyed()) continue;
    if (T* t = c.As<T>()) {
      handle = &c;
      return t;
    }
  }
  return nullptr;
}

// The same for the animator's own object, remembered in `known`: components are only ever appended and
// removed, so the first T stays the first for as long as it lives (the cast to find it is dear).
template <class T>
T* FirstOf(GameObject& o, Handle<Component>& handle, Handle<Component>& known, T*& knownAs) {
  if (const Component* c = known.Get(); c && !c->IsDestroyed()) {
    handle = known;
    return knownAs;
  }
  knownAs = FirstOf<T>(o, handle);
  known = handle;
  return knownAs;
}

}  // namespace

void Animator::Bind(LayerRun& run, const AnimationClip& clip) {
  run.boundState = run.state;
  run.boundSerial = run.serial;
  run.bindings.clear();
  run.steadyFrom = run.steadyUntil = 0;  // nothing applied yet
  run.bindings.resize(clip.tracks.size());
  uint32_t sprite = spriteStarts_[run.firstState + static_cast<uint32_t>(run.state)];
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const ClipTrack& track = clip.tracks[i];
    const bool own = track.path.empty();
    GameObject* o = own ? &Object() : Object().FindChild(track.path);
    Binding& b = run.bindings[i];
    b.object = o;
    if (track.property == ClipProperty::Sprite) {
      b.firstSprite = sprite;
      sprite += static_cast<uint32_t>(track.sprites.size());
    }
    if (!o) continue;
    if (track.property == ClipProperty::Sprite) {
      // Sprite renderers and UI images alike, so a widget can show a character's frames.
      b.sprited =
          own ? FirstOf(*o, b.renderer, ownSprite_, ownSprited_) : FirstOf<SpriteTarget>(*o, b.renderer);
    } else if (track.property == ClipProperty::Color || track.property == ClipProperty::Alpha) {
      // Sprites and UI graphics alike, so a screen's Show/Hide states fade its images and texts.
      b.tinted = own ? FirstOf(*o, b.tint, ownTint_, ownTinted_) : FirstOf<Tintable>(*o, b.tint);
    }
  }
}

namespace {

float Fraction(const ClipTrack& track, size_t k, float t) {
  if (k + 1 >= track.times.size() || t <= track.times[k]) return 0;
  const float span = track.times[k + 1] - track.times[k];
  return span > 0 ? std::min(1.0f, (t - track.times[k]) / span) : 1;
}

bool Steps(ClipProperty p) {
  return p == ClipProperty::Sprite || p == ClipProperty::Active;
}

}  // namespace

void Animator::ApplyPose(LayerRun& run, const AnimationClip& clip, float t) {
  // Advance keeps the controller alive while the pose is applied (a swap inside ends this call), and
  // with it the clip: no count of its own to take.
  const Advancing advancing(*this);
  const uint64_t version = version_;
  // Step tracks write only when their key changes, so a pass leaves the pose steady for as long as every
  // step track stays on its key; a blended track between two keys writes at every pass. A pass cut short
  // leaves none.
  run.steadyFrom = run.steadyUntil = 0;
  float steadyFrom = -kForever, steadyUntil = kForever;
  bool holds = false;
  for (size_t i = 0; i < clip.tracks.size() && i < run.bindings.size(); ++i) {
    const ClipTrack& track = clip.tracks[i];
    Binding& b = run.bindings[i];
    if (track.times.empty()) continue;
    // Playback mostly stays on the key last applied or moves to the next.
    const size_t k = track.KeyAt(t, b.lastKey < 0 ? 0 : static_cast<size_t>(b.lastKey));
    const int key = static_cast<int>(k);
    const size_t next = std::min(k + 1, track.times.size() - 1);
    if (Steps(track.property) || k == next) {
      if (k > 0) steadyFrom = std::max(steadyFrom, track.times[k]);  // the first key holds before its time
      if (k != next) steadyUntil = std::min(steadyUntil, track.times[next]);
      // A blended track on its last key keeps one value, still written at every pass (HoldPose).
      if (!Steps(track.property)) holds = true;
    } else {
      steadyUntil = -kForever;
    }
    // Targets are looked up only when written; a component lives no longer than its object, so only the
    // tracks writing the object itself look the object up.
    switch (track.property) {
      case ClipProperty::Sprite:
        if (key != b.lastKey && b.renderer) {
          ShowSprite(*b.sprited, track.sprites[k], sprites_[b.firstSprite + k]);
          b.lastKey = key;
        }
        break;
      case ClipProperty::Active:
        if (key != b.lastKey)
          if (GameObject* o = b.object.Get()) {
            b.lastKey = key;
            o->SetActive(track.values[k] != 0);
            // The switch runs game code: a new controller or a reset frees `run`.
            if (IsDestroyed() || !IsActiveAndEnabled() || version_ != version) return;
          }
        break;
      default:
        Blend(track, b, k, next, Fraction(track, k, t));
        break;
    }
  }
  run.steadyFrom = steadyFrom;
  run.steadyUntil = steadyUntil;
  run.holdsBlends = holds;
}

void Animator::ShowSprite(SpriteTarget& target, const std::string& name, const Sprite*& found) const {
  // An empty name shows no sprite and is never found.
  if (!found && !name.empty())
    if (const Renderer* r = GetEngine().Get<Renderer>()) found = r->FindSprite(name);
  if (found)
    target.SetFoundSprite(name, *found);
  else
    target.SetSpriteByName(name);
}

// Within a steady stretch the step tracks stay on the keys applied and every blended track on its last
// key, where ApplyPose's fraction is 0: only those are written again, with the values it would write.
// Blended writes run no game code (ApplyPose runs on after them unchecked too), so no guard is held.
void Animator::HoldPose(LayerRun& run, const AnimationClip& clip) {
  const size_t n = std::min(clip.tracks.size(), run.bindings.size());
  for (size_t i = 0; i < n; ++i) {
    const ClipTrack& track = clip.tracks[i];
    if (track.times.empty() || Steps(track.property)) continue;
    const size_t last = track.times.size() - 1;
    Blend(track, run.bindings[i], last, last, 0.0f);
  }
}

inline void Animator::Blend(const ClipTrack& track, Binding& b, size_t k, size_t next, float fraction) {
  switch (track.property) {
    case ClipProperty::Position:
    case ClipProperty::Scale:
      if (GameObject* o = b.object.Get()) {
        Vec3 v = Lerp(track.vectors[k], track.vectors[next], fraction);
        const bool position = track.property == ClipProperty::Position;
        if (!track.hasZ) v.z = position ? o->LocalPosition().z : o->LocalScale().z;
        if (position)
          o->SetLocalPosition(v);
        else
          o->SetLocalScale(v);
      }
      break;
    case ClipProperty::Color:
      if (b.tint) b.tinted->SetColor(Lerp(track.colors[k], track.colors[next], fraction));
      break;
    case ClipProperty::Alpha:
      if (b.tint) {
        Color c = b.tinted->GetColor();
        c.a = Lerp(track.values[k], track.values[next], fraction);
        b.tinted->SetColor(c);
      }
      break;
    case ClipProperty::Sprite:
    case ClipProperty::Active:
      break;
  }
}

// ---------------------------------------------------------------- parameters

int Animator::Param(std::string_view name, ParameterType type) const {
  if (!controller_) return -1;
  const int p = controller_->FindParameter(name);
  if (p < 0 || controller_->parameters[static_cast<size_t>(p)].type != type) {
    Log::Warning("Animator on '{0}': no {1} parameter '{2}'", Object().Path(),
                 type == ParameterType::Bool    ? "bool"
                 : type == ParameterType::Float ? "float"
                 : type == ParameterType::Int   ? "int"
                                                : "trigger",
                 name);
    return -1;
  }
  return p;
}

int Animator::Param(AnimatorParam& param) const {
  if (param.index_ >= 0 && param.controller_ == controller_) return param.index_;
  // Unknown names are looked up (and reported) at every use, as by name.
  param.index_ = Param(param.name_, param.type_);
  if (param.controller_ != controller_) param.controller_ = controller_;
  return param.index_;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Param(name, ParameterType::Bool); p >= 0) SetParam(p, value ? 1.0f : 0.0f);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Param(name, ParameterType::Float); p >= 0) SetParam(p, value);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Param(name, ParameterType::Int); p >= 0) SetParam(p, static_cast<float>(value));
}
void Animator::SetTrigger(std::string_view name) {
  if (int p = Param(name, ParameterType::Trigger); p >= 0) SetParam(p, 1);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int p = Param(name, ParameterType::Trigger); p >= 0) SetParam(p, 0);
}
bool Animator::GetBool(std::string_view name) const {
  const int p = Param(name, ParameterType::Bool);
  return p >= 0 && params_[static_cast<size_t>(p)] != 0;
}
float Animator::GetFloat(std::string_view name) const {
  const int p = Param(name, ParameterType::Float);
  return p >= 0 ? params_[static_cast<size_t>(p)] : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const int p = Param(name, ParameterType::Int);
  return p >= 0 ? static_cast<int>(params_[static_cast<size_t>(p)]) : 0;
}

// ---------------------------------------------------------------- behaviours and listeners

void Animator::AddBehaviour(std::string_view state, StateBehaviour* behaviour) {
  if (!behaviour) return;
  for (const auto& l : behaviours_)
    if (l.behaviour == behaviour && l.state == state) return;
  auto* component = dynamic_cast<Component*>(behaviour);
  behaviours_.push_back(BehaviourLink{std::string(state), behaviour, Handle<Component>(component),
                                      component != nullptr, StateHash(state)});
  auto& back = behaviour->animators_;
  if (std::find(back.begin(), back.end(), this) == back.end()) back.push_back(this);
}

void Animator::RemoveBehaviour(StateBehaviour* behaviour) {
  if (!behaviour) return;
  Forget(behaviour);
  std::erase(behaviour->animators_, this);
}

void Animator::Forget(StateBehaviour* behaviour) {
  std::erase_if(behaviours_, [&](const BehaviourLink& l) { return l.behaviour == behaviour; });
}

void Animator::UnlinkAll() {
  for (const auto& l : behaviours_) std::erase(l.behaviour->animators_, this);
  behaviours_.clear();
}

uint64_t Animator::AddStateListener(StateListener listener, const Component* owner) {
  if (!listener) return 0;
  const uint64_t id = nextListener_++;
  listeners_.push_back(
      Listener{id, std::move(listener), Handle<Component>(const_cast<Component*>(owner)), owner != nullptr});
  return id;
}

void Animator::RemoveStateListener(uint64_t id) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

}  // namespace nw
