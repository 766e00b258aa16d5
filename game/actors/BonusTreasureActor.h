#pragma once
// The bonus treasure: a rich chest that, once opened, bursts into gold. When its "DeadDone" look is
// reached it uses up the run's retry by rewarded video, plays a row of small gold effects and throws
// out 10 to 14 bonus gold pieces (by default) one after another from above its spawn point, then goes.
#include <cstdint>
#include <string>

#include "actors/BasePickupActor.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
}

namespace nightwick {

/// The bonus treasure; see the file comment.
class BonusTreasureActor : public BasePickupActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.BonusTreasure.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.BonusTreasure.Dead";  ///< entered "DEAD"
  /// How far, world units, and how long, seconds, the opened chest lifts.
  static constexpr float DEAD_RISE = 0.1f;
  static constexpr float DEAD_RISE_DURATION = 0.1f;
  /// Extra gold pieces on top of `_BonusCount`: a uniform draw from 0 to this, excluded.
  static constexpr int32_t EXTRA_BONUS_RANGE = 5;
  /// Seconds after the burst starts before the first gold piece.
  static constexpr float GOLD_START = 1.0f;
  /// Seconds after the last gold piece's slot before the chest goes.
  static constexpr float LINGER = 2.0f;
  /// The effects: how far they rise, world units, over how many seconds; their spread at the start.
  static constexpr float EFFECT_RISE = 1.0f;
  static constexpr float EFFECT_DURATION = 1.0f;
  static constexpr float EFFECT_SPREAD_X = 0.1f;
  static constexpr float EFFECT_SPREAD_Y = 0.1f;
  /// The gold appears this far above the spawn point, plus up to GOLD_HEIGHT_RANGE more.
  static constexpr float GOLD_HEIGHT = 1.5f;
  static constexpr float GOLD_HEIGHT_RANGE = 1.0f;
  /// Most gold pieces and effects one chest makes, whatever its template says.
  static constexpr int32_t MAX_UNITS = 100;

  /// "Event.BonusTreasure.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.BonusTreasure.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// Base born, then the treasure's born sound.
  void OnEnterBornState() override;
  /// Base dead; one the hero opened that has an animator also lifts a little.
  void OnEnterDeadState() override;
  /// The gold pieces the burst makes (0 until it starts).
  int32_t EffectiveBonusCount() const { return _effectiveBonusCount; }

  /// Serialized fields (after the base pickup's): "_SpawnPosition", "_BonusGoldBornEffect",
  /// "_EffectUnitCount", "_BonusCount", "_spawnInterval".
  static void DescribeFields(nw::FieldTable<BonusTreasureActor>& t);

  nw::Handle<nw::GameObject> _SpawnPosition;  ///< where the gold bursts out (required)
  nw::TemplateRef _BonusGoldBornEffect;       ///< a small gold effect
  int32_t _EffectUnitCount = 10;              ///< effects played
  int32_t _BonusCount = 10;                   ///< gold pieces before the random extra
  float _spawnInterval = 0.1f;                ///< seconds between effects and between gold pieces

 protected:
  /// Replaces the base's destroy with the burst (see the file comment).
  void onEnterAnimationDeadDoneState() override;
  /// One effect: the coin sound and a rising gold effect beside the spawn point.
  void playSpawnEffect();
  /// One bonus gold piece above the spawn point with a small random push sideways.
  void spawnBonusGold();

  int32_t _effectiveBonusCount = 0;
};

}  // namespace nightwick
