// Cost of the engine core: a frame over many per-frame components, and template instantiation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "nw/core/Engine.h"

namespace {

// Measures two core costs: a frame that updates 10,000 Spinner components, and building a
// 20-object tree from a JSON template. Spinner supplies the per-frame work, while Linked has no
// update hook and only carries handles that instantiation must resolve. The template is written to
// the temp directory before its engine is created, and both types are registered before the first
// Instantiate.
class Spinner : public nw::Component {
 public:
  float _Speed = 1;
  void OnUpdate() override {
    auto& o = Object();
    o.SetLocalRotation(o.LocalRotation() + _Speed * GetTime().DeltaTime());
  }
  static void DescribeFields(nw::FieldTable<Spinner>& t) { t.Field("_Speed", &Spinner::_Speed); }
};

class Linked : public nw::Component {
 public:
  nw::Handle<nw::GameObject> _Target;
  nw::Handle<Spinner> _Spin;
  static void DescribeFields(nw::FieldTable<Linked>& t) {
    t.Field("_Target", &Linked::_Target).Field("_Spin", &Linked::_Spin);
  }
};

void BM_Frame10kComponents(benchmark::State& state) {
  nw::Engine engine;
  engine.Registry().Register<Spinner>("Spinner");
  for (int i = 0; i < 10000; ++i) engine.GetWorld().CreateObject("o")->AddComponent<Spinner>();
  // One untimed frame first, so that first-frame work on the new components stays out of the
  // measurement.
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.SetLabel("10,000 objects, one per-frame component each");
}
BENCHMARK(BM_Frame10kComponents)->Unit(benchmark::kMicrosecond);

void BM_Instantiate20ObjectTemplate(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "nw_core_bench";
  std::filesystem::create_directories(dir / "templates");
  nw::Json root = {{"name", "Root"}, {"components", nw::Json::array({{{"type", "Spinner"}}})}};
  nw::Json kids = nw::Json::array();
  // The root has one Spinner and each of the 19 children a Spinner and a Linked, giving 1 + 19 * 2
  // = 39 components. Two references per Linked make 38, all naming Root.
  for (int i = 0; i < 19; ++i)
    kids.push_back({{"name", "C" + std::to_string(i)},
                    {"position", {i, 0, 0}},
                    {"components", nw::Json::array({{{"type", "Spinner"}, {"_Speed", i}},
                                                    {{"type", "Linked"},
                                                     {"_Target", {{"object", "Root"}}},
                                                     {"_Spin", {{"object", "Root"}}}}})}});
  root["children"] = kids;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // engine reads it.
  std::ofstream(dir / "templates" / "Twenty.json") << root.dump();
  nw::EngineConfig cfg;
  cfg.contentDir = cfg.assetDir = dir;
  nw::Engine engine(cfg);
  // The registered names must match the "type" strings in the template.
  engine.Registry().Register<Spinner>("Spinner");
  engine.Registry().Register<Linked>("Linked");
  for (auto _ : state) {
    nw::GameObject* o = engine.Instantiate({"templates/Twenty"});
    benchmark::DoNotOptimize(o);
    // Teardown runs with the clock stopped, so only Instantiate is timed and copies do not pile up
    // across iterations.
    state.PauseTiming();
    engine.GetWorld().Destroy(o);
    engine.GetWorld().CollectGarbage();
    state.ResumeTiming();
  }
  state.SetLabel("20 objects, 39 components, 38 references remapped");
}
BENCHMARK(BM_Instantiate20ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
