#include "nw/core/World.h"

#include <algorithm>

#include "nw/core/Engine.h"
#include "nw/core/Log.h"

namespace nw {

World::World(Engine& engine, ComponentRegistry& registry) : engine_(engine), registry_(registry) {}

World::~World() {
  // Tear down without callbacks into half-destroyed state: everything still standing gets its
  // OnDisable/OnDestroy, then memory goes. An OnDestroy may spawn new roots; they are torn down too
  // (a few rounds, so a spawn-on-destroy chain cannot keep the world alive).
  for (int round = 0; round < 8; ++round) {
    const std::vector<GameObject*> roots = Roots();
    if (roots.empty()) break;
    for (GameObject* r : roots) Destroy(r);
  }
  detached_.clear();
  CollectGarbage();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  if (parent && parent->destroyed_) parent = nullptr;
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = obj.get();
  slots_.Acquire(*raw);
  ++objectCount_;
  raw->parent_ = parent;
  raw->live_ = parent ? parent->live_ : true;
  raw->activeInHierarchy_ = raw->live_ && (parent ? parent->activeInHierarchy_ : true);
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    roots_.push_back(std::move(obj));
  return raw;
}

GameObject* World::CreateDetached(std::string name) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = obj.get();
  slots_.Acquire(*raw);
  ++objectCount_;
  detached_.push_back(std::move(obj));
  return raw;
}

// ---- Lifecycle ----

void World::OnComponentAdded(Component& c) {
  GameObject& o = *c.object_;
  UpdateActiveAndEnabled(c);
  if (!o.live_) return;
  List(c);
  if (o.activeInHierarchy_) EnterComponent(c);
}

void World::EnterComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
    if (c.destroyed_ || !c.object_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    UpdateHookReady(c);
    c.OnEnable();
    if (!c.started_ && !c.destroyed_) pendingStart_.push_back(Handle<Component>(&c));
  }
}

void World::LeaveComponent(Component& c) {
  // Routines end here even when OnEnable never ran: one started in OnCreate must not come back on a
  // later enable.
  ++c.epoch_;
  if (!c.live_) return;
  c.live_ = false;
  UpdateHookReady(c);
  c.OnDisable();
}

void World::Activate(GameObject& o) {
  if (o.destroyed_ || o.activeInHierarchy_) return;
  o.activeInHierarchy_ = true;
  UpdateActiveAndEnabled(o);
  // Parent first, then children; components in the order they were added. Snapshots keep the walk
  // safe when callbacks add or destroy things (a destroyed component leaves components_ at once, so
  // walking it by index would skip the one after). Components added meanwhile entered on their own.
  std::vector<Component*> comps;
  comps.reserve(o.components_.size());
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!o.activeInHierarchy_ || o.destroyed_) return;
    EnterComponent(*c);
  }
  std::vector<GameObject*> kids;
  kids.reserve(o.children_.size());
  for (auto& ch : o.children_) kids.push_back(ch.get());
  for (GameObject* ch : kids) {
    if (!o.activeInHierarchy_ || o.destroyed_) return;
    if (!ch->destroyed_ && ch->activeSelf_ && ch->parent_ == &o) Activate(*ch);
  }
}

void World::Deactivate(GameObject& o) {
  if (!o.activeInHierarchy_) return;
  o.activeInHierarchy_ = false;
  UpdateActiveAndEnabled(o);
  // Children first, like leaving a tree. A callback that re-activates the object takes over: its
  // Activate already brought back what this walk had turned off, so the walk stops.
  std::vector<GameObject*> kids;
  for (auto& ch : o.children_) kids.push_back(ch.get());
  for (GameObject* ch : kids) {
    if (o.activeInHierarchy_) return;
    if (ch->parent_ == &o) Deactivate(*ch);
  }
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (o.activeInHierarchy_) return;
    LeaveComponent(*c);
  }
}

void World::SetObjectActive(GameObject& o, bool active) {
  if (o.activeSelf_ == active) return;
  o.activeSelf_ = active;
  const bool parentActive = o.live_ && (o.parent_ ? o.parent_->activeInHierarchy_ : true);
  if (!parentActive) return;
  if (active)
    Activate(o);
  else
    Deactivate(o);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  UpdateActiveAndEnabled(c);
  if (!c.object_->activeInHierarchy_) return;
  if (enabled)
    EnterComponent(c);
  else
    LeaveComponent(c);
}

// ---- Destruction ----

void World::DestroyTree(GameObject& o) {
  o.destroyed_ = true;
  UpdateActiveAndEnabled(o);
  std::vector<GameObject*> kids;
  for (auto& ch : o.children_) kids.push_back(ch.get());
  // A child moved out by an earlier callback has left the tree and is not destroyed with it.
  for (GameObject* ch : kids)
    if (!ch->destroyed_ && ch->parent_ == &o) DestroyTree(*ch);
  o.activeInHierarchy_ = false;
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps)
    if (!c->destroyed_) RetireComponent(*c);
  slots_.Release(o);
  --objectCount_;
}

void World::RetireComponent(Component& c) {
  LeaveComponent(c);
  c.destroyed_ = true;
  UpdateActiveAndEnabled(c);
  if (c.created_) c.OnDestroy();
  Unlist(c);
  slots_.Release(c);  // handles read empty from here on
}

std::unique_ptr<GameObject> World::Detach(GameObject& o) {
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == &o) {
        auto p = std::move(*it);
        list.erase(it);
        return p;
      }
    return nullptr;
  };
  std::unique_ptr<GameObject> p = o.parent_ ? take(o.parent_->children_) : take(roots_);
  if (!p) p = take(detached_);
  o.parent_ = nullptr;
  o.InvalidateWorld();
  return p;
}

void World::Destroy(GameObject* o) {
  if (!o || o->destroyed_) return;
  DestroyTree(*o);
  if (auto owned = Detach(*o)) graveyard_.push_back(std::move(owned));
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  GameObject& o = *c->object_;
  RetireComponent(*c);
  for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
    if (it->get() == c) {
      componentGraveyard_.push_back(std::move(*it));
      o.components_.erase(it);
      break;
    }
}

void World::DestroyAtEndOfFrame(GameObject* o) {
  if (o && !o->destroyed_) endOfFrameDestroy_.push_back(Handle<GameObject>(o));
}

void World::DestroyAfter(GameObject* o, float delay) {
  if (!o || o->destroyed_) return;
  if (delay <= 0) {
    DestroyAtEndOfFrame(o);
    return;
  }
  delayedDestroy_.push_back({Handle<GameObject>(o), engine_.GetTime().GameTime() + delay});
}

void World::MarkPersistent(GameObject* o) {
  if (!o || o->destroyed_ || !o->live_) return;
  if (o->parent_) o->SetParent(nullptr, true);
  o->persistent_ = true;
}

void World::DestroySceneObjects() {
  // An OnDestroy may spawn new roots (debris, effects); they belong to the scene going away, not to
  // the next one. A few rounds, so a spawn-on-destroy chain cannot stall the load.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (GameObject* r : Roots())
      if (!r->persistent_) {
        Destroy(r);
        any = true;
      }
    if (!any) break;
  }
}

void World::Reparent(GameObject& o, GameObject* parent) {
  // A destroyed parent is freed at the end of the frame, and would take a live child with it.
  if (parent && parent->destroyed_) {
    Log::Error("SetParent: '{0}' cannot join '{1}', which is destroyed", o.Path(), parent->Path());
    return;
  }
  if (parent && parent->live_ != o.live_) {
    Log::Error("SetParent: '{0}' and '{1}' are not both in the running world", o.Path(), parent->Path());
    return;
  }
  const bool wasActive = o.activeInHierarchy_;
  auto owned = Detach(o);
  if (!owned) return;
  o.parent_ = parent;
  o.InvalidateWorld();
  if (parent) {
    parent->children_.push_back(std::move(owned));
    o.persistent_ = false;  // only roots survive loads on their own; a child goes with its root
  } else if (o.live_) {
    roots_.push_back(std::move(owned));
  } else {
    detached_.push_back(std::move(owned));
  }
  const bool nowActive = o.live_ && o.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
  if (wasActive && !nowActive) Deactivate(o);
  if (!wasActive && nowActive) Activate(o);
}

// ---- Copies ----

GameObject* World::CopyTree(const GameObject& src, GameObject* parent, CopyContext& ctx,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* dst = parent ? CreateObject(src.name_, parent) : CreateDetached(src.name_);
  dst->tag_ = src.tag_;
  dst->activeSelf_ = src.activeSelf_;
  dst->activeInHierarchy_ = false;
  dst->localPosition_ = src.localPosition_;
  dst->localRotation_ = src.localRotation_;
  dst->localScale_ = src.localScale_;
  ctx.remap[&src] = dst;
  for (auto& c : src.components_) {
    if (c->destroyed_) continue;
    if (!c->type_->create) {
      Log::Warning("Instantiate: skipped component '{0}' of '{1}' (cannot be created)", c->type_->name,
                   src.Path());
      continue;
    }
    std::unique_ptr<Component> copy = c->type_->create();
    Component* raw = copy.get();
    raw->object_ = dst;
    raw->type_ = c->type_;
    raw->enabled_ = c->enabled_;
    slots_.Acquire(*raw);
    dst->components_.push_back(std::move(copy));
    ctx.remap[c.get()] = raw;
    pairs.emplace_back(c.get(), raw);
  }
  for (auto& ch : src.children_)
    if (!ch->destroyed_) CopyTree(*ch, dst, ctx, pairs);
  return dst;
}

GameObject* World::Copy(const GameObject& source) {
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* root = CopyTree(source, nullptr, ctx, pairs);
  // Fields are copied once every object and component of the copy exists, so references into the
  // tree can be remapped.
  for (auto& [from, to] : pairs)
    for (const FieldInfo& f : from->type_->fields) f.copy(*from, *to, ctx);
  return root;
}

GameObject* World::CloneDetached(const GameObject& source) {
  return Copy(source);
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent) {
  if (source.destroyed_) return nullptr;
  GameObject* root = Copy(source);
  if (parent && !parent->destroyed_ && parent->live_) {
    auto owned = Detach(*root);
    root->parent_ = parent;
    root->InvalidateWorld();
    parent->children_.push_back(std::move(owned));
    MakeLive(*root);
    if (root->activeSelf_ && parent->activeInHierarchy_) Activate(*root);
    return root;
  }
  Adopt(root);
  return root;
}

void World::MakeLive(GameObject& o) {
  o.live_ = true;
  o.activeInHierarchy_ = false;
  UpdateActiveAndEnabled(o);
  for (auto& c : o.components_) List(*c);
  for (auto& ch : o.children_) MakeLive(*ch);
}

void World::Adopt(GameObject* root) {
  if (!root || root->destroyed_ || root->live_ || root->parent_) return;
  auto owned = Detach(*root);
  if (!owned) return;
  roots_.push_back(std::move(owned));
  MakeLive(*root);
  if (root->activeSelf_) Activate(*root);
}

// ---- Queries ----

GameObject* World::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (!r->destroyed_ && r->name_ == name) return r.get();
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_)
    if (!r->destroyed_) out.push_back(r.get());
  return out;
}

// ---- Frame phases ----

void World::StartPending() {
  while (!pendingStart_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& h : batch) {
      Component* c = h.Get();
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      UpdateHookReady(*c);
      c->OnStart();
    }
  }
}

void World::List(Component& c) {
  c.worldIndex_ = components_.size();
  components_.push_back(&c);
  const uint8_t hooks = c.type_ ? c.type_->frameHooks : kAllFrameHooks;
  for (int h = 0; h < 3; ++h)
    if (hooks & (1 << h)) {
      c.hookIndex_[h] = hookLists_[h].size();
      hookLists_[h].push_back({&c, c.live_ && c.started_});
    }
}

void World::Unlist(Component& c) {
  if (c.worldIndex_ < components_.size() && components_[c.worldIndex_] == &c) {
    components_[c.worldIndex_] = nullptr;
    compactNeeded_ = true;
  }
  for (int h = 0; h < 3; ++h) {
    auto& list = hookLists_[h];
    if (c.hookIndex_[h] < list.size() && list[c.hookIndex_[h]].component == &c) list[c.hookIndex_[h]] = {};
  }
}

void World::UpdateActiveAndEnabled(Component& c) {
  c.activeAndEnabled_ = !c.destroyed_ && c.enabled_ && c.object_->ActiveInHierarchy();
}

void World::UpdateActiveAndEnabled(GameObject& o) {
  for (auto& c : o.components_) UpdateActiveAndEnabled(*c);
}

void World::UpdateHookReady(Component& c) {
  for (int h = 0; h < 3; ++h) {
    auto& list = hookLists_[h];
    if (c.hookIndex_[h] < list.size() && list[c.hookIndex_[h]].component == &c)
      list[c.hookIndex_[h]].ready = c.live_ && c.started_;
  }
}

template <int Hook>
void World::Walk() {
  ++walking_;
  // Components added during the walk are appended and not visited this time; removed ones are
  // nulled in place, so nothing destroyed is visited afterwards.
  // A call that adds components may move the list; the walk then goes on at the same place in the moved
  // one, up to the entries there were when it began (the list is not compacted during a walk).
  const std::vector<HookEntry>& list = hookLists_[Hook];
  const HookEntry* base = list.data();
  const size_t n = list.size();
  const HookEntry* end = base + n;
  for (const HookEntry* at = base; at != end; ++at) {
    if (!at->ready) continue;
    const size_t i = static_cast<size_t>(at - base);
    if constexpr (Hook == 0)
      at->component->OnFixedUpdate();
    else if constexpr (Hook == 1)
      at->component->OnUpdate();
    else
      at->component->OnLateUpdate();
    if (const HookEntry* moved = list.data(); moved != base) {
      base = moved;
      end = moved + n;
      at = moved + i;
    }
  }
  --walking_;
}

void World::RunFixedUpdate() {
  Walk<0>();
}
void World::RunUpdate() {
  Walk<1>();
}
void World::RunLateUpdate() {
  Walk<2>();
}

void World::DestroyQueued() {
  if (!endOfFrameDestroy_.empty()) {
    std::vector<Handle<GameObject>> now;
    now.swap(endOfFrameDestroy_);
    for (auto& h : now) Destroy(h.Get());
  }
  const double t = engine_.GetTime().GameTime();
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (!delayedDestroy_[i].object) {
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else if (delayedDestroy_[i].due <= t + 1e-9) {
      GameObject* o = delayedDestroy_[i].object.Get();
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
      Destroy(o);
    } else {
      ++i;
    }
  }
}

void World::Collect() {
  if (compactNeeded_) {
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
      if (!components_[r]) continue;
      components_[r]->worldIndex_ = w;
      components_[w++] = components_[r];
    }
    components_.resize(w);
    for (int h = 0; h < 3; ++h) {
      auto& list = hookLists_[h];
      size_t k = 0;
      for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r].component) continue;
        list[r].component->hookIndex_[h] = k;
        list[k++] = list[r];
      }
      list.resize(k);
    }
    compactNeeded_ = false;
  }
  // Freeing may run destructors that destroy more; loop until quiet.
  while (!graveyard_.empty() || !componentGraveyard_.empty()) {
    auto objs = std::move(graveyard_);
    auto comps = std::move(componentGraveyard_);
    graveyard_.clear();
    componentGraveyard_.clear();
  }
}

}  // namespace nw
