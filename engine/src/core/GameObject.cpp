/*
 * Implements the object tree, its transforms and the adding of components. Local values are the
 * stored truth; world values are a cache derived from the parent, marked dirty down the tree on a
 * change and rebuilt by RefreshWorld. Structural changes go through the World, which is told of
 * new components and relinks objects.
 */
#include "nw/core/GameObject.h"

#include <cmath>
#include <numbers>

#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/core/World.h"

namespace nw {

namespace {
// Turns in the XY plane: 90 degrees takes (1, 0, 0) to about (0, 1, 0). The early return keeps
// unturned vectors exact.
Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// An axis scaled to zero cannot be undone, so it gives 0 instead of infinity or NaN.
float SafeDiv(float a, float b) {
  return b == 0 ? 0 : a / b;
}
}  // namespace

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

Engine& GameObject::GetEngine() const {
  return world_->GetEngine();
}
ComponentRegistry& RegistryOf(World& world) {
  return world.Registry();
}

void GameObject::SetActive(bool active) {
  if (destroyed_) return;
  world_->SetObjectActive(*this, active);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (destroyed_ || parent == parent_) return;
  // A cycle would make the walks along parent_ in IsAncestorOf and Path endless.
  if (parent && (parent == this || IsAncestorOf(*parent))) {
    Log::Error("SetParent: '{0}' cannot become a child of its own descendant '{1}'", Path(), parent->Path());
    return;
  }
  // Read before relinking, as afterwards they would be derived through the new parent.
  const Vec3 pos = Position();
  const Vec3 scale = LossyScale();
  const float rot = Rotation();
  world_->Reparent(*this, parent);
  ++revision_;
  ++scaleRevision_;
  InvalidateWorld();
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scaled by 2 is stored as 3.
    localScale_ = {SafeDiv(scale.x, ps.x), SafeDiv(scale.y, ps.y), SafeDiv(scale.z, ps.z)};
    InvalidateWorld();
  }
}

// Descends one name per path part and takes the first live child that matches, without trying
// later siblings of the same name. "a/" finds the same object as "a"; an empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (!c->destroyed_ && c->name_ == name) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

bool GameObject::IsAncestorOf(const GameObject& other) const {
  for (const GameObject* o = &other; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::InvalidateBelow() {
  if (transformWatched_) {
    // Disarmed before the signal goes out, so further changes stay silent until the watch is set
    // again.
    transformWatched_ = false;
    world_->TransformWatched().Emit(*this);
  }
  for (auto& c : children_) c->InvalidateWorld();
}

void GameObject::RefreshWorld() const {
  // The same arithmetic as deriving each value through the parents every time, so positions come
  // out bit for bit as they always did.
  if (parent_) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    // Reads the parent's cached fields directly, so the parent must be up to date by this point.
    worldRotation_ = parent_->worldRotation_ + localRotation_;
    worldScale_ = parent_->worldScale_.Scaled(localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  // The sine and cosine are left for Turned to work out when next needed.
  worldTurnKnown_ = false;
  worldDirty_ = false;
  ++worldStamp_;
}

void GameObject::SetRotation(float degrees) {
  // For a world angle of 90 under a parent at 30, the local angle becomes 60.
  SetLocalRotation(parent_ ? degrees - parent_->Rotation() : degrees);
}

Vec3 GameObject::Turned(Vec3 v) const {
  if (!worldTurnKnown_) {
    const float r = worldRotation_ * std::numbers::pi_v<float> / 180.0f;
    worldCos_ = std::cos(r);
    worldSin_ = std::sin(r);
    worldTurnKnown_ = true;
  }
  return {v.x * worldCos_ - v.y * worldSin_, v.x * worldSin_ + v.y * worldCos_, v.z};
}

// Undoes the rotation first and the scale second, because the scale applies along the object's own
// axes.
Vec3 GameObject::LocalFromOffset(Vec3 v) const {
  const Vec3 s = worldScale_;
  const Vec3 r = RotateZ(v, -worldRotation_);
  return {SafeDiv(r.x, s.x), SafeDiv(r.y, s.y), SafeDiv(r.z, s.z)};
}

Component* GameObject::AddComponentOfType(const ComponentType& type) {
  if (destroyed_) return nullptr;
  if (!type.create) {
    Log::Error("AddComponent: component type '{0}' cannot be created (abstract or no default constructor)",
               type.name);
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  // Owner, type and slot are set, and the component is stored, before the world hears of it, so
  // OnComponentAdded meets a complete component.
  raw->object_ = this;
  raw->type_ = &type;
  world_->Slots().Acquire(*raw);
  components_.push_back(std::move(c));
  world_->OnComponentAdded(*raw);
  return raw;
}

}  // namespace nw
