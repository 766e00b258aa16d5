#pragma once
// A pool of reusable scene objects keyed by the name of the template they are copied from, with a
// per-template and a pool-wide limit; the interface pooled components implement; and a scene cleaner.
// Pooled copies are made inactive before they join the world, so none of their components wakes up
// until the copy is first taken from the pool.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
class World;
}  // namespace nw

namespace nightwick {

/// The pool's editor setting for one template. Content form:
/// {"Template": {"object": "Templates/Bat"} or "TemplatePath": "templates/Bat", "InitSize": 3, "MaxSize":
/// 10}.
struct PoolObjectSetting {
  /// The template object; its name is the pool key.
  nw::Handle<nw::GameObject> Template;
  /// A content template, used when Template is empty.
  nw::TemplateRef TemplatePath;
  /// Copies made when the pool starts.
  int32_t InitSize = 0;
  /// Most copies kept for this template; 0 or less means no per-template limit.
  int32_t MaxSize = 10;
  /// "[PoolObjectSetting] Object: [{0}], Size[{1}/{2}]" with the template name, InitSize and MaxSize.
  std::string ToString() const;
};

/// What pooled components implement.
class IPoolableBehaviour {
 public:
  virtual ~IPoolableBehaviour() = default;
  /// Called just before the object goes back to the pool.
  virtual void OnReleaseToPool() = 0;
  /// Puts the component back to its fresh state.
  virtual void ResetToDefault() = 0;
  /// The scene object that is pooled.
  virtual nw::GameObject* GetSceneObject() = 0;
};

/// A pooled component with nothing to reset; it can send its object back after a delay.
class SimplePoolableBehaviour : public nw::Component, public IPoolableBehaviour {
 public:
  /// Nothing to tidy up.
  void OnReleaseToPool() override {}
  /// Nothing to reset.
  void ResetToDefault() override {}
  /// This component's object.
  nw::GameObject* GetSceneObject() override { return &Object(); }
  /// After `delay` seconds of game time, hands this component to ObjectPool::ReleaseObject.
  void ReturnToPool(float delay);
};

/// Destroys the objects it lists when it starts, then removes its own object.
class RecycleBin : public nw::Component {
 public:
  /// Objects to remove.
  std::vector<nw::Handle<nw::GameObject>> TempObjects;
  /// Destroys every listed object at once, then its own object.
  void OnStart() override;
  /// Serialized fields: "TempObjects".
  static void DescribeFields(nw::FieldTable<RecycleBin>& t);
};

/// The pool; one per process (a later copy removes itself).
class ObjectPool : public nw::Component {
 public:
  /// Most objects held in all.
  int32_t MaxSize = 200;
  /// Templates to pool, set in the scene editor.
  std::vector<PoolObjectSetting> PoolSettings;

  /// The pool of the running world, or nullptr.
  static ObjectPool* Instance(nw::World& world);
  /// GetPooledObject on the pool of the template's world; without a pool, a plain active copy.
  static nw::GameObject* InstantiateObject(nw::GameObject& templateObject, bool addToDynamicPool);
  /// OnReleaseToPool() and then ReturnToPool(object) on the pool; false for null or without a pool
  /// (the object is then destroyed).
  static bool ReleaseObject(IPoolableBehaviour* poolable);

  /// Keeps the first pool and pre-creates its objects; a later copy removes itself.
  void OnCreate() override;
  /// Registers every setting and makes its initial copies; true.
  bool Init();
  /// An active object named like `templateObject`: the last one returned, or a new copy. Without a
  /// setting for the name, `addToPool` registers one; otherwise the copy is made outside the pool.
  nw::GameObject* GetPooledObject(nw::GameObject& templateObject, bool addToPool);
  /// Deactivates `object` and keeps it (true) when its name has a setting and both limits allow;
  /// otherwise destroys it (false). False for null.
  bool ReturnToPool(nw::GameObject* object);

  /// Objects now held.
  int32_t CurrentSize() const { return _currentSize; }
  /// Objects held for one template name.
  size_t PooledCount(const std::string& templateName) const;

  /// Serialized fields: "MaxSize", "PoolSettings".
  static void DescribeFields(nw::FieldTable<ObjectPool>& t);

 private:
  nw::GameObject* templateOf(const PoolObjectSetting& setting);
  nw::GameObject* inactiveCopy(const nw::GameObject& templateObject, nw::GameObject* parent);
  bool registerSetting(PoolObjectSetting setting);
  PoolObjectSetting* addSetting(nw::GameObject& templateObject);

  int32_t _currentSize = 0;
  std::map<std::string, PoolObjectSetting> _poolSettings;
  nw::Handle<nw::GameObject> _dynamicPool;
  std::map<std::string, std::vector<nw::Handle<nw::GameObject>>> _pooledObjects;
};

}  // namespace nightwick

/// Reads and writes PoolObjectSetting records in content files.
template <>
struct nw::FieldCodec<nightwick::PoolObjectSetting> {
  static constexpr FieldKind kind = FieldKind::Custom;
  /// Reads the content form above; every key is optional.
  static void Read(nightwick::PoolObjectSetting& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"Template\": object, \"InitSize\": n, \"MaxSize\": n}");
    v = {};
    if (auto it = j.find("Template"); it != j.end())
      FieldCodec<Handle<GameObject>>::Read(v.Template, *it, ctx);
    if (auto it = j.find("TemplatePath"); it != j.end())
      FieldCodec<TemplateRef>::Read(v.TemplatePath, *it, ctx);
    if (auto it = j.find("InitSize"); it != j.end()) FieldCodec<int32_t>::Read(v.InitSize, *it, ctx);
    if (auto it = j.find("MaxSize"); it != j.end()) FieldCodec<int32_t>::Read(v.MaxSize, *it, ctx);
  }
  /// Writes the record back in the form Read accepts.
  static Json Write(const nightwick::PoolObjectSetting& v) {
    return Json{{"Template", FieldCodec<Handle<GameObject>>::Write(v.Template)},
                {"TemplatePath", FieldCodec<TemplateRef>::Write(v.TemplatePath)},
                {"InitSize", v.InitSize},
                {"MaxSize", v.MaxSize}};
  }
  /// Copies a record, remapping a template inside the copied tree to its copy.
  static void Copy(const nightwick::PoolObjectSetting& src, nightwick::PoolObjectSetting& dst,
                   const CopyContext& ctx) {
    FieldCodec<Handle<GameObject>>::Copy(src.Template, dst.Template, ctx);
    dst.TemplatePath = src.TemplatePath;
    dst.InitSize = src.InitSize;
    dst.MaxSize = src.MaxSize;
  }
};
