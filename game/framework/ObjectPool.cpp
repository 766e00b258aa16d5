/*
 * Hands out scene objects by template name and takes them back, so that a returned object serves
 * again instead of a new copy. OnCreate keeps a single pool and fills it through Init; the static
 * entry points look that pool up and fall back to a plain copy or plain destruction without one.
 * An object's name is its only link to its list, so it must not change while the object is in use.
 * _currentSize is the summed length of the lists and has to move with each push and pop.
 */
#include "framework/ObjectPool.h"

#include "framework/Singleton.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"

namespace nightwick {

// ---- PoolObjectSetting ----

std::string PoolObjectSetting::ToString() const {
  std::string name = Template ? Template->Name() : TemplatePath.path;
  return nw::Format("[PoolObjectSetting] Object: [{0}], Size[{1}/{2}]", name, InitSize, MaxSize);
}

// ---- SimplePoolableBehaviour ----

void SimplePoolableBehaviour::ReturnToPool(float delay) {
  RunDelayed(delay, false, [this] { ObjectPool::ReleaseObject(this); });
}

// ---- RecycleBin ----

void RecycleBin::DescribeFields(nw::FieldTable<RecycleBin>& t) {
  t.Field("TempObjects", &RecycleBin::TempObjects);
}

// Handles whose object is already gone read as null and are skipped.
void RecycleBin::OnStart() {
  for (auto& h : TempObjects)
    if (nw::GameObject* o = h.Get()) GetWorld().Destroy(o);
  TempObjects.clear();
  GetWorld().Destroy(&Object());
}

// ---- ObjectPool ----

void ObjectPool::DescribeFields(nw::FieldTable<ObjectPool>& t) {
  t.Field("MaxSize", &ObjectPool::MaxSize).Field("PoolSettings", &ObjectPool::PoolSettings);
}

ObjectPool* ObjectPool::Instance(nw::World& world) {
  return SingletonComponent<ObjectPool>::Instance(world);
}

nw::GameObject* ObjectPool::InstantiateObject(nw::GameObject& templateObject, bool addToDynamicPool) {
  if (ObjectPool* pool = Instance(templateObject.GetWorld()))
    return pool->GetPooledObject(templateObject, addToDynamicPool);
  nw::GameObject* copy = templateObject.GetWorld().Instantiate(templateObject);
  if (copy) copy->SetActive(true);
  return copy;
}

// OnReleaseToPool runs before the object is deactivated or moved; ResetToDefault is not called on
// this path. False can also mean that the pool had no room and destroyed the object, so the caller
// must not use it afterwards in either case.
bool ObjectPool::ReleaseObject(IPoolableBehaviour* poolable) {
  if (!poolable) return false;
  poolable->OnReleaseToPool();
  nw::GameObject* object = poolable->GetSceneObject();
  if (!object) return false;
  if (ObjectPool* pool = Instance(object->GetWorld())) return pool->ReturnToPool(object);
  object->GetWorld().Destroy(object);
  return false;
}

void ObjectPool::OnCreate() {
  // An extra pool must stop here, or Init would make copies under an object that is about to go.
  if (SingletonComponent<ObjectPool>::DestroyExtraObjects(*this)) return;
  Init();
}

// A live Template handle wins over TemplatePath; an empty or dead one falls through to the path.
nw::GameObject* ObjectPool::templateOf(const PoolObjectSetting& setting) {
  if (nw::GameObject* t = setting.Template.Get()) return t;
  if (setting.TemplatePath.IsEmpty()) return nullptr;
  return GetEngine().Loader().Prototype(setting.TemplatePath.path);
}

nw::GameObject* ObjectPool::inactiveCopy(const nw::GameObject& templateObject, nw::GameObject* parent) {
  // Deactivated while still detached, so the copy joins the world without any lifecycle call.
  nw::World& world = GetWorld();
  nw::GameObject* copy = world.CloneDetached(templateObject);
  if (!copy) return nullptr;
  copy->SetName(templateObject.Name());
  copy->SetActive(false);
  world.Adopt(copy);
  if (parent) copy->SetParent(parent);
  return copy;
}

bool ObjectPool::registerSetting(PoolObjectSetting setting) {
  nw::GameObject* templ = templateOf(setting);
  if (!templ) {
    nw::Log::Error("Pool setting without a template: {0}", setting.ToString());
    return false;
  }
  const std::string name = templ->Name();
  // The first setting for a name wins. Init skips a later one altogether, so its InitSize adds no
  // copies.
  if (_poolSettings.contains(name)) {
    nw::Log::Error("Pool setting for [{0}] already registered; ignored", name);
    return false;
  }
  // Stores the resolved object, so a setting given only by path also carries its template from
  // here on.
  setting.Template = templ;
  _poolSettings.emplace(name, std::move(setting));
  return true;
}

bool ObjectPool::Init() {
  for (const auto& setting : PoolSettings) {
    nw::Log::Info("{0}", setting.ToString());
    if (!registerSetting(setting)) continue;
    nw::GameObject* templ = templateOf(setting);
    auto& list = _pooledObjects[templ->Name()];
    // An InitSize of 3 fills an empty list with three copies. MaxSize plays no part here, because
    // both limits are checked only in ReturnToPool.
    while (static_cast<int32_t>(list.size()) < setting.InitSize) {
      nw::GameObject* copy = inactiveCopy(*templ, &Object());
      if (!copy) break;
      list.emplace_back(copy);
      ++_currentSize;
    }
  }
  return true;
}

PoolObjectSetting* ObjectPool::addSetting(nw::GameObject& templateObject) {
  nw::GameObject* holder = _dynamicPool.Get();
  if (!holder) {
    holder = GetWorld().CreateObject("DynamicPool", &Object());
    holder->SetLocalPosition({0, 0, 0});
    _dynamicPool = holder;
  }
  PoolObjectSetting setting;
  // The setting gets its own inactive copy, so it does not depend on the caller's object staying
  // alive. The copy bears the same name, which is why the lookup by name at the end succeeds.
  setting.Template = inactiveCopy(templateObject, holder);
  setting.InitSize = 0;
  // Zero lifts the per-template limit; the pool-wide one still applies.
  setting.MaxSize = 0;
  const std::string name = templateObject.Name();
  if (!registerSetting(std::move(setting))) return nullptr;
  return &_poolSettings.at(name);
}

nw::GameObject* ObjectPool::GetPooledObject(nw::GameObject& templateObject, bool addToPool) {
  const std::string name = templateObject.Name();
  nw::World& world = GetWorld();
  if (!_poolSettings.contains(name)) {
    if (!addToPool || !addSetting(templateObject)) {
      // Named apart from its template, so the pool never takes it back even if the name is pooled later.
      nw::GameObject* copy = world.Instantiate(templateObject);
      if (!copy) return nullptr;
      copy->SetName(name + "(Clone)");
      copy->SetActive(true);
      return copy;
    }
  }
  auto& list = _pooledObjects[name];
  nw::GameObject* found = nullptr;
  // Takes from the back, so the object returned last is reused first. Entries whose object was
  // destroyed meanwhile are dropped, and they too must lower _currentSize because they were
  // counted when added.
  while (!list.empty() && !found) {
    nw::Handle<nw::GameObject> h = list.back();
    list.pop_back();
    --_currentSize;
    found = h.Get();
    if (!found) nw::Log::Error("Null Object in Pool: {0}", name);
  }
  if (found) {
    found->SetActive(true);
    found->SetParent(nullptr);
    return found;
  }
  nw::GameObject* copy = world.Instantiate(templateObject);
  if (!copy) return nullptr;
  // ReturnToPool finds the setting by this name; under another one the copy would be destroyed
  // instead of kept.
  copy->SetName(name);
  copy->SetActive(true);
  return copy;
}

bool ObjectPool::ReturnToPool(nw::GameObject* object) {
  if (!object || object->IsDestroyed()) return false;
  object->SetActive(false);
  auto it = _poolSettings.find(object->Name());
  if (it != _poolSettings.end() && _currentSize < MaxSize) {
    auto& list = _pooledObjects[object->Name()];
    const int32_t limit = it->second.MaxSize;
    // With a limit of 10, a list of 9 accepts the object and a list of 10 sends it on to be
    // destroyed.
    if (limit <= 0 || static_cast<int32_t>(list.size()) < limit) {
      object->SetParent(&Object());
      list.emplace_back(object);
      ++_currentSize;
      return true;
    }
  }
  GetWorld().Destroy(object);
  return false;
}

// Uses find so that asking about an unknown name adds no empty list. Entries whose object has died
// still count until GetPooledObject pops them.
size_t ObjectPool::PooledCount(const std::string& templateName) const {
  auto it = _pooledObjects.find(templateName);
  return it == _pooledObjects.end() ? 0 : it->second.size();
}

}  // namespace nightwick
