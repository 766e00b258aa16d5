#pragma once
// Small components shared by the core tests.
#include <string>
#include <vector>

#include "nw/core/Engine.h"
#include "support/TempDir.h"

namespace nwtest {

/// Writes every call point it receives into a shared journal as "<object>.<call>".
class Recorder : public nw::Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::function<void(Recorder&, const std::string&)> hook;  // runs inside a call point
  void Note(const std::string& what) {
    if (journal) journal->push_back(Object().Name() + "." + what);
    if (hook) hook(*this, what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnFixedUpdate() override { Note("fixed"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

/// A component with one field of every kind, for loader and copy tests.
enum class Mood { Calm, Angry, Sleepy };
inline constexpr nw::EnumEntry<Mood> kMoodNames[] = {
    {"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}};
inline std::span<const nw::EnumEntry<Mood>> EnumEntries(Mood) {
  return kMoodNames;
}

class Everything : public nw::Component {
 public:
  bool _Flag = false;
  int32_t _Count = 3;
  int64_t _Big = 0;
  float _Speed = 1.5f;
  std::string _Label = "none";
  nw::Vec2 _Size{1, 1};
  nw::Vec3 _Offset{};
  nw::Color _Tint{};
  Mood _Mood = Mood::Calm;
  std::vector<int32_t> _Rows;
  nw::Handle<nw::GameObject> _Target;
  nw::Handle<Everything> _Peer;
  nw::TemplateRef _Spawn;
  static void DescribeFields(nw::FieldTable<Everything>& t) {
    t.Field("_Flag", &Everything::_Flag)
        .Field("_Count", &Everything::_Count)
        .Field("_Big", &Everything::_Big)
        .Field("_Speed", &Everything::_Speed)
        .Field("_Label", &Everything::_Label)
        .Field("_Size", &Everything::_Size)
        .Field("_Offset", &Everything::_Offset)
        .Field("_Tint", &Everything::_Tint)
        .Field("_Mood", &Everything::_Mood)
        .Field("_Rows", &Everything::_Rows)
        .Field("_Target", &Everything::_Target)
        .Field("_Peer", &Everything::_Peer)
        .Field("_Spawn", &Everything::_Spawn);
  }
};

/// Derived type: inherits the base's fields and adds one.
class MoreThings : public Everything {
 public:
  float _Extra = 0;
  static void DescribeFields(nw::FieldTable<MoreThings>& t) { t.Field("_Extra", &MoreThings::_Extra); }
};

inline void RegisterTestComponents(nw::ComponentRegistry& r) {
  r.Register<Recorder>("Recorder");
  r.Register<Everything>("Everything");
  r.Register<MoreThings, Everything>("MoreThings");
}

/// An engine on a temporary content folder, with the test components registered.
struct EngineFixture {
  nwtest::TempDir tempDir;  // removed with everything in it after the fixture's own teardown
  std::filesystem::path dir = tempDir.path;
  std::unique_ptr<nw::Engine> engine;
  std::vector<std::string> journal;
  EngineFixture();
  ~EngineFixture();
  void Write(const std::string& relPath, const std::string& text);
  nw::World& World() { return engine->GetWorld(); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
};

}  // namespace nwtest
