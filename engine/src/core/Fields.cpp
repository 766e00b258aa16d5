/*
 * Converts colours and object references between JSON and fields, and throws FieldError on
 * malformed input. A reference is read in two stages: Read stores the path in a fixup, and running
 * the fixup later looks the object up and fills the handle. Copying maps the referenced object
 * through the copy context, and writing turns it back into a path.
 */
#include "nw/core/Fields.h"

#include "nw/core/ComponentRegistry.h"
#include "nw/core/GameObject.h"

namespace nw {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Takes hex text or an array of channels. "#ff8000" gives 1, 128/255 (about 0.502) and 0, with
// alpha staying at 1.
void FieldCodec<Color>::Read(Color& v, const Json& j, LoadContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      throw FieldError("expected \"#rrggbb\" or \"#rrggbbaa\"");
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) throw FieldError("bad hex digit in colour '" + s + "'");
      ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = {ch[0], ch[1], ch[2], ch[3]};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw FieldError("expected [r, g, b] or [r, g, b, a]");
  v = {detail::Num(j, 0, "colour channel"), detail::Num(j, 1, "colour channel"),
       detail::Num(j, 2, "colour channel"), j.size() == 4 ? detail::Num(j, 3, "colour channel") : 1.0f};
}

void FieldCodec<Handle<GameObject>>::Read(Handle<GameObject>& v, const Json& j, LoadContext& ctx) {
  // Cleared first, so a null value or a failed lookup leaves an empty handle.
  v.Reset();
  if (j.is_null()) return;
  std::string path;
  if (j.is_string())
    path = j.get<std::string>();
  else if (j.is_object() && j.contains("object") && j["object"].is_string())
    path = j["object"].get<std::string>();
  else
    throw FieldError("expected {\"object\": path}");
  GameObject* from = ctx.currentObject;
  // The fixup writes through this address, so the field must not move or die before the fixups
  // have run. The path and the starting object's pointer are captured by value.
  Handle<GameObject>* target = &v;
  auto resolve = ctx.resolvePath;
  ctx.fixups.push_back([=]() -> std::string {
    GameObject* obj = resolve(from, path);
    if (!obj) return "no object at path '" + path + "'";
    *target = Handle<GameObject>(obj);
    // An empty text reports success.
    return {};
  });
}

void FieldCodec<Handle<GameObject>>::Copy(const Handle<GameObject>& src, Handle<GameObject>& dst,
                                          const CopyContext& ctx) {
  dst = Handle<GameObject>(ctx.Map(src.Get()));
}

Json FieldCodec<Handle<GameObject>>::Write(const Handle<GameObject>& v) {
  if (!v) return nullptr;
  return Json{{"object", v->Path()}};
}

namespace detail {
// Returns the first live component that the callback accepts; an empty type name matches by the
// callback alone.
Component* FindComponentForRef(GameObject& obj, const std::string& typeName,
                               const std::function<bool(Component*)>& accepts) {
  for (size_t i = 0; i < obj.ComponentCount(); ++i) {
    Component& c = obj.ComponentAt(i);
    if (c.IsDestroyed() || !accepts(&c)) continue;
    if (typeName.empty() || c.Type().name == typeName) return &c;
  }
  return nullptr;
}

Json ComponentRefJson(const Component* c) {
  if (!c) return nullptr;
  return Json{{"object", c->Object().Path()}, {"component", c->Type().name}};
}
}  // namespace detail

}  // namespace nw
