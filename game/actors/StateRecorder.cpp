#include "actors/StateRecorder.h"

#include <algorithm>

#include "actors/HeroActor.h"
#include "nw/core/GameObject.h"
#include "nw/core/Time.h"

namespace nightwick {

namespace {
/// The first ring of a recorder that was given no size: a second and a bit at the default step.
constexpr size_t kFirstCapacity = 64;
}  // namespace

void StateRecorder::DescribeFields(nw::FieldTable<StateRecorder>& t) {
  t.Field("_hero", &StateRecorder::_hero);
}

HeroActor* StateRecorder::TargetHero() const {
  return _hero.Get();
}

void StateRecorder::SetTargetHero(HeroActor* hero) {
  _hero = nw::Handle<HeroActor>(hero);
}

void StateRecorder::OnStart() {
  if (!_hero) _hero = nw::Handle<HeroActor>(Object().GetComponent<HeroActor>());
}

void StateRecorder::OnFixedUpdate() {
  if (!_startRecording) return;
  const HeroActor* hero = _hero.Get();
  if (!hero) return;
  push(HeroStateRecord{static_cast<float>(GetTime().GameTime()), hero->CurrentState()});
}

std::optional<HeroStateRecord> StateRecorder::PopRecord() {
  if (_count == 0) return std::nullopt;
  const HeroStateRecord record = _ring[_head];
  _head = (_head + 1) % _ring.size();
  --_count;
  return record;
}

void StateRecorder::Reserve(size_t records) {
  if (records > _ring.size()) grow(records);
}

void StateRecorder::push(const HeroStateRecord& record) {
  if (_count == _ring.size()) grow(std::max(kFirstCapacity, _ring.size() * 2));
  _ring[(_head + _count) % _ring.size()] = record;
  ++_count;
}

void StateRecorder::grow(size_t capacity) {
  // Oldest first at the start of the new ring.
  std::vector<HeroStateRecord> ring(capacity);
  for (size_t i = 0; i < _count; ++i) ring[i] = _ring[(_head + i) % _ring.size()];
  _ring.swap(ring);
  _head = 0;
}

}  // namespace nightwick
