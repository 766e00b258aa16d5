/*
 * Turns the editor's template lists into live objects. OnCreate copies the groups into a map by
 * kind, which CreateActor and PrepareTemplates then read, while mob groups are used straight from
 * their field. Both creation calls choose a template and pass it to instantiate, which activates
 * the copy.
 */
#include "actors/ActorFactory.h"

#include "actors/Actor.h"
#include "framework/Singleton.h"
#include "nw/anim/Animation.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"

namespace nightwick {

void ActorFactory::DescribeFields(nw::FieldTable<ActorFactory>& t) {
  t.Field("_ActorTypeGroups", &ActorFactory::_ActorTypeGroups)
      .Field("_MobGroupDefines", &ActorFactory::_MobGroupDefines);
}

ActorFactory* ActorFactory::Instance(nw::World& world) {
  return SingletonComponent<ActorFactory>::Instance(world);
}

void ActorFactory::OnCreate() {
  // A surplus factory leaves here, before it builds a map of its own.
  if (SingletonComponent<ActorFactory>::DestroyExtraObjects(*this)) return;
  initActorGroups();
}

void ActorFactory::initActorGroups() {
  if (_ActorTypeGroups.empty()) {
    nw::Log::Warning("!! No Actor Type Defined !!");
    return;
  }
  for (const auto& group : _ActorTypeGroups) {
    // Lists of one kind are not merged: with PICKUP groups {A, B} and then {C}, only A and B can
    // be created.
    if (_ActorTypes.contains(group.Type)) {
      nw::Log::Warning("!! Actor Type [{0}] already exists !!", ActorTypeName(group.Type));
      continue;
    }
    _ActorTypes[group.Type] = group.Actors;
  }
}

void ActorFactory::PrepareTemplates() {
  nw::Engine& engine = GetEngine();
  nw::Animation* animation = nw::Animation::Of(engine);
  // One vector serves all templates, so prepare has to clear it before each collection.
  std::vector<nw::Animator*> animators;
  auto prepare = [&](const nw::TemplateRef& ref) {
    // The prototype is requested before the animation check, so it is still built when there is no
    // animation module and only the controller parsing is skipped.
    nw::GameObject* proto = ref.IsEmpty() ? nullptr : engine.Loader().Prototype(ref.path);
    if (!proto || !animation) return;
    // A copy's animator finds its controller parsed already (the module keeps every one it parsed).
    animators.clear();
    proto->GetComponentsInChildren(animators, true);
    for (const nw::Animator* a : animators)
      if (!a->_Controller.IsEmpty()) animation->LoadController(engine.GetContent(), a->_Controller.path);
  };
  for (const auto& [type, templates] : _ActorTypes)
    for (const nw::TemplateRef& ref : templates) prepare(ref);
  for (const nw::TemplateRef& ref : _MobGroupDefines) prepare(ref);
}

nw::GameObject* ActorFactory::instantiate(const nw::TemplateRef& ref) {
  nw::GameObject* copy = GetEngine().Instantiate(ref);  // logs a missing or broken template
  if (copy) copy->SetActive(true);
  return copy;
}

Actor* ActorFactory::CreateActor(ActorType actorType) {
  // Uses find because operator[] would add an empty entry for an unknown kind and so hide the
  // warning on the next request.
  auto it = _ActorTypes.find(actorType);
  if (it == _ActorTypes.end()) {
    nw::Log::Warning("!! Actor Type [{0}] not exists !!", ActorTypeName(actorType));
    return nullptr;
  }
  const auto& templates = it->second;
  if (templates.empty()) return nullptr;
  // The index is used without a further check, so this relies on Range excluding its upper bound:
  // three templates must give 0, 1 or 2.
  const int idx = GetEngine().Rng().Range(0, static_cast<int>(templates.size()));
  nw::GameObject* copy = instantiate(templates[static_cast<size_t>(idx)]);
  if (!copy) return nullptr;
  Actor* actor = copy->GetComponent<Actor>();
  if (!actor) {
    // A template without an actor would leave an unowned object in the scene.
    nw::Log::Warning("!! Actor Type [{0}] template [{1}] has no actor !!", ActorTypeName(actorType),
                     templates[static_cast<size_t>(idx)].path);
    // The actor pointer is null on this path, so the return below reports the failure to the
    // caller.
    GetWorld().Destroy(copy);
  }
  return actor;
}

nw::GameObject* ActorFactory::CreateMobGroup(int idx) {
  const int count = static_cast<int>(_MobGroupDefines.size());
  if (count == 0) return nullptr;
  // With three groups, 0 to 2 are taken as given, while -1 or 3 is replaced by a random index.
  if (idx < 0 || idx >= count) idx = GetEngine().Rng().Range(0, count);
  return instantiate(_MobGroupDefines[static_cast<size_t>(idx)]);
}

}  // namespace nightwick
