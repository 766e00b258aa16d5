#pragma once
// The game's two singleton shapes: one plain object per type, created on first use (Singleton), and
// one scene component per type, found in the world on demand (SingletonComponent).
#include <memory>

#include "nw/core/Component.h"
#include "nw/core/GameObject.h"
#include "nw/core/Handle.h"
#include "nw/core/World.h"

namespace nightwick {

/// A plain object that can be made a Singleton.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
  /// Prepares a new instance; false makes Singleton forget it (the next access tries again).
  virtual bool Init() = 0;
};

/// One T per process, built on first use with its default constructor and Init().
template <class T>
class Singleton {
  static_assert(std::is_base_of_v<ISingleton, T>, "Singleton<T> needs T to implement ISingleton");

 public:
  /// The instance, or nullptr when its Init() failed.
  static T* Instance() {
    if (!instance_) {
      // Stored before Init so Init may reach Instance() itself.
      instance_ = std::make_unique<T>();
      if (!instance_->Init()) instance_.reset();
    }
    return instance_.get();
  }
  /// Forgets the instance (the next access builds a new one).
  static void Destroy() { instance_.reset(); }

 private:
  static inline std::unique_ptr<T> instance_;
};

/// One scene component of type T, looked up in the world when first needed and remembered by handle.
/// Components that call DestroyExtraObjects when created exist once for the whole process.
template <class T>
class SingletonComponent {
  static_assert(std::is_base_of_v<nw::Component, T>, "SingletonComponent<T> needs a component type");

 public:
  /// The remembered instance if it is still alive, else the first live T in `world` (nullptr if none).
  static T* Instance(nw::World& world) {
    if (world_ != &world) Forget();        // never read a handle against another world
    if (T* t = instance_.Get()) return t;  // asked every step: one handle read when remembered
    instance_ = nw::Handle<T>(world.FindFirst<T>());
    world_ = &world;
    return instance_.Get();
  }
  /// Keeps the object when it carries the instance (marking it to survive scene loads) and answers
  /// false; destroys it and answers true when another object carries the instance.
  static bool DestroyExtraObjects(nw::GameObject& object) {
    nw::World& world = object.GetWorld();
    T* first = Instance(world);
    if (!first) {
      // Nothing found (the object is not active yet): its own T becomes the instance.
      first = object.GetComponent<T>();
      if (first) instance_ = nw::Handle<T>(first);
    }
    if (first && &first->Object() != &object) {
      world.Destroy(&object);
      return true;
    }
    world.MarkPersistent(&object);
    return false;
  }
  /// The same for the object that carries `component`.
  static bool DestroyExtraObjects(nw::Component& component) {
    return DestroyExtraObjects(component.Object());
  }
  /// Drops the remembered instance. Call it before the world it came from is destroyed (tests that
  /// build several engines in one process); the game has one world for its whole life.
  static void Forget() {
    instance_ = nw::Handle<T>();
    world_ = nullptr;
  }

 private:
  static inline nw::Handle<T> instance_;
  static inline nw::World* world_ = nullptr;
};

}  // namespace nightwick
