#pragma once
// The registry of component types by name. Each library fills it from one ordered function
// (nw::RegisterEngineComponents, the game's RegisterGameComponents); duplicate names are refused and
// renamed types keep their old names as aliases.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nw {

/// The per-frame call points a component type may override (bits of ComponentType::frameHooks).
inline constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7;

/// The per-frame call points T overrides. An override the registry cannot see (private or protected)
/// counts as one.
template <class T>
constexpr uint8_t FrameHooksOf() {
  using Plain = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFixedUpdate), Plain>; })
    hooks |= kFixedUpdateHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnUpdate), Plain>; }) hooks |= kUpdateHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnLateUpdate), Plain>; })
    hooks |= kLateUpdateHook;
  return hooks;
}

/// The contact call points a component type may listen to (bits of ComponentType::contactHooks): a
/// type listens to solid contacts when it overrides OnContactBegin or OnContactEnd, to triggers when it
/// overrides OnTriggerBegin or OnTriggerEnd.
inline constexpr uint8_t kContactHooks = 1, kTriggerHooks = 2, kAllContactHooks = 3;

/// The contact call points T listens to. An override the registry cannot see (private or protected)
/// counts as one.
template <class T>
constexpr uint8_t ContactHooksOf() {
  using Solid = void (Component::*)(const Contact&);
  using Trigger = void (Component::*)(Collider&);
  uint8_t hooks = 0;
  if constexpr (
      !requires { requires std::is_same_v<decltype(&T::OnContactBegin), Solid>; } ||
      !requires { requires std::is_same_v<decltype(&T::OnContactEnd), Solid>; })
    hooks |= kContactHooks;
  if constexpr (
      !requires { requires std::is_same_v<decltype(&T::OnTriggerBegin), Trigger>; } ||
      !requires { requires std::is_same_v<decltype(&T::OnTriggerEnd), Trigger>; })
    hooks |= kTriggerHooks;
  return hooks;
}

/// What the engine knows about one component class.
struct ComponentType {
  std::string name;
  /// The per-frame call points the class overrides; the world walks only those components.
  uint8_t frameHooks = kAllFrameHooks;
  /// The contact call points the class listens to; contact reports pass by the other components.
  uint8_t contactHooks = kAllContactHooks;

  /// Whether `instance` (a component of this very type) is a T, a derived class counting. Asked
  /// every frame by component lookups: the answer is remembered per T, so dynamic_cast (and the
  /// type-name comparisons inside it) runs once per pair of types.
  template <class T>
  bool Is(const Component& instance) const {
    const std::type_info* want = &typeid(T);
    for (const auto& [type, yes] : isA_)
      if (type == want) return yes;
    const bool yes = dynamic_cast<const T*>(&instance) != nullptr;
    isA_.emplace_back(want, yes);
    return yes;
  }

 private:
  mutable std::vector<std::pair<const std::type_info*, bool>> isA_;

 public:
  std::type_index cppType = typeid(void);
  const ComponentType* base = nullptr;
  /// Creates a default-constructed instance (every field at its C++ initialiser).
  std::function<std::unique_ptr<Component>()> create;
  /// Serialized fields, the base classes' first.
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const {
    for (auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

template <class T>
concept HasFieldTable = requires(FieldTable<T>& t) {
  T::DescribeFields(t);
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  /// Registers T under `name`, with the fields of `Base` (registered before) followed by T's own.
  /// Throws std::logic_error on a duplicate name or type.
  template <class T, class Base = void>
  const ComponentType& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->cppType = typeid(T);
    type->frameHooks = FrameHooksOf<T>();
    type->contactHooks = ContactHooksOf<T>();
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>);
      type->base = &Of<Base>();
      type->fields = type->base->fields;
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      type->create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (HasFieldTable<T>) {
      FieldTable<T> table(type->fields);
      T::DescribeFields(table);
    }
    return Add(std::move(type));
  }
  /// Keeps an old name working for content written before a rename.
  void Alias(const std::string& alias, const std::string& name);

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  /// The type of T; a class that was never registered is registered under its C++ name, without fields.
  template <class T>
  const ComponentType& Of() {
    if (auto* t = Find(typeid(T))) return *t;
    return Register<T>(std::string("<unregistered ") + typeid(T).name() + ">");
  }
  const std::vector<std::unique_ptr<ComponentType>>& All() const { return types_; }

 private:
  const ComponentType& Add(std::unique_ptr<ComponentType> type);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, const ComponentType*> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

template <class T>
T* Component::As() {
  if constexpr (std::is_same_v<T, Component>) {
    return this;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    if (type_) return type_->Is<T>(*this) ? static_cast<T*>(this) : nullptr;
  }
  return dynamic_cast<T*>(this);
}

}  // namespace nw
