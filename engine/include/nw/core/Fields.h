#pragma once
// Serialized fields. Every component class declares its fields once, in a static
//   static void DescribeFields(nw::FieldTable<MyComponent>& t) { t.Field("_SpawnDelay",
//   &MyComponent::_SpawnDelay); }
// and that one table is read by the content loader, the template copier and any inspector. Defaults are
// the C++ member initialisers; content files hold only what differs.
//
// A field's C++ type picks its codec (FieldCodec<T>): bool, int32, int64, float, std::string, Vec2,
// Vec3, Color, enums with EnumEntries(E) found by argument-dependent lookup, std::vector of any of
// these, Handle<GameObject>, Handle<SomeComponent>, TemplateRef and AssetRef. Modules may add codecs for
// their own types by specialising FieldCodec.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {

class Component;
class GameObject;
using Json = nlohmann::json;

/// The closed set of field kinds, for inspectors and messages.
enum class FieldKind {
  Bool,
  Int32,
  Int64,
  Float,
  Text,
  Vec2,
  Vec3,
  Color,
  Enum,
  Array,
  ObjectRef,
  ComponentRef,
  TemplateRef,
  AssetRef,
  Custom
};

/// A reference to a template (a content file holding one object tree), by content path such as
/// "templates/Coin". Instantiate it with World::Instantiate.
struct TemplateRef {
  std::string path;
  bool IsEmpty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

/// A reference to an asset (sprite, clip, controller, font...) by content path; the module that owns the
/// asset kind resolves it.
struct AssetRef {
  std::string path;
  bool IsEmpty() const { return path.empty(); }
  bool operator==(const AssetRef&) const = default;
};

/// One entry of an enum's name table.
template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

/// Raised by codecs on bad content; the loader adds the file, object, component and field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// What reading a field needs: object references inside the same file are resolved after every object
/// exists (phase two of loading).
class LoadContext {
 public:
  /// Resolves an object path relative to `from` ("." itself, "./a/b" below it, "../x" beside it) or
  /// from the file's roots ("Root/Child"). Set by the loader.
  std::function<GameObject*(GameObject* from, std::string_view path)> resolvePath;
  GameObject* currentObject = nullptr;
  /// Queued fix-ups, run after all objects of the file exist. Each returns an error text or "".
  std::vector<std::function<std::string()>> fixups;
};

/// What copying a field needs: references inside the copied tree are remapped to the copy.
class CopyContext {
 public:
  std::unordered_map<const Slotted*, Slotted*> remap;
  template <class T>
  T* Map(T* p) const {
    if (!p) return nullptr;
    auto it = remap.find(static_cast<const Slotted*>(p));
    return it == remap.end() ? p : static_cast<T*>(it->second);
  }
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised below; a missing specialisation is a compile error naming the type

// ---- Codecs of the basic kinds ----
template <class T>
struct BasicCodec {
  static void Copy(const T& src, T& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : BasicCodec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static void Read(bool& v, const Json& j, LoadContext&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer())
      v = j.get<int64_t>() != 0;
    else
      throw FieldError("expected true or false");
  }
  static Json Write(const bool& v) { return v; }
};

template <class I>
struct IntCodec : BasicCodec<I> {
  static constexpr FieldKind kind = sizeof(I) > 4 ? FieldKind::Int64 : FieldKind::Int32;
  static void Read(I& v, const Json& j, LoadContext&) {
    if (j.is_number_integer())
      v = j.get<I>();
    else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<I>(j.get<double>())))
      v = static_cast<I>(j.get<double>());
    else
      throw FieldError("expected a whole number");
  }
  static Json Write(const I& v) { return v; }
};
template <>
struct FieldCodec<int32_t> : IntCodec<int32_t> {};
template <>
struct FieldCodec<int64_t> : IntCodec<int64_t> {};
template <>
struct FieldCodec<uint32_t> : IntCodec<uint32_t> {};

template <>
struct FieldCodec<float> : BasicCodec<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static void Read(float& v, const Json& j, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number");
    v = j.get<float>();
  }
  static Json Write(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> : BasicCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::Text;
  static void Read(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

namespace detail {
inline float Num(const Json& j, size_t i, const char* what) {
  if (!j.is_array() || i >= j.size() || !j[i].is_number()) throw FieldError(what);
  return j[i].get<float>();
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> : BasicCodec<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  static void Read(Vec2& v, const Json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y]");
    v = {detail::Num(j, 0, "expected [x, y]"), detail::Num(j, 1, "expected [x, y]")};
  }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> : BasicCodec<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static void Read(Vec3& v, const Json& j, LoadContext&) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) throw FieldError("expected [x, y, z]");
    v = {detail::Num(j, 0, "expected [x, y, z]"), detail::Num(j, 1, "expected [x, y, z]"),
         j.size() == 3 ? detail::Num(j, 2, "expected [x, y, z]") : 0.0f};
  }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

/// Colours read as [r, g, b] or [r, g, b, a] with channels 0..1, or as "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : BasicCodec<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static void Read(Color& v, const Json& j, LoadContext&);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<TemplateRef> : BasicCodec<TemplateRef> {
  static constexpr FieldKind kind = FieldKind::TemplateRef;
  static void Read(TemplateRef& v, const Json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a template path");
    v.path = j.get<std::string>();
  }
  static Json Write(const TemplateRef& v) { return v.path; }
};

template <>
struct FieldCodec<AssetRef> : BasicCodec<AssetRef> {
  static constexpr FieldKind kind = FieldKind::AssetRef;
  static void Read(AssetRef& v, const Json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected an asset path");
    v.path = j.get<std::string>();
  }
  static Json Write(const AssetRef& v) { return v.path; }
};

/// Enums by member name (or number). Declare `std::span<const EnumEntry<E>> EnumEntries(E)` beside E.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : BasicCodec<E> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static void Read(E& v, const Json& j, LoadContext&) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int64_t>());
      return;
    }
    if (!j.is_string()) throw FieldError("expected an enum name");
    const auto name = j.get<std::string>();
    for (const auto& e : EnumEntries(E{}))
      if (e.name == name) {
        v = e.value;
        return;
      }
    throw FieldError("unknown enum member '" + name + "'");
  }
  static Json Write(const E& v) {
    for (const auto& e : EnumEntries(E{}))
      if (e.value == v) return std::string(e.name);
    return static_cast<int64_t>(v);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr FieldKind kind = FieldKind::Array;
  static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected an array");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(v[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& x : v) out.push_back(FieldCodec<T>::Write(x));
    return out;
  }
  static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CopyContext& ctx) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], ctx);
  }
};

/// Object references: {"object": "path"} (see LoadContext::resolvePath) or null.
template <>
struct FieldCodec<Handle<GameObject>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static void Read(Handle<GameObject>& v, const Json& j, LoadContext& ctx);
  static Json Write(const Handle<GameObject>& v);
  static void Copy(const Handle<GameObject>& src, Handle<GameObject>& dst, const CopyContext& ctx);
};

namespace detail {
/// Finds the first component of `typeName` on `obj` (any component when empty) that casts to the
/// wanted type; implemented in the loader.
Component* FindComponentForRef(GameObject& obj, const std::string& typeName,
                               const std::function<bool(Component*)>& accepts);
/// {"object": path, "component": type} of a live component, null for none.
Json ComponentRefJson(const Component* c);
}  // namespace detail

/// Component references: {"object": "path", "component": "TypeName"}; without "component" the first
/// component of the field's type on that object.
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static void Read(Handle<C>& v, const Json& j, LoadContext& ctx) {
    v.Reset();
    if (j.is_null()) return;
    if (!j.is_object() || !j.contains("object") || !j["object"].is_string())
      throw FieldError("expected {\"object\": path, \"component\": type}");
    const std::string path = j["object"].get<std::string>();
    const std::string type = j.value("component", std::string());
    GameObject* from = ctx.currentObject;
    Handle<C>* target = &v;
    auto resolve = ctx.resolvePath;
    ctx.fixups.push_back([=]() -> std::string {
      GameObject* obj = resolve(from, path);
      if (!obj) return "no object at path '" + path + "'";
      Component* c = detail::FindComponentForRef(*obj, type,
                                                 [](Component* x) { return dynamic_cast<C*>(x) != nullptr; });
      if (!c)
        return "object '" + path + "' has no component " +
               (type.empty() ? "of the field's type" : "'" + type + "'");
      *target = Handle<C>(dynamic_cast<C*>(c));
      return {};
    });
  }
  static Json Write(const Handle<C>& v) { return detail::ComponentRefJson(v.Get()); }
  static void Copy(const Handle<C>& src, Handle<C>& dst, const CopyContext& ctx) {
    dst = Handle<C>(ctx.Map(src.Get()));
  }
};

/// One serialized field of a component type, type-erased.
struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(const Component&, Component&, const CopyContext&)> copy;
};

/// The field table of one component class; see the top of this file.
template <class T>
class FieldTable {
 public:
  explicit FieldTable(std::vector<FieldInfo>& out) : out_(out) {}
  /// Declares a serialized field stored in member `m` under `name` (the name used in content files).
  template <class M, class Owner>
  requires std::is_base_of_v<Owner, T> FieldTable& Field(std::string name, M Owner::*m) {
    M T::*mp = m;
    for (auto& f : out_)
      if (f.name == name) {  // a derived class redeclaring a base field replaces it
        f = Make(std::move(name), mp);
        return *this;
      }
    out_.push_back(Make(std::move(name), mp));
    return *this;
  }

 private:
  template <class M>
  static FieldInfo Make(std::string name, M T::*mp) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<M>::kind;
    f.read = [mp](Component& c, const Json& j, LoadContext& ctx) {
      FieldCodec<M>::Read(static_cast<T&>(c).*mp, j, ctx);
    };
    f.write = [mp](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*mp); };
    f.copy = [mp](const Component& s, Component& d, const CopyContext& ctx) {
      FieldCodec<M>::Copy(static_cast<const T&>(s).*mp, static_cast<T&>(d).*mp, ctx);
    };
    return f;
  }
  std::vector<FieldInfo>& out_;
};

}  // namespace nw
