/*
 * Plays tweens held in recycled slots and addressed through Tween handles. A factory takes a slot
 * with Create and fills it in, and the chained setters adjust it before it starts. After each
 * update Tick advances the tweens that no sequence owns; Goto sends each to GotoLeaf, which
 * captures start values and applies the current one, or to GotoSequence, which places its members
 * through SequencePosition. Callbacks may kill or create tweens at almost any point, so ending one
 * merely flags it in Retire, and the outermost Tick frees the slots afterwards.
 */
#include "nw/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/render/Tintable.h"
#include "tween/TweenData.h"

namespace nw {

namespace {

constexpr float kPi = 3.14159265358979f;

// Only called once TargetAlive has checked the handle.
Tintable& TintOf(const TweenData& d) {
  return *d.tinted;
}

// A root's world position is its local one, bit for bit; reading and writing that directly leaves its
// world transform to be derived only when something asks for it (the camera moves every frame).
Vec3 PositionIn(const GameObject& o, TweenSpace space) {
  return space == TweenSpace::World && o.Parent() ? o.Position() : o.LocalPosition();
}

// Must pick the same branch as PositionIn, or a start value read in one space would be written
// back in the other.
void SetPositionIn(GameObject& o, TweenSpace space, Vec3 p) {
  if (space == TweenSpace::World && o.Parent())
    o.SetPosition(p);
  else
    o.SetLocalPosition(p);
}

// Inline: Tick asks it of every running tween every frame.
inline bool TargetAlive(const TweenData& d) {
  // An empty handle alone can't tell a destroyed object from one that was not set, as with setter
  // tweens; hasObject separates the two.
  if (d.hasObject && !d.object) return false;
  if (d.hasLink && !d.link) return false;
  // Also fails when CreateTint found nothing to tint, so such a tween is retired before TintOf
  // could dereference a null pointer.
  if ((d.kind == TweenKind::TintColor || d.kind == TweenKind::TintAlpha) && !d.tint) return false;
  return true;
}

// Which round a leaf tween is in at `local` seconds after its delay, and the linear progress inside it
// (already reversed on the backward rounds of a yoyo).
struct Round {
  // The round being played, from 0. It differs from finished at the very end: with 3 loops of 2 s,
  // local 3 gives index 1, finished 1, progress 0.5, while local 6 gives index 2, finished 3,
  // progress 1.
  int index = 0;
  int finished = 0;
  float progress = 0;
};

Round RoundAt(const TweenData& d, double local) {
  Round r;
  // An endless tween is capped at the largest int, which also keeps the casts below in range.
  const int rounds = d.loops > 0 ? d.loops : std::numeric_limits<int>::max();
  // Avoids dividing by zero: a tween without length goes straight to the end of its last round,
  // and an endless one counts as one round.
  if (d.duration <= 0) {
    r.index = d.loops > 0 ? d.loops - 1 : 0;
    r.finished = d.loops > 0 ? d.loops : 1;
    r.progress = 1;
  } else {
    const double q = local / d.duration;
    // Most tweens play a single round: below 1 the floor is a zero of q's sign, without the call.
    const double whole = q >= 0 && q < 1 ? std::copysign(0.0, q) : std::floor(q);
    double frac = q - whole;
    r.finished = whole >= rounds ? rounds : static_cast<int>(whole);
    // Holds the last round at its end; the plain fraction would be 0 there and snap the value back
    // to the start.
    if (whole >= rounds) {
      r.index = rounds - 1;
      frac = 1;
    } else {
      r.index = static_cast<int>(whole);
    }
    r.progress = static_cast<float>(frac);
  }
  // Odd rounds run backwards, so a yoyo of 2 loops finishes at progress 0, where it began.
  if (d.loopType == LoopType::Yoyo && r.index % 2 == 1) r.progress = 1 - r.progress;
  return r;
}

}  // namespace

// ---------------------------------------------------------------- module

Tweens::Tweens(Engine& engine) : engine_(engine) {}
// Defined here because destroying the unique_ptrs in data_ needs the complete TweenData.
Tweens::~Tweens() = default;

void Tweens::AfterUpdate(Engine& engine) {
  const Time& time = engine.GetTime();
  Tick(time.DeltaTime(), time.UnscaledDeltaTime());
}

// Misses for a freed slot and also for a retired one that still waits for Recycle, so a handle
// goes dead the moment its tween ends.
TweenData* Tweens::Resolve(SlotId id) const {
  if (!slots_.IsLive(id)) return nullptr;
  TweenData* d = data_[id.index].get();
  return d->alive ? d : nullptr;
}

TweenData* Tweens::Resolve(const Tween& t) const {
  return Resolve(t.id_);
}

Tween Tweens::HandleOf(const TweenData& d) const {
  return Tween(const_cast<Tweens*>(this), d.id);
}

// Relies on Recycle having reset a reused slot, since just the fields that differ from the
// defaults are set here and in the factories.
Tween Tweens::Create(int kind, GameObject* object) {
  const SlotId id = slots_.Acquire();
  // Each TweenData has its own allocation, so references held further up the call stack survive
  // when a callback creates tweens and data_ grows.
  if (id.index >= data_.size()) data_.push_back(std::make_unique<TweenData>());
  TweenData& d = *data_[id.index];
  d.id = id;
  d.alive = true;
  d.kind = static_cast<TweenKind>(kind);
  if (object) {
    d.object = object;
    d.hasObject = true;
  }
  running_.push_back(id.index);
  return HandleOf(d);
}

// The delay counts once, not per round: delay 0.5, duration 2 and 3 loops give 6.5. Infinity for
// endless tweens means the cap in Tick has no effect on them.
double Tweens::FullDuration(const TweenData& d) const {
  if (d.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(d.delay) + static_cast<double>(d.duration) * d.loops;
}

void Tweens::Retire(TweenData& d) {
  // Keeps an index from entering retired_ twice, which would release its slot twice.
  if (!d.alive) return;
  d.alive = false;  // handles miss from now on; the slot is freed by Recycle
  retired_.push_back(d.id.index);
  // Members end with their sequence, nested ones through the recursion.
  for (auto& item : d.items)
    if (!item.callback)
      if (TweenData* child = Resolve(item.member)) Retire(*child);
}

void Tweens::Recycle() {
  // Functions are dropped only here, never while one of them may still be running.
  for (uint32_t index : retired_) {
    TweenData& d = *data_[index];
    // Release has to come first, because Reset wipes the id it needs.
    slots_.Release(d.id);
    d.Reset();
  }
  retired_.clear();
}

void Tweens::Tick(float gameSeconds, float realSeconds) {
  // A depth count rather than a flag: if a callback ends up in Tick again, the inner call must not
  // free slots the outer one is still using.
  ++ticking_;
  // Fixed up front, so tweens created by callbacks during this walk get their first step in the
  // next Tick. Indexing also tolerates running_ reallocating.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenData* d = data_[running_[i]].get();
    if (!d->alive || d->owned) continue;
    // Tested before the pause check, so a paused tween whose target is gone still gives up its
    // slot.
    if (!TargetAlive(*d)) {
      Retire(*d);
      continue;
    }
    if (d->paused) continue;
    const float step = d->time == TweenTime::Unscaled ? realSeconds : gameSeconds;
    // With game time stopped nothing is applied or completed, not even a tween of zero duration.
    if (!(step > 0)) continue;
    const double full = FullDuration(*d);
    const double t = std::min(d->elapsed + step, full);
    Goto(*d, t, true);
    // A callback inside Goto may have killed the tween; its data is still readable because slots
    // are freed only below.
    if (!d->alive) continue;
    d->elapsed = t;
    if (t >= full) {
      // Set before the callback, so a Kill(true) made from inside it doesn't complete the tween a
      // second time.
      d->completed = true;
      if (d->onComplete) d->onComplete();
      Retire(*d);
    }
  }
  --ticking_;
  // Members taken into a sequence wait here, skipped, until something ends; most frames nothing does.
  if (ticking_ == 0 && !retired_.empty()) {
    // Indices leave the list before their slots can be handed out again, otherwise a reused slot
    // would be listed twice and stepped twice per Tick. The order of the remaining tweens is kept.
    std::erase_if(running_, [this](uint32_t index) {
      const TweenData& d = *data_[index];
      return !d.alive || d.owned;
    });
    Recycle();
  }
}

// ---------------------------------------------------------------- playback

// The caller has checked that the tween's target is alive: Tick, KillTween and SequencePosition each
// do it once, right before.
void Tweens::Goto(TweenData& d, double time, bool runCallbacks) {
  // The time counts from the tween's very beginning, delay included.
  if (d.kind == TweenKind::Sequence)
    GotoSequence(d, time, runCallbacks);
  else
    GotoLeaf(d, time);
}

// Nothing is captured until the delay has passed, so a tween starts from wherever its target is by
// then, including what earlier tweens did to it.
void Tweens::GotoLeaf(TweenData& d, double time) {
  if (time < d.delay) return;
  if (!d.started) {
    Capture(d);
    d.started = true;
  }
  const Round r = RoundAt(d, time - d.delay);
  d.completedLoops = r.finished;
  Apply(d, r.progress);
  // The callback may retire this tween, which is why callers test alive after Goto.
  if (d.onUpdate) d.onUpdate();
}

// Works out the round and the position inside it, plays any rounds skipped since the last call to
// their ends, then places the members.
void Tweens::GotoSequence(TweenData& d, double time, bool runCallbacks) {
  if (time < d.delay) return;
  if (!d.started) {
    d.started = true;
    // Done once, as items can't be added after the start. Stability keeps items with equal times
    // in the order they were added.
    std::stable_sort(d.items.begin(), d.items.end(),
                     [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
  }
  const double local = time - d.delay;
  const float length = d.duration;
  // An endless sequence of zero length gets a single round; otherwise the catch-up loop below
  // would run through billions of them.
  const int rounds = d.loops > 0 ? d.loops : (length > 0 ? std::numeric_limits<int>::max() : 1);
  int target;
  float pos;
  if (length <= 0) {
    target = rounds - 1;
    pos = 0;
  } else {
    // With length 2 and 3 loops, local 5 gives round 2 at position 1, and local 6 stays in round 2
    // at position 2 instead of opening a fourth.
    const double whole = std::floor(local / length);
    if (whole >= rounds) {
      target = rounds - 1;
      pos = length;
    } else {
      target = static_cast<int>(whole);
      pos = static_cast<float>(local - whole * length);
    }
  }
  auto backward = [&](int pass) { return d.loopType == LoopType::Yoyo && pass % 2 == 1; };
  // Clears the fired marks so calls are made again in the new round, and puts position at the edge
  // the round starts from, which lets SequencePosition tell its direction.
  auto beginPass = [&](int pass) {
    if (pass > 0 && d.loopType == LoopType::Restart) RewindSequence(d);
    for (auto& item : d.items) item.fired = false;
    d.pass = pass;
    d.position = backward(pass) ? length : 0;
  };
  if (d.pass < 0) beginPass(0);
  // A long step may span several rounds. Each is finished at its far edge first, so its calls and
  // end values aren't skipped: going from round 0 to round 2 completes 0 and 1 before placing 2.
  while (d.pass < target) {
    SequencePosition(d, backward(d.pass) ? 0 : length, runCallbacks);
    if (!d.alive) return;
    ++d.completedLoops;
    beginPass(d.pass + 1);
  }
  if (target < d.pass) d.pass = target;  // driven backwards by an enclosing yoyo
  SequencePosition(d, backward(d.pass) ? length - pos : pos, runCallbacks);
  if (!d.alive) return;
  // The loop above counts a round when the next begins, so the last one has to be counted here.
  // The comparison can be exact because callers cap time at FullDuration.
  if (length <= 0 || (d.loops > 0 && local >= FullDuration(d) - d.delay)) d.completedLoops = rounds;
  if (d.onUpdate) d.onUpdate();
}

void Tweens::SequencePosition(TweenData& d, float position, bool runCallbacks) {
  // Must be read before position is overwritten on the next line.
  const bool forward = position >= d.position;
  d.position = position;
  const size_t n = d.items.size();
  for (size_t k = 0; k < n; ++k) {
    // Forward goes from early to late items and backward the other way, so where items share a
    // property the one furthest along in the direction of play writes last.
    const size_t i = forward ? k : n - 1 - k;
    // The reference survives callbacks, since a started sequence refuses new items and so the
    // vector doesn't grow.
    SequenceItem& item = d.items[i];
    if (item.callback) {
      const bool crossed = forward ? item.at <= position : item.at >= position;
      if (!crossed || item.fired) continue;
      // Marked even when callbacks are suppressed, and before the call, so re-entry can't make it
      // twice.
      item.fired = true;
      if (runCallbacks) {
        item.callback();
        if (!d.alive) return;
      }
      continue;
    }
    // A member's own pause and time settings aren't consulted here; those of the outermost
    // sequence apply.
    TweenData* child = Resolve(item.member);
    if (!child) continue;
    // Forward, a member is left alone until its time comes. Backward, one that hasn't started has
    // nothing to undo.
    if (forward ? position < item.at : !child->started) continue;
    const double full = FullDuration(*child);
    // For a member at 1 with a full length of 2, position 4 clamps to 2 and position 0.5 to 0.
    // Ended members are thus set to their end value again on each forward step, and later ones
    // write over it.
    const double t = std::clamp(static_cast<double>(position - item.at), 0.0, full);
    // An earlier item's callback may have destroyed this one's target.
    if (t >= child->delay && !TargetAlive(*child)) {
      // Just this member ends; the sequence plays on without it.
      Retire(*child);
      continue;
    }
    Goto(*child, t, runCallbacks);
    if (!d.alive) return;
    if (!child->alive) continue;
    child->elapsed = t;
    // The position stays past the member's end for the rest of the round, so the flag limits its
    // onComplete to one call.
    if (forward && t >= full && !child->completed) {
      child->completed = true;
      if (runCallbacks && child->onComplete) {
        child->onComplete();
        if (!d.alive) return;
      }
    }
  }
}

void Tweens::RewindSequence(TweenData& d) {
  // Latest first, so the earliest start value is written last. With x moving 0 to 5 and then 5 to
  // 9, this sets 5 and then 0. Members stay started, so the next round reuses the captured values.
  for (auto it = d.items.rbegin(); it != d.items.rend(); ++it) {
    it->fired = false;
    if (it->callback) continue;
    TweenData* child = Resolve(it->member);
    if (!child || !child->started) continue;
    if (child->kind == TweenKind::Sequence) {
      RewindSequence(*child);
      // A negative pass makes GotoSequence open round 0 again.
      child->pass = -1;
      child->position = 0;
    } else if (TargetAlive(*child)) {
      // Applied directly, as Goto would return early inside a delay and would call onUpdate.
      Apply(*child, 0);
    }
    child->elapsed = 0;
    child->completed = false;
    child->completedLoops = 0;
  }
}

// ---------------------------------------------------------------- values

void Tweens::Capture(TweenData& d) {
  // Null for setter tweens made without an object; their cases don't use it.
  GameObject* o = d.object.Get();
  switch (d.kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      d.from = PositionIn(*o, d.space);
      break;
    case TweenKind::PositionAxis: {
      const Vec3 p = PositionIn(*o, d.space);
      d.floatFrom = d.axis == 0 ? p.x : p.y;
      break;
    }
    case TweenKind::Shake: {
      // A shake reads and writes the local position, whatever space is set.
      d.from = o->LocalPosition();
      Random& rng = engine_.Rng();
      // vibrato is points per second: 10 over 0.5 s gives 5. At least 2 keeps the division by n -
      // 1 below valid.
      const int n = std::max(2, static_cast<int>(std::lround(d.vibrato * d.duration)));
      // All zero to begin with, and the loop stops one short, so the last point brings the object
      // home.
      d.points.assign(static_cast<size_t>(n), Vec3{});
      float angle = rng.Range(0.0f, 360.0f);
      for (int i = 0; i + 1 < n; ++i) {
        // Each new direction roughly reverses the last, so the object trembles instead of drifting.
        if (i > 0) angle = angle - 180 + rng.Range(-d.randomness, d.randomness);
        // With 5 points the strength falls 1, 0.75, 0.5, 0.25, followed by the zero point.
        const float factor = d.fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(n - 1) : 1;
        const float rad = angle * kPi / 180;
        const float zRad = rng.Range(0.0f, 2 * kPi);
        Vec3 offset{std::cos(rad) * d.strength.x * factor, std::sin(rad) * d.strength.y * factor,
                    std::sin(zRad) * d.strength.z * factor};
        // Rounds the points alone; Apply interpolates between them, so positions on the way can
        // still be fractional.
        if (d.snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
        d.points[static_cast<size_t>(i)] = offset;
      }
      break;
    }
    case TweenKind::Scale:
      d.from = o->LocalScale();
      break;
    case TweenKind::TintColor:
      d.colorFrom = TintOf(d).GetColor();
      break;
    case TweenKind::TintAlpha:
      d.floatFrom = TintOf(d).GetColor().a;
      break;
    case TweenKind::FloatSetter:
      d.floatFrom = d.getFloat ? d.getFloat() : 0;
      break;
    case TweenKind::ColorSetter:
      // Qualified because inside this class the plain name Color finds the member function.
      d.colorFrom = d.getColor ? d.getColor() : nw::Color{};
      break;
    case TweenKind::Sequence:
      break;
  }
}

void Tweens::Apply(TweenData& d, float linear) {
  // Used for blending values; the arc of a jump and the steps of a shake follow the linear
  // progress instead.
  const float e = Evaluate(d.ease, linear);
  GameObject* o = d.object.Get();
  switch (d.kind) {
    case TweenKind::Position:
      SetPositionIn(*o, d.space, Lerp(d.from, d.to, e));
      break;
    case TweenKind::PositionAxis: {
      // Reads the current position and replaces one axis, so a MoveX and a MoveY can run on the
      // same object together.
      Vec3 p = PositionIn(*o, d.space);
      (d.axis == 0 ? p.x : p.y) = Lerp(d.floatFrom, d.floatTo, e);
      SetPositionIn(*o, d.space, p);
      break;
    }
    case TweenKind::Jump: {
      Vec3 p = Lerp(d.from, d.to, e);
      // With 2 hops, progress 0.25 gives h = 0.5 and 4 * 0.5 * 0.5 = 1, the full height; progress
      // 0.5 gives f = 0, back on the base line. Using linear progress keeps the hops equally long
      // under any ease.
      const float h = linear * static_cast<float>(d.hops);
      const float f = linear >= 1 ? 0 : h - std::floor(h);
      p.y += d.height * 4 * f * (1 - f);
      SetPositionIn(*o, d.space, p);
      break;
    }
    case TweenKind::Shake: {
      Vec3 offset{};
      const size_t n = d.points.size();
      if (linear < 1 && n > 0) {
        // With 5 points, progress 0.3 gives s = 1.5: halfway from point 0 to point 1. The min
        // guards against s rounding up to n.
        const float s = linear * static_cast<float>(n);
        const size_t i = std::min(n - 1, static_cast<size_t>(s));
        const Vec3 prev = i == 0 ? Vec3{} : d.points[i - 1];
        offset = Lerp(prev, d.points[i], s - static_cast<float>(i));
      }
      // Set from the captured start, so other movement of the object during the shake is
      // overwritten.
      o->SetLocalPosition(d.from + offset);
      break;
    }
    case TweenKind::Scale:
      o->SetLocalScale(Lerp(d.from, d.to, e));
      break;
    case TweenKind::TintColor:
      TintOf(d).SetColor(Lerp(d.colorFrom, d.colorTo, e));
      break;
    case TweenKind::TintAlpha: {
      Tintable& t = TintOf(d);
      // Starts from the current colour, so changes to red, green or blue made meanwhile are kept.
      nw::Color c = t.GetColor();
      c.a = Lerp(d.floatFrom, d.floatTo, e);
      t.SetColor(c);
      break;
    }
    case TweenKind::FloatSetter:
      if (d.setFloat) d.setFloat(Lerp(d.floatFrom, d.floatTo, e));
      break;
    case TweenKind::ColorSetter:
      if (d.setColor) d.setColor(Lerp(d.colorFrom, d.colorTo, e));
      break;
    case TweenKind::Sequence:
      break;
  }
}

// ---------------------------------------------------------------- factories

Tween Tweens::Move(GameObject& object, Vec3 to, float duration, TweenSpace space) {
  Tween t = Create(static_cast<int>(TweenKind::Position), &object);
  // Can't be null straight after Create. The start position isn't read here but in Capture, at the
  // first step past the delay.
  TweenData& d = *Resolve(t);
  d.to = to;
  d.duration = duration;
  d.space = space;
  return t;
}

Tween Tweens::MoveX(GameObject& object, float x, float duration, TweenSpace space) {
  Tween t = Create(static_cast<int>(TweenKind::PositionAxis), &object);
  TweenData& d = *Resolve(t);
  d.axis = 0;
  d.floatTo = x;
  d.duration = duration;
  d.space = space;
  return t;
}

Tween Tweens::MoveY(GameObject& object, float y, float duration, TweenSpace space) {
  Tween t = Create(static_cast<int>(TweenKind::PositionAxis), &object);
  TweenData& d = *Resolve(t);
  d.axis = 1;
  d.floatTo = y;
  d.duration = duration;
  d.space = space;
  return t;
}

Tween Tweens::Jump(GameObject& object, Vec3 to, float height, int hops, float duration, TweenSpace space) {
  Tween t = Create(static_cast<int>(TweenKind::Jump), &object);
  TweenData& d = *Resolve(t);
  d.to = to;
  d.height = height;
  d.hops = std::max(1, hops);
  d.duration = duration;
  d.space = space;
  return t;
}

Tween Tweens::ShakePosition(GameObject& object, float duration, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  Tween t = Create(static_cast<int>(TweenKind::Shake), &object);
  TweenData& d = *Resolve(t);
  d.duration = duration;
  d.strength = strength;
  d.vibrato = std::max(1, vibrato);
  d.randomness = std::clamp(randomness, 0.0f, 180.0f);
  d.snapping = snapping;
  d.fadeOut = fadeOut;
  // Stays linear, since SetEase ignores shakes.
  d.ease = Ease::Linear;
  return t;
}

Tween Tweens::Scale(GameObject& object, Vec3 to, float duration) {
  Tween t = Create(static_cast<int>(TweenKind::Scale), &object);
  TweenData& d = *Resolve(t);
  d.to = to;
  d.duration = duration;
  return t;
}

Tween Tweens::CreateTint(int kind, GameObject& object, Tintable* target, const char* what) {
  Tween t = Create(kind, &object);
  TweenData& d = *Resolve(t);
  if (Component* c = target ? ComponentOf(*target) : nullptr) {
    d.tint = c;
    d.tinted = target;
  } else {
    // The tween is still returned, so chained setters keep working; the next Tick finds no live
    // tint and retires it without onComplete.
    Log::Warning("Tweens::{0}: '{1}' has no sprite renderer or UI graphic to tint", what, object.Path());
  }
  return t;
}

Tween Tweens::Color(GameObject& object, nw::Color to, float duration) {
  Tween t =
      CreateTint(static_cast<int>(TweenKind::TintColor), object, object.GetComponent<Tintable>(), "Color");
  TweenData& d = *Resolve(t);
  d.colorTo = to;
  d.duration = duration;
  return t;
}

Tween Tweens::Fade(GameObject& object, float alpha, float duration) {
  Tween t =
      CreateTint(static_cast<int>(TweenKind::TintAlpha), object, object.GetComponent<Tintable>(), "Fade");
  TweenData& d = *Resolve(t);
  d.floatTo = alpha;
  d.duration = duration;
  return t;
}

Tween Tweens::Color(Tintable& target, nw::Color to, float duration) {
  Component* c = ComponentOf(target);
  // Without a component there is no object to bind the tween to, hence the empty handle.
  if (!c) {
    Log::Warning("Tweens::Color: the target is not a component");
    return {};
  }
  Tween t = CreateTint(static_cast<int>(TweenKind::TintColor), c->Object(), &target, "Color");
  TweenData& d = *Resolve(t);
  d.colorTo = to;
  d.duration = duration;
  return t;
}

Tween Tweens::Fade(Tintable& target, float alpha, float duration) {
  Component* c = ComponentOf(target);
  if (!c) {
    Log::Warning("Tweens::Fade: the target is not a component");
    return {};
  }
  Tween t = CreateTint(static_cast<int>(TweenKind::TintAlpha), c->Object(), &target, "Fade");
  TweenData& d = *Resolve(t);
  d.floatTo = alpha;
  d.duration = duration;
  return t;
}

Tween Tweens::Color(SpriteRenderer& renderer, nw::Color to, float duration) {
  // The cast selects the Tintable overload; without it this function would call itself.
  return Color(static_cast<Tintable&>(renderer), to, duration);
}

Tween Tweens::Fade(SpriteRenderer& renderer, float alpha, float duration) {
  return Fade(static_cast<Tintable&>(renderer), alpha, duration);
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  // No object is bound, so nothing stops the tween when whatever the functions refer to goes away,
  // unless SetTarget or SetLink ties it to something.
  Tween t = Create(static_cast<int>(TweenKind::FloatSetter), nullptr);
  TweenData& d = *Resolve(t);
  d.getFloat = std::move(get);
  d.setFloat = std::move(set);
  d.floatTo = to;
  d.duration = duration;
  return t;
}

Tween Tweens::To(std::function<nw::Color()> get, std::function<void(nw::Color)> set, nw::Color to,
                 float duration) {
  Tween t = Create(static_cast<int>(TweenKind::ColorSetter), nullptr);
  TweenData& d = *Resolve(t);
  d.getColor = std::move(get);
  d.setColor = std::move(set);
  d.colorTo = to;
  d.duration = duration;
  return t;
}

Tween Tweens::Sequence() {
  return Create(static_cast<int>(TweenKind::Sequence), nullptr);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
  Tween seq = Sequence();
  // The interval makes the sequence as long as the wait, which puts the call at its very end.
  seq.AppendInterval(seconds).AppendCallback(std::move(fn));
  return seq;
}

// ---------------------------------------------------------------- killing

void Tweens::KillTween(TweenData& d, bool complete) {
  if (!d.alive) return;
  if (complete && !d.completed) {
    const double end = d.loops < 0 ? static_cast<double>(d.delay) + d.duration : FullDuration(d);
    if (TargetAlive(d)) {
      // Calls inside a sequence and its members' onComplete are suppressed; onUpdate still runs
      // and may kill the tween, hence the test that follows.
      Goto(d, end, false);
      if (!d.alive) return;
      d.elapsed = end;
      d.completed = true;
      if (d.onComplete) d.onComplete();
    }
  }
  Retire(d);
}

bool Tweens::Restart(TweenData& d, float to) {
  // Moving it in the update order while Tick walks that order would skip or repeat tweens.
  if (ticking_ > 0 || d.owned) return false;
  // These kinds keep their goal in floatTo, the one value a restart replaces.
  if (d.kind != TweenKind::PositionAxis && d.kind != TweenKind::TintAlpha && d.kind != TweenKind::FloatSetter)
    return false;
  // A new tween would be last in the order; the one restarted is most often last already.
  size_t at = running_.size();
  while (at > 0 && running_[at - 1] != d.id.index) --at;
  if (at == 0) return false;
  // Closes the gap and re-adds the tween last: restarting 7 in 4, 7, 9 leaves 4, 9, 7.
  for (; at < running_.size(); ++at) running_[at - 1] = running_[at];
  running_.back() = d.id.index;
  d.floatTo = to;
  d.paused = false;
  // Makes the next step capture a new start value. Duration, delay, ease and callbacks carry over.
  d.started = false;
  d.completed = false;
  d.elapsed = 0;
  d.completedLoops = 0;
  return true;
}

int Tweens::KillTweensOf(const GameObject& object, bool complete) {
  int killed = 0;
  // Tweens that an onComplete creates during the walk lie beyond this count and are spared.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenData& d = *data_[running_[i]];
    // Members are passed over even if they move this object; they end with their sequence. A
    // sequence itself matches only if SetTarget gave it the object.
    if (!d.alive || d.owned || !d.hasObject || d.object.Get() != &object) continue;
    KillTween(d, complete);
    ++killed;
  }
  return killed;
}

int Tweens::KillAll(bool complete) {
  int killed = 0;
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenData& d = *data_[running_[i]];
    if (!d.alive || d.owned) continue;
    KillTween(d, complete);
    ++killed;
  }
  return killed;
}

size_t Tweens::ActiveCount() const {
  size_t n = 0;
  for (uint32_t index : running_) {
    const TweenData& d = *data_[index];
    // A sequence counts as one, and entries already retired may still be listed until a Tick
    // clears them.
    if (d.alive && !d.owned) ++n;
  }
  return n;
}

void Tweens::AddToSequence(TweenData& seq, Tween child, float at, bool join) {
  if (seq.kind != TweenKind::Sequence || seq.started) return;
  TweenData* c = Resolve(child);
  // A refused child isn't lost: it goes on running by itself.
  if (!c || c == &seq || c->owned || c->started) return;
  // Refuse cycles: the child may not be one of the sequence's own ancestors.
  for (uint32_t p = seq.parent; p != UINT32_MAX; p = data_[p]->parent)
    if (p == c->id.index) return;
  if (c->loops < 0) c->loops = 1;  // an endless member would never let the sequence move on
  // lastAt is the start of the member added last; intervals and callbacks don't move it.
  if (join) at = seq.lastAt;
  at = std::max(0.0f, at);
  seq.items.push_back(SequenceItem{at, c->id, {}, false});
  seq.lastAt = at;
  // A member of full length 3 inserted at 1 stretches a 2 s sequence to 4 s. Since its length is
  // counted here, SetDelay and SetLoops refuse owned tweens.
  seq.duration = std::max(seq.duration, static_cast<float>(at + FullDuration(*c)));
  // From now on Tick skips it and the sequence drives it.
  c->owned = true;
  c->parent = seq.id.index;
}

// ---------------------------------------------------------------- handle

bool Tween::IsActive() const {
  return owner_ && owner_->Resolve(*this);
}

bool Tween::IsPlaying() const {
  TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr;
  // Also true while a delay is still running.
  return d && !d->paused;
}

void Tween::Kill(bool complete) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) owner_->KillTween(*d, complete);
}

bool Tween::Restart(float to) {
  TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr;
  return d && owner_->Restart(*d, to);
}

Tween& Tween::Pause() {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) d->paused = true;
  return *this;
}

Tween& Tween::Play() {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) d->paused = false;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr)
    if (d->kind != TweenKind::Shake) d->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr)
    if (!d->owned && !d->started) d->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr)
    if (!d->owned && !d->started) {
      // Any negative count becomes -1, meaning endless, and 0 becomes 1.
      d->loops = loops < 0 ? -1 : std::max(1, loops);
      d->loopType = type;
    }
  return *this;
}

Tween& Tween::SetTime(TweenTime time) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) d->time = time;
  return *this;
}

Tween& Tween::SetTarget(GameObject* object) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) {
    d->object = object;
    // A null object unbinds the tween, so TargetAlive no longer tests one.
    d->hasObject = object != nullptr;
  }
  return *this;
}

Tween& Tween::SetLink(Component* component) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) {
    // A second lifetime to follow: the tween ends when the component is gone. KillTweensOf doesn't
    // look at it.
    d->link = component;
    d->hasLink = component != nullptr;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) d->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) d->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::Append(Tween tween) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr)
    owner_->AddToSequence(*d, tween, d->duration, false);
  return *this;
}

Tween& Tween::Join(Tween tween) {
  // The 0 is a placeholder, since joining takes the time from lastAt.
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) owner_->AddToSequence(*d, tween, 0, true);
  return *this;
}

Tween& Tween::Insert(float time, Tween tween) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) owner_->AddToSequence(*d, tween, time, false);
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  // Adds length without an item: after a 1 s member and a 0.5 s interval, the next Append starts
  // at 1.5.
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr)
    if (d->kind == TweenKind::Sequence && !d->started) d->duration += std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> fn) {
  if (TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr) InsertCallback(d->duration, std::move(fn));
  return *this;
}

Tween& Tween::InsertCallback(float time, std::function<void()> fn) {
  TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr;
  // An empty function must be refused, because an item without a callback is treated as a member
  // tween.
  if (!d || d->kind != TweenKind::Sequence || d->started || !fn) return *this;
  time = std::max(0.0f, time);
  d->items.push_back(SequenceItem{time, {}, std::move(fn), false});
  // Makes the sequence long enough for its position to reach the call.
  d->duration = std::max(d->duration, time);
  return *this;
}

float Tween::Duration() const {
  // The length of one round, without delay or loops, and 0 once the tween has ended.
  TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr;
  return d ? d->duration : 0;
}

float Tween::Elapsed() const {
  // Counts the delay and all rounds so far, unlike Duration.
  TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr;
  return d ? static_cast<float>(d->elapsed) : 0;
}

int Tween::CompletedLoops() const {
  TweenData* d = owner_ ? owner_->Resolve(*this) : nullptr;
  return d ? d->completedLoops : 0;
}

}  // namespace nw
