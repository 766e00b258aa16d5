/*
 * Picks a point and an actor kind at random, has the factory create the actor and stands it on the
 * point. A spawn runs from randomSpawn() through randomSpawn(previousPosition) to spawn and then
 * onSpawned, and subclasses can override the virtual steps. Points and event names are both filled
 * in on first need and then kept. `_currentSpawnIndex` carries the last point into the next draw
 * so that it is not repeated.
 */
#include "stage/Spawner.h"

#include "actors/Actor.h"
#include "actors/ActorFactory.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/Random.h"
#include "nw/core/World.h"
#include "stage/PlatformBuilder.h"

namespace nightwick {

void Spawner::DescribeFields(nw::FieldTable<Spawner>& t) {
  t.Field("_spawnPositions", &Spawner::_spawnPositions)
      .Field("_SpawnGroup", &Spawner::_SpawnGroup)
      .Field("_StartUpPositionIndex", &Spawner::_StartUpPositionIndex)
      .Field("_SpawnTypes", &Spawner::_SpawnTypes)
      .Field("_SpawnOnStart", &Spawner::_SpawnOnStart)
      .Field("_RespawnDelay", &Spawner::_RespawnDelay)
      .Field("_Rate", &Spawner::_Rate)
      .Field("_SpecialTypes", &Spawner::_SpecialTypes)
      .Field("_SpecialRate", &Spawner::_SpecialRate)
      .Field("_MaxSpecialCount", &Spawner::_MaxSpecialCount);
}

void Spawner::OnEnable() {
  LumControlCenter::Instance().RegisterEventObserverEx(*this);
}

void Spawner::OnDisable() {
  LumControlCenter::Instance().UnregisterEventObserverEx(*this);
}

void Spawner::OnStart() {
  // The stage is starting: whatever the run will copy is read now, not at its first copy.
  if (ActorFactory* factory = ActorFactory::Instance(GetWorld())) factory->PrepareTemplates();
  // Called for its side effect of filling the list; a lookup that finds nothing is repeated at the
  // next call.
  SpawnPositions();
  onStart();
}

void Spawner::onStart() {
  if (_SpawnOnStart)
    ComponentExtension::RunDelayed(
        this, [this] { randomSpawn(); }, 0);
}

bool Spawner::OnEvent(ILumEvent&) {
  return true;
}

std::vector<std::string> Spawner::InterestedEvents() const {
  // The flag, not an empty list, marks the names as built, so a spawner without events does not
  // rebuild them on each call. Building waits until this call because addEventsToList is virtual
  // and would not reach the subclass from a base constructor.
  if (!_eventsBuilt) initEventList();
  return _interestedEvents;
}

void Spawner::initEventList() const {
  _interestedEvents.clear();
  _eventsBuilt = true;
  addEventsToList();
}

void Spawner::addEventsToList() const {}

void Spawner::addInterestedEvent(const std::string& name) const {
  _interestedEvents.push_back(name);
}

const std::vector<nw::Handle<nw::GameObject>>& Spawner::SpawnPositions() {
  if (_spawnPositions.empty()) findSpawnPositions();
  return _spawnPositions;
}

void Spawner::findSpawnPositions() {
  if (!_SpawnGroup.empty()) {
    // The level's points of the group in the rows the run shows (the level is the stage's one builder).
    if (const PlatformBuilder* level = GetWorld().FindFirst<PlatformBuilder>())
      _spawnPositions = level->SpawnPoints(_SpawnGroup);
  } else {
    const nw::GameObject& self = Object();
    for (size_t i = 0; i < self.ChildCount(); ++i)
      if (!self.Child(i).IsDestroyed()) _spawnPositions.emplace_back(&self.Child(i));
  }
  // Cuts only points that were looked up; a list set through the field is not empty, so it never
  // gets here.
  if (_spawnPositions.size() > MAX_SPAWN_POINTS) _spawnPositions.resize(MAX_SPAWN_POINTS);
}

bool Spawner::shouldSpawnSpecial() {
  // Tested first so that a used-up allowance costs no random draw.
  if (_specialCounter >= _MaxSpecialCount) return false;
  return GetEngine().Rng().Value() < _SpecialRate && !_SpecialTypes.empty();
}

void Spawner::randomSpawn() {
  randomSpawn(SpawnPositions().size() < 2 ? -1 : _currentSpawnIndex);
}

void Spawner::randomSpawn(int32_t previousPosition) {
  const auto count = static_cast<int32_t>(SpawnPositions().size());
  int32_t index = _StartUpPositionIndex;
  // Cleared before the checks below, so the start index is used up even by a call that spawns
  // nothing.
  _StartUpPositionIndex = -1;
  if (count == 0 || _SpawnTypes.empty()) {
    nw::Log::Warning("Spawner {0}: nothing to spawn ({1} points, {2} kinds)", Object().Path(), count,
                     _SpawnTypes.size());
    return;
  }
  nw::Random& rng = GetEngine().Rng();
  if (index < 0 || index >= count) {
    if (previousPosition >= 0 && previousPosition < count && count >= 2) {
      // Every point but the previous one, equally likely.
      const int32_t r = rng.Range(0, count - 1);
      // Drawing from one value fewer and stepping over the previous index keeps the chances equal.
      // With 4 points and previous 1, r is 0, 1 or 2 and gives index 0, 2 or 3.
      index = r >= previousPosition ? r + 1 : r;
    } else {
      index = rng.Range(0, count);
    }
  }
  const bool special = shouldSpawnSpecial();
  // The base shouldSpawnSpecial returns true only when `_SpecialTypes` has entries; an override
  // must keep to that, because the next line indexes the chosen list.
  const std::vector<ActorType>& kinds = special ? _SpecialTypes : _SpawnTypes;
  const ActorType kind = kinds[static_cast<size_t>(rng.Range(0, static_cast<int>(kinds.size())))];
  spawn(index, kind, special);
}

void Spawner::spawn(int32_t positionIndex, ActorType spawnType, bool special) {
  // Counted before the factory is asked: a failed creation still uses up the allowance.
  if (special) ++_specialCounter;
  _currentSpawnIndex = positionIndex;
  const auto& points = SpawnPositions();
  // The index may be out of range for an overriding caller, and the handle may be empty if the
  // point's object is gone; both end as null and spawn nothing.
  const nw::GameObject* point = positionIndex >= 0 && static_cast<size_t>(positionIndex) < points.size()
                                    ? points[static_cast<size_t>(positionIndex)].Get()
                                    : nullptr;
  if (!point) return;
  ActorFactory* factory = ActorFactory::Instance(GetWorld());
  Actor* actor = factory ? factory->CreateActor(spawnType) : nullptr;  // the factory logs a missing kind
  if (!actor) return;
  nw::GameObject& o = actor->Object();
  // The parent is set before the local position, since the point's local coordinates only mean the
  // same place under the same parent. Activation comes last, once the actor stands there.
  o.SetParent(point->Parent());
  o.SetLocalPosition(point->LocalPosition());
  o.SetActive(true);
  onSpawned(actor);
}

void Spawner::onSpawned(Actor*) {}

}  // namespace nightwick
