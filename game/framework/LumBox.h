#pragma once
// The body of an event: a small boxed value. Events carry an actor, a flag, a count, a coin total, an
// enum member or a text; an empty box means "no body".
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "nw/core/Component.h"
#include "nw/core/Handle.h"

namespace nightwick {

/// A boxed event body. Reading it back asks for the exact type it was boxed with (like unboxing):
/// an int32 box does not read as int64, and an enum reads only as its own enum type.
class LumBox {
 public:
  /// What the box holds.
  enum class Kind { Empty, Actor, Bool, Int32, Int64, Enum, Text };

  /// An empty box (no body).
  LumBox() = default;
  /// An actor (any component), kept as a handle so a destroyed actor reads as nothing.
  LumBox(nw::Component* actor) : value_(nw::Handle<nw::Component>(actor)) {}  // NOLINT: boxing is implicit
  /// An actor handle of any component type.
  template <class C>
  requires std::is_base_of_v<nw::Component, C> LumBox(const nw::Handle<C>& actor)  // NOLINT
      : value_(nw::Handle<nw::Component>(actor.Get())) {}
  /// A boolean.
  LumBox(bool v) : value_(v) {}  // NOLINT
  /// Signed whole numbers up to 32 bits box as int32; 64-bit ones as int64.
  template <class I>
  requires(std::is_integral_v<I>&& std::is_signed_v<I>) LumBox(I v) {  // NOLINT
    if constexpr (sizeof(I) <= 4)
      value_ = static_cast<int32_t>(v);
    else
      value_ = static_cast<int64_t>(v);
  }
  /// Unsigned numbers would change meaning when boxed as signed ones; box them explicitly.
  template <class I>
  requires(std::is_integral_v<I>&& std::is_unsigned_v<I> && !std::is_same_v<I, bool>) LumBox(I)
  = delete;
  /// An enum member: its integer value together with the enum's type identity.
  template <class E>
  requires std::is_enum_v<E> LumBox(E v)  // NOLINT
      : value_(EnumValue{static_cast<int64_t>(v), std::type_index(typeid(E))}) {}
  /// A text.
  LumBox(std::string v) : value_(std::move(v)) {}             // NOLINT
  LumBox(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  /// Holds anything at all (an actor box whose actor was destroyed still counts as holding an actor).
  bool HasValue() const { return GetKind() != Kind::Empty; }

  /// The value when the box holds exactly a T (bool, int32_t, int64_t, std::string or an enum type).
  template <class T>
  std::optional<T> As() const {
    if constexpr (std::is_enum_v<T>) {
      const auto* e = std::get_if<EnumValue>(&value_);
      if (!e || e->type != std::type_index(typeid(T))) return std::nullopt;
      return static_cast<T>(e->value);
    } else {
      static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                        std::is_same_v<T, std::string>,
                    "a LumBox holds bool, int32_t, int64_t, std::string, an enum or an actor");
      if (const T* v = std::get_if<T>(&value_)) return *v;
      return std::nullopt;
    }
  }
  /// The boxed actor as a C, or nullptr (not an actor box, the actor is gone, or it is not a C).
  template <class C = nw::Component>
  C* AsActor() const {
    const auto* h = std::get_if<nw::Handle<nw::Component>>(&value_);
    if (!h) return nullptr;
    return dynamic_cast<C*>(h->Get());
  }

  /// Same kind and value (enums also the same enum type; actors the same live target).
  bool operator==(const LumBox& other) const { return value_ == other.value_; }
  /// A short text for log lines ("null", "true", "42", "enum 3", "actor", "'text'").
  std::string ToString() const;

 private:
  struct EnumValue {
    int64_t value;
    std::type_index type;
    bool operator==(const EnumValue&) const = default;
  };
  // Order matches Kind.
  std::variant<std::monostate, nw::Handle<nw::Component>, bool, int32_t, int64_t, EnumValue, std::string>
      value_;
};

}  // namespace nightwick
