/*
 * Turns scene and template JSON into live objects in the world. BuildScene and Prototype both read
 * their file through content_ and hand it to BuildObjects, which first creates the objects with
 * their components and then runs the queued fix-ups that need all of them to exist. An object that
 * names a template goes back through Prototype, so templates nest by recursion, and each level has
 * its own errors and roots. A build with errors destroys its roots and reports; it never hands
 * back part of a scene.
 */
#include <algorithm>

#include "nw/core/Content.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/core/World.h"

namespace nw {

namespace {

// Belongs to one BuildObjects call. The roots serve three ends: lookup by name, clean-up on
// failure and the result.
struct BuildState {
  std::string file;
  std::vector<std::string> errors;
  std::vector<GameObject*> roots;
};

// Builds the location that starts an error, leaving out what is null or empty: a bad position on
// Door under Hall gives the file, the object's path and field 'position', with no component part.
std::string Where(const BuildState& st, const GameObject* obj, const std::string& type,
                  const std::string& field) {
  std::string s = st.file;
  if (obj) s += ": object '" + obj->Path() + "'";
  if (!type.empty()) s += ", component '" + type + "'";
  if (!field.empty()) s += ", field '" + field + "'";
  return s;
}

// A key outside this list is an error, so a misspelt one is reported rather than ignored. A new
// key handled in build must be added here too.
const std::vector<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                              "scale", "components", "children", "template"};

}  // namespace

// Returns the shared object that template copies are cloned from, building it on first use. The
// stored handle can come back null, and the template is then built again.
GameObject* ContentLoader::Prototype(const std::string& path, std::string* error) {
  if (auto it = prototypes_.find(path); it != prototypes_.end())
    if (GameObject* proto = it->second.Get()) return proto;
  // building_ holds the templates under construction, outermost first. If a includes b and b
  // includes a, the list is a, b when a is asked for again, and the recursion ends here.
  if (std::find(building_.begin(), building_.end(), path) != building_.end()) {
    if (error) *error = "template '" + path + "' includes itself";
    return nullptr;
  }
  std::string err;
  const Json* json = content_.ReadJson(path, &err);
  if (!json) {
    if (error) *error = "template '" + path + "': " + err;
    return nullptr;
  }
  building_.push_back(path);
  std::vector<GameObject*> roots;
  // Wrapping the document in an array of one means success gives exactly one root, which
  // roots.front() relies on.
  const bool ok = BuildObjects(content_.ContentFile(path)->string(), Json::array({*json}), roots, err);
  // Popped before the result is looked at, so a failed template does not later pass for one that
  // includes itself.
  building_.pop_back();
  if (!ok) {
    if (error) *error = err;
    return nullptr;
  }
  prototypes_[path] = roots.front();
  return roots.front();
}

bool ContentLoader::BuildScene(const std::string& scenePath, std::vector<GameObject*>& roots,
                               std::string& error) {
  std::string err;
  const Json* json = content_.ReadJson(scenePath, &err);
  if (!json) {
    error = err;
    return false;
  }
  // The path can be dereferenced because ReadJson returns a document only for a path that
  // ContentFile accepted.
  const std::string file = content_.ContentFile(scenePath)->string();
  if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
    error = file + ": a scene file is {\"objects\": [...]}";
    return false;
  }
  return BuildObjects(file, (*json)["objects"], roots, error);
}

bool ContentLoader::BuildObjects(const std::string& fileName, const Json& objects,
                                 std::vector<GameObject*>& outRoots, std::string& error) {
  BuildState st;
  st.file = fileName;
  LoadContext ctx;
  // Finds the object a reference path means, seen from the object that holds it. It captures st by
  // reference, so it must not outlive this call.
  ctx.resolvePath = [&st](GameObject* from, std::string_view path) -> GameObject* {
    if (path == ".") return from;
    if (path.starts_with("./")) return from ? from->FindChild(path.substr(2)) : nullptr;
    if (path.starts_with("../")) {
      GameObject* at = from ? from->Parent() : nullptr;
      path.remove_prefix(3);
      // Each further ../ climbs one parent: ../../Door/Knob starts at the parent, climbs once more
      // and looks for Door/Knob there. Climbing past a root gives null.
      while (at && path.starts_with("../")) {
        at = at->Parent();
        path.remove_prefix(3);
      }
      if (!at) return nullptr;
      return path.empty() ? at : at->FindChild(path);
    }
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Other paths start at a root of this build: Hall/Door finds root Hall, then its child Door.
    // The first root of that name decides, even if the child is not found under it.
    for (GameObject* r : st.roots)
      if (r->Name() == rootName)
        return slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
    return nullptr;
  };

  // Phase one: every object and component, with its fields set.
  std::function<GameObject*(const Json&, GameObject*)> build = [&](const Json& j,
                                                                   GameObject* parent) -> GameObject* {
    // No object exists yet, so the error is placed at the parent.
    if (!j.is_object()) {
      st.errors.push_back(Where(st, parent, "", "") + ": an object must be a JSON object");
      return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
        st.errors.push_back(Where(st, parent, "", "") + ": unknown object key '" + it.key() + "'");
    GameObject* obj = nullptr;
    if (j.contains("template")) {
      std::string terr;
      // A template that is not a string becomes an empty path, so both cases get the same message.
      const std::string tpath = j["template"].is_string() ? j["template"].get<std::string>() : "";
      GameObject* proto = tpath.empty() ? nullptr : Prototype(tpath, &terr);
      if (!proto) {
        st.errors.push_back(Where(st, parent, "", "") + ": " +
                            (tpath.empty() ? "template must be a path" : terr));
        return nullptr;
      }
      obj = world_.CloneDetached(*proto);
      if (parent) obj->SetParent(parent);
    } else {
      obj = parent ? world_.CreateObject("", parent) : world_.CreateDetached("");
    }
    // Recorded before the fields are read, so a root with a bad field is still destroyed on
    // failure.
    if (!parent) st.roots.push_back(obj);
    try {
      if (j.contains("name")) obj->SetName(j["name"].get<std::string>());
      if (j.contains("tag")) obj->SetTag(j["tag"].get<std::string>());
      if (j.contains("active")) obj->SetActive(j["active"].get<bool>());
    } catch (const std::exception& e) {
      st.errors.push_back(Where(st, obj, "", "") + ": " + e.what());
    }
    // Kept apart from ctx, so ctx.fixups holds entries from component fields only.
    LoadContext local;
    auto vec = [&](const char* key, Vec3 fallback) {
      if (!j.contains(key)) return fallback;
      Vec3 v = fallback;
      try {
        FieldCodec<Vec3>::Read(v, j[key], local);
      } catch (const FieldError& e) {
        st.errors.push_back(Where(st, obj, "", key) + ": " + e.what());
      }
      return v;
    };
    // The present value is the fallback, so a template copy keeps the template's position when the
    // file gives none.
    obj->SetLocalPosition(vec("position", obj->LocalPosition()));
    obj->SetLocalScale(vec("scale", obj->LocalScale()));
    if (j.contains("rotation")) {
      if (j["rotation"].is_number())
        obj->SetLocalRotation(j["rotation"].get<float>());
      else
        st.errors.push_back(Where(st, obj, "", "rotation") + ": expected degrees");
    }
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) st.errors.push_back(Where(st, obj, "", "") + ": components must be an array");
      for (const Json& cj : comps.is_array() ? comps : Json::array()) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          st.errors.push_back(Where(st, obj, "", "") + ": a component needs a \"type\"");
          continue;
        }
        const std::string typeName = cj["type"].get<std::string>();
        const ComponentType* type = world_.Registry().Find(typeName);
        if (!type) {
          st.errors.push_back(Where(st, obj, typeName, "") + ": unknown component type");
          continue;
        }
        // On a template copy, a listed type that the copy already has overrides its fields.
        Component* c = nullptr;
        // Runs on after a match, so of several components of one type the last is taken. Without a
        // template nothing is matched, and each entry adds a component.
        for (size_t i = 0; i < obj->ComponentCount() && j.contains("template"); ++i)
          if (&obj->ComponentAt(i).Type() == type) c = &obj->ComponentAt(i);
        if (!c) c = obj->AddComponentOfType(*type);
        if (!c) {
          st.errors.push_back(Where(st, obj, typeName, "") + ": cannot be created");
          continue;
        }
        ctx.currentObject = obj;
        for (auto it = cj.begin(); it != cj.end(); ++it) {
          if (it.key() == "type") continue;
          if (it.key() == "enabled") {
            if (it.value().is_boolean())
              c->SetEnabled(it.value().get<bool>());
            else
              st.errors.push_back(Where(st, obj, typeName, "enabled") + ": expected true or false");
            continue;
          }
          const FieldInfo* f = type->FindField(it.key());
          if (!f) {
            st.errors.push_back(Where(st, obj, typeName, it.key()) + ": no such field");
            continue;
          }
          // Marks where this field's fix-ups begin: with 3 queued and 2 added by the read, only
          // entries 3 and 4 are wrapped, and none is wrapped twice.
          const size_t before = ctx.fixups.size();
          try {
            f->read(*c, it.value(), ctx);
          } catch (const FieldError& e) {
            st.errors.push_back(Where(st, obj, typeName, it.key()) + ": " + e.what());
          } catch (const std::exception& e) {
            st.errors.push_back(Where(st, obj, typeName, it.key()) + ": " + e.what());
          }
          // Wrap new fix-ups so their errors carry the same location.
          for (size_t k = before; k < ctx.fixups.size(); ++k) {
            auto inner = std::move(ctx.fixups[k]);
            // Made now and captured by value, because the iterator and names it is built from are
            // gone when the fix-up runs.
            std::string where = Where(st, obj, typeName, it.key());
            ctx.fixups[k] = [inner = std::move(inner), where]() -> std::string {
              std::string e = inner();
              return e.empty() ? e : where + ": " + e;
            };
          }
        }
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array())
        st.errors.push_back(Where(st, obj, "", "") + ": children must be an array");
      else
        for (const Json& ch : j["children"]) build(ch, obj);
    }
    return obj;
  };

  if (!objects.is_array()) {
    error = fileName + ": expected an array of objects";
    return false;
  }
  for (const Json& o : objects) build(o, nullptr);

  // Phase two: references, now that every object exists.
  if (st.errors.empty())
    for (auto& fix : ctx.fixups)
      if (std::string e = fix(); !e.empty()) st.errors.push_back(e);

  if (!st.errors.empty()) {
    // Roots are destroyed whichever phase failed, and outRoots is left as it was.
    for (GameObject* r : st.roots) world_.Destroy(r);
    error = st.errors.front();
    // At most 8 errors are reported, one per line: of 10, the first 8.
    for (size_t i = 1; i < st.errors.size() && i < 8; ++i) error += "\n" + st.errors[i];
    return false;
  }
  outRoots = st.roots;
  return true;
}

}  // namespace nw
