#pragma once
// Records the hero's pose once per physics step, first in, first out, for a shadow to replay. Every shadow
// carries one: it switches recording on when it starts following and takes one record per physics step
// once its follow delay is over, so the queue holds that delay's worth of poses and the shadow trails the
// hero by it. The queue is a ring that grows only while the shadow records without taking (its delay);
// in steady play a step neither allocates nor frees.
#include <cstddef>
#include <optional>
#include <vector>

#include "actors/HeroState.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nightwick {

class HeroActor;

/// The queue of recorded hero poses; see the file comment.
class StateRecorder : public nw::Component {
 public:
  /// The hero recorded (nullptr when unset or gone).
  HeroActor* TargetHero() const;
  /// Sets the hero to record.
  void SetTargetHero(HeroActor* hero);
  /// Switches recording on or off.
  void StartRecord(bool v) { _startRecording = v; }
  /// Whether recording is on.
  bool IsRecording() const { return _startRecording; }
  /// Takes the oldest record out; nothing when the queue is empty.
  std::optional<HeroStateRecord> PopRecord();
  /// Records waiting in the queue.
  size_t RecordCount() const { return _count; }
  /// Records the queue holds before it has to grow.
  size_t Capacity() const { return _ring.size(); }
  /// Makes room for `records` without growing later (a shadow knows its delay in advance).
  void Reserve(size_t records);

  /// Serialized fields: "_hero".
  static void DescribeFields(nw::FieldTable<StateRecorder>& t);

  nw::Handle<HeroActor> _hero;  ///< may be set on the template; else found on the own object

  /// One snapshot while recording is on and a hero is set (every physics step).
  void OnFixedUpdate() override;

 protected:
  /// Without a hero set, takes the one on the own object (a shadow has none and sets it later).
  void OnStart() override;

 private:
  void push(const HeroStateRecord& record);
  void grow(size_t capacity);

  bool _startRecording = false;
  std::vector<HeroStateRecord> _ring;  // capacity is its size; records from _head, _count of them
  size_t _head = 0;
  size_t _count = 0;
};

}  // namespace nightwick
