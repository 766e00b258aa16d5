#pragma once
// The base of every behaviour. A component belongs to exactly one GameObject and is called by the
// World at fixed points of the frame (see docs/architecture.md for the order).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "nw/core/Handle.h"

namespace nw {

class GameObject;
class Engine;
class World;
class Time;
struct ComponentType;
struct Contact;
class Collider;

/// Identifies a timed routine so that it can be stopped early.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

class Component : public Slotted {
 public:
  Component() = default;
  virtual ~Component() = default;

  /// The object that carries this component.
  GameObject& Object() const { return *object_; }
  World& GetWorld() const;
  Engine& GetEngine() const;
  const Time& GetTime() const;
  /// The registered type (name and serialized fields) of this component.
  const ComponentType& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable / OnDisable when the object is active in the hierarchy.
  void SetEnabled(bool enabled);
  /// Enabled, on an object that is active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const { return activeAndEnabled_; }
  /// True once Destroy was asked for this component or its object.
  bool IsDestroyed() const { return destroyed_; }

  // ---- Timed routines (end when this component stops being active and enabled) ----
  /// Calls `fn` after `delay` seconds (game time, or real time when `realtime`); 0 means the end of
  /// the current frame; a negative delay calls `fn` at once.
  RoutineId RunDelayed(float delay, bool realtime, std::function<void()> fn);
  /// Calls `fn` once in the first frame update in which `condition` is true (checked every frame).
  RoutineId RunWhen(std::function<bool()> condition, std::function<void()> fn);
  /// Calls `fn` every `interval` seconds until it returns false or the routine is stopped.
  RoutineId RunRepeating(float interval, bool realtime, std::function<bool()> fn);
  /// Stops one routine of this component (no effect when it already ended).
  void StopRoutine(RoutineId id);
  /// Stops every routine of this component.
  void StopAllRoutines();

  // ---- Call points; override what the behaviour needs ----
  /// Once, when the object is first active in the hierarchy (before OnEnable).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Once, before the component's first physics step or frame update.
  virtual void OnStart() {}
  /// Every frame.
  virtual void OnUpdate() {}
  /// Every physics step (Time::DeltaTime() is the fixed step here).
  virtual void OnFixedUpdate() {}
  /// Every frame, after all frame updates, routines, animators and tweens.
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  /// Once, when the component or its object is destroyed (after OnDisable).
  virtual void OnDestroy() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}

  /// Incremented whenever the component stops being active-and-enabled; routines started under an
  /// older epoch are dead.
  uint32_t ActivationEpoch() const { return epoch_; }

  /// This component as a T (a derived class counts), or nullptr: dynamic_cast, remembered per type.
  template <class T>
  T* As();
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate ran
  bool live_ = false;     // OnEnable ran and OnDisable has not
  bool started_ = false;  // OnStart ran
  bool destroyed_ = false;
  // IsActiveAndEnabled, kept by World wherever the flags it is made of change (routines ask it every
  // frame).
  bool activeAndEnabled_ = false;
  uint32_t epoch_ = 0;
  size_t worldIndex_ = SIZE_MAX;                          // position in World's scene-order list
  size_t hookIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // positions in World's per-hook lists
};

}  // namespace nw
