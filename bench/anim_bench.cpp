// Cost per frame of the animation and tween modules: 1,000 running tweens, 500 playing animators.
#include <benchmark/benchmark.h>

#include "nw/anim/Animation.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/tween/Tweens.h"

namespace {

// Times three workloads with Google Benchmark: 1,000 identical moves, a mix of tween kinds, and
// 500 animators. Each benchmark builds its own engine and scene before the loop, then calls the
// module's Tick directly, so the rest of an engine frame stays out of the figure. Every tick
// advances by this same 1/60 s step.
constexpr float kFrame = 1.0f / 60;

void BM_Tweens1000Moves(benchmark::State& state) {
  nw::Engine engine;
  auto& tweens = engine.AddModule(std::make_unique<nw::Tweens>(engine));
  // Endless yoyo loops keep the load constant: a finite 2 s move would be over after about 120
  // ticks, leaving later iterations little to measure.
  for (int i = 0; i < 1000; ++i) {
    auto* o = engine.GetWorld().CreateObject("o");
    tweens.Move(*o, {static_cast<float>(i), 5, 0}, 2.0f).SetLoops(-1, nw::LoopType::Yoyo);
  }
  for (auto _ : state) tweens.Tick(kFrame, kFrame);
  state.SetLabel("1,000 endless position tweens");
}
BENCHMARK(BM_Tweens1000Moves)->Unit(benchmark::kMicrosecond);

void BM_Tweens1000Mixed(benchmark::State& state) {
  nw::Engine engine;
  auto& tweens = engine.AddModule(std::make_unique<nw::Tweens>(engine));
  // Each pass starts four top-level tweens (shake, jump, fade, sequence), so 250 passes give the
  // 1,000 in the label. The Scale tween is appended to its sequence and is not counted separately.
  for (int i = 0; i < 250; ++i) {
    auto* o = engine.GetWorld().CreateObject("o");
    auto* sprite = o->AddComponent<nw::SpriteRenderer>();
    tweens.ShakePosition(*o, 1.0f, {0.5f, 0.5f, 0}).SetLoops(-1);
    tweens.Jump(*o, {1, 0, 0}, 0.5f, 4, 3.0f).SetLoops(-1, nw::LoopType::Yoyo);
    tweens.Fade(*sprite, 0, 1.0f).SetLoops(-1, nw::LoopType::Yoyo);
    auto seq = tweens.Sequence();
    seq.Append(tweens.Scale(*o, 2.0f, 0.5f)).AppendInterval(0.25f).AppendCallback([] {}).SetLoops(-1);
  }
  for (auto _ : state) tweens.Tick(kFrame, kFrame);
  state.SetLabel("1,000 endless tweens: shakes, jumps, fades, sequences");
}
BENCHMARK(BM_Tweens1000Mixed)->Unit(benchmark::kMicrosecond);

void BM_Animators500(benchmark::State& state) {
  nw::Engine engine;
  auto& animation = engine.AddModule(std::make_unique<nw::Animation>());
  // Only InAir drives the state changes measured here: no transition tests XSpeed, and the loop
  // never sets the Dead trigger.
  const nw::Json json = nw::Json::parse(R"({
    "parameters": {"InAir": "bool", "XSpeed": "float", "Dead": "trigger"},
    "states": [
      {"name": "Run", "clip": {"frames": ["r0", "r1", "r2", "r3", "r4", "r5"], "fps": 12,
        "tracks": [{"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.25, [1.1, 0.9, 1]], [0.5, [1, 1, 1]]]}]},
       "transitions": [{"to": "Air", "when": ["InAir"]}]},
      {"name": "Air", "clip": {"frames": ["a0", "a1"], "fps": 8}, "transitions": [{"to": "Run", "when": ["!InAir"]}]},
      {"name": "Dead", "clip": {"frames": ["d0", "d1", "d2"], "fps": 6, "loop": false}}],
    "anyState": [{"to": "Dead", "when": "Dead"}]})");
  std::string error;
  auto controller = nw::ParseAnimatorController(json, "bench", nullptr, error);
  std::vector<nw::Animator*> animators;
  for (int i = 0; i < 500; ++i) {
    auto* o = engine.GetWorld().CreateObject("a");
    o->AddComponent<nw::SpriteRenderer>();
    auto* a = o->AddComponent<nw::Animator>();
    a->SetController(controller);
    animators.push_back(a);
  }
  engine.Frame(kFrame);  // enable everything
  int frame = 0;
  // Animator i is written when frame % 10 equals i % 10, and the value changes every ten frames.
  // Animator 3 gets InAir true at frame 3, false at 13 and true at 23, so it keeps crossing
  // between Run and Air.
  for (auto _ : state) {
    // Parameters change as they would from gameplay: a tenth of the animators flip state every frame.
    for (size_t i = static_cast<size_t>(frame % 10); i < animators.size(); i += 10)
      animators[i]->SetBool("InAir", (frame / 10) % 2 == 0);
    animators[0]->SetFloat("XSpeed", static_cast<float>(frame));
    animation.Tick(kFrame, kFrame, 1);
    ++frame;
  }
  state.SetLabel("500 animators, 6-frame sprite clips with a scale track, state flips");
}
BENCHMARK(BM_Animators500)->Unit(benchmark::kMicrosecond);

}  // namespace
