/*
 * Stores a new quality level, switches two serialized lists of scene objects to match and only
 * then fires the change event, so a listener finds the level and the objects already updated.
 */
#include "data/QualityManager.h"

#include "framework/LumControlCenter.h"
#include "framework/Singleton.h"
#include "nw/core/GameObject.h"

namespace nightwick {

void QualityManager::DescribeFields(nw::FieldTable<QualityManager>& t) {
  t.Field("_ObjectsToDiableInLowQuality", &QualityManager::_ObjectsToDiableInLowQuality)
      .Field("_ObjectsToDiableInHighQuality", &QualityManager::_ObjectsToDiableInHighQuality);
}

QualityManager* QualityManager::Instance(nw::World& world) {
  return SingletonComponent<QualityManager>::Instance(world);
}

void QualityManager::OnCreate() {
  SingletonComponent<QualityManager>::DestroyExtraObjects(*this);
}

void QualityManager::SetCurrentQualityLevel(QualityLevel level) {
  if (level == _currentQualityLevel) return;
  _currentQualityLevel = level;
  // Each list is off at its own level and on at the others: going from LOW to HIGH turns the first
  // list back on and the second off.
  for (const auto& o : _ObjectsToDiableInLowQuality)
    if (o) o->SetActive(level != QualityLevel::LOW);
  for (const auto& o : _ObjectsToDiableInHighQuality)
    if (o) o->SetActive(level != QualityLevel::HIGH);
  LumControlCenter::Instance().FireEvent(QualityEvents::QUALITY_CHANGE, level);
}

}  // namespace nightwick
