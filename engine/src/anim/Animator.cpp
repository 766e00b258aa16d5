#include "nw/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "nw/anim/Animation.h"
#include "nw/anim/StateBehaviour.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/render/SpriteTarget.h"
#include "nw/render/Tintable.h"

namespace nw {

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
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& layer = controller_->layers[i];
    LayerRun& run = layers_[i];
    run.state = layer.states.empty() ? -1 : layer.defaultState;
    run.time = 0;
    run.serial = 1;  // not yet notified: the default state's entry is reported at the first update
  }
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

void Animator::Advance(float seconds) {
  if (!controller_) return;
  // Callbacks may swap the controller; what we walk stays alive until we return.
  const AnimatorController* keep = controller_.get();
  struct Advancing {
    Animator& a;
    explicit Advancing(Animator& animator) : a(animator) { ++a.advancing_; }
    ~Advancing() {
      if (--a.advancing_ == 0) a.swappedWhileAdvancing_.clear();
    }
    Advancing(const Advancing&) = delete;
    Advancing& operator=(const Advancing&) = delete;
  } advancing(*this);
  const uint64_t version = version_;
  for (size_t l = 0; l < layers_.size(); ++l) {
    const int layer = static_cast<int>(l);
    if (layers_[l].state < 0) continue;
    if (!Notify(layer) || version_ != version) return;
    LayerRun& run = layers_[l];
    const AnimatorState& st = keep->layers[l].states[static_cast<size_t>(run.state)];
    const float length = st.Length();
    if (length > 0) run.time += seconds * _Speed * st.speed / length;
    if (run.time < 0) run.time = 0;
    if (!st.Loops() && run.time > 1) run.time = 1;
    if (EvaluateTransitions(layer))
      if (!Notify(layer) || version_ != version) return;
    ApplyPose(layers_[l]);
    if (IsDestroyed() || version_ != version) return;
  }
}

bool Animator::Notify(int layer) {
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
  const auto keep = controller_;
  const uint64_t version = version_;
  const StateInfo info = InfoOf(layer, state, time);
  const AnimatorState& st = keep->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  const auto links = behaviours_;
  for (const auto& link : links) {
    if (link.state != st.name) continue;
    const bool stillLinked = std::any_of(behaviours_.begin(), behaviours_.end(), [&](const BehaviourLink& b) {
      return b.behaviour == link.behaviour && b.state == link.state;
    });
    if (!stillLinked || (link.isComponent && !link.component)) continue;
    if (entered)
      link.behaviour->OnStateEnter(*this, info, layer);
    else
      link.behaviour->OnStateExit(*this, info, layer);
    if (IsDestroyed() || version_ != version) return;
  }
  if (!(entered ? st.reportEnter : st.reportExit)) return;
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
      params_[static_cast<size_t>(c.parameter)] = 0;
}

bool Animator::EvaluateTransitions(int layer) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
  auto eligible = [&](const AnimatorTransition& t) {
    return (!t.hasExitTime || run.time >= t.exitTime) && ConditionsHold(t);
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
  if (!fire) return false;
  ConsumeTriggers(*fire);
  EnterState(run, fire->to, fire->offset);
  return true;
}

// ---------------------------------------------------------------- pose

void Animator::Bind(LayerRun& run) {
  run.boundState = run.state;
  run.boundSerial = run.serial;
  run.bindings.clear();
  const size_t layer = static_cast<size_t>(&run - layers_.data());
  const AnimatorState& st = controller_->layers[layer].states[static_cast<size_t>(run.state)];
  if (!st.clip) return;
  run.bindings.resize(st.clip->tracks.size());
  for (size_t i = 0; i < st.clip->tracks.size(); ++i) {
    const ClipTrack& track = st.clip->tracks[i];
    GameObject* o = track.path.empty() ? &Object() : Object().FindChild(track.path);
    Binding& b = run.bindings[i];
    b.object = o;
    if (!o) continue;
    if (track.property == ClipProperty::Sprite) {
      // Sprite renderers and UI images alike, so a widget can show a character's frames.
      if (SpriteTarget* t = o->GetComponent<SpriteTarget>()) {
        b.renderer = ComponentOf(*t);
        b.sprited = t;
      }
    } else if (track.property == ClipProperty::Color || track.property == ClipProperty::Alpha) {
      // Sprites and UI graphics alike, so a screen's Show/Hide states fade its images and texts.
      if (Tintable* t = o->GetComponent<Tintable>()) {
        b.tint = ComponentOf(*t);
        b.tinted = t;
      }
    }
  }
}

namespace {

float Fraction(const ClipTrack& track, size_t k, float t) {
  if (k + 1 >= track.times.size() || t <= track.times[k]) return 0;
  const float span = track.times[k + 1] - track.times[k];
  return span > 0 ? std::min(1.0f, (t - track.times[k]) / span) : 1;
}

}  // namespace

void Animator::ApplyPose(LayerRun& run) {
  if (run.state < 0) return;
  const uint64_t version = version_;
  if (run.boundState != run.state || run.boundSerial != run.serial) Bind(run);
  const size_t layer = static_cast<size_t>(&run - layers_.data());
  // Advance keeps the controller alive while the pose is applied (a swap inside ends this call), and
  // with it the clip: no count of its own to take.
  const AnimationClip* clip = controller_->layers[layer].states[static_cast<size_t>(run.state)].clip.get();
  if (!clip) return;
  const float t = (clip->loop ? run.time - std::floor(run.time) : std::min(run.time, 1.0f)) * clip->length;
  for (size_t i = 0; i < clip->tracks.size() && i < run.bindings.size(); ++i) {
    const ClipTrack& track = clip->tracks[i];
    Binding& b = run.bindings[i];
    GameObject* o = b.object.Get();
    if (!o || track.times.empty()) continue;
    const size_t k = track.KeyAt(t);
    const float f = Fraction(track, k, t);
    const size_t next = std::min(k + 1, track.times.size() - 1);
    SpriteTarget* renderer = b.renderer ? b.sprited : nullptr;
    Tintable* tinted = b.tint ? b.tinted : nullptr;
    switch (track.property) {
      case ClipProperty::Sprite:
        if (renderer && static_cast<int>(k) != b.lastKey) {
          renderer->SetSpriteByName(track.sprites[k]);
          b.lastKey = static_cast<int>(k);
        }
        break;
      case ClipProperty::Position:
      case ClipProperty::Scale: {
        Vec3 v = Lerp(track.vectors[k], track.vectors[next], f);
        const bool position = track.property == ClipProperty::Position;
        if (!track.hasZ) v.z = position ? o->LocalPosition().z : o->LocalScale().z;
        if (position)
          o->SetLocalPosition(v);
        else
          o->SetLocalScale(v);
        break;
      }
      case ClipProperty::Color:
        if (tinted) tinted->SetColor(Lerp(track.colors[k], track.colors[next], f));
        break;
      case ClipProperty::Alpha:
        if (tinted) {
          Color c = tinted->GetColor();
          c.a = Lerp(track.values[k], track.values[next], f);
          tinted->SetColor(c);
        }
        break;
      case ClipProperty::Active:
        if (static_cast<int>(k) != b.lastKey) {
          b.lastKey = static_cast<int>(k);
          o->SetActive(track.values[k] != 0);
          // The switch runs game code: a new controller or a reset frees `run`.
          if (IsDestroyed() || !IsActiveAndEnabled() || version_ != version) return;
        }
        break;
    }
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

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Param(name, ParameterType::Bool); p >= 0) params_[static_cast<size_t>(p)] = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Param(name, ParameterType::Float); p >= 0) params_[static_cast<size_t>(p)] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Param(name, ParameterType::Int); p >= 0)
    params_[static_cast<size_t>(p)] = static_cast<float>(value);
}
void Animator::SetTrigger(std::string_view name) {
  if (int p = Param(name, ParameterType::Trigger); p >= 0) params_[static_cast<size_t>(p)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int p = Param(name, ParameterType::Trigger); p >= 0) params_[static_cast<size_t>(p)] = 0;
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
  behaviours_.push_back(
      BehaviourLink{std::string(state), behaviour, Handle<Component>(component), component != nullptr});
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
