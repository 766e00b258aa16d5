#pragma once
// A headless engine with the physics module, and components that write what they are told into a
// shared journal ("Receiver Kind Other").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/CircleCollider2D.h"
#include "nw/physics/Physics.h"

namespace nwtest {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline std::string NameOf(const nw::Collider* c) {
  return c ? c->Object().Name() : "<gone>";
}

/// Writes every contact report it gets; `onReport` runs after writing.
class ContactLog : public nw::Component {
 public:
  Journal journal;
  std::vector<nw::Contact> contacts;  // solid reports, in order
  std::function<void(ContactLog&, const std::string& kind)> onReport;

  void OnContactBegin(const nw::Contact& c) override { Solid("ContactBegin", c); }
  void OnContactEnd(const nw::Contact& c) override { Solid("ContactEnd", c); }
  void OnTriggerBegin(nw::Collider& other) override { Write("TriggerBegin", NameOf(&other)); }
  void OnTriggerEnd(nw::Collider& other) override { Write("TriggerEnd", NameOf(&other)); }

 private:
  void Solid(const std::string& kind, const nw::Contact& c) {
    contacts.push_back(c);
    Write(kind, NameOf(c.otherCollider.Get()));
  }
  void Write(const std::string& kind, const std::string& other) {
    journal->push_back(Object().Name() + " " + kind + " " + other);
    if (onReport) onReport(*this, kind);
  }
};

/// Counts physics steps, so tests can run an exact number of them at 60 frames per second.
class StepProbe : public nw::Component {
 public:
  int steps = 0;
  void OnFixedUpdate() override { ++steps; }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    nw::RegisterPhysicsComponents(engine.Registry());
    physics = &engine.AddModule(std::make_unique<nw::Physics>());
    probe = world().CreateObject("Probe")->AddComponent<StepProbe>();
    engine.Frame(1.0 / 60);  // starts the probe
  }

  nw::World& world() { return engine.GetWorld(); }

  nw::GameObject* Object(const std::string& name, nw::Vec2 at, nw::GameObject* parent = nullptr) {
    nw::GameObject* o = world().CreateObject(name, parent);
    o->SetLocalPosition(at);
    return o;
  }
  nw::Rigidbody2D* Body(nw::GameObject* o, nw::BodyType type = nw::BodyType::Dynamic) {
    auto* rb = o->AddComponent<nw::Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
  }
  nw::BoxCollider2D* Box(nw::GameObject* o, nw::Vec2 size = {1, 1}, bool trigger = false) {
    auto* c = o->AddComponent<nw::BoxCollider2D>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
  }
  ContactLog* Log(nw::GameObject* o) {
    auto* l = o->AddComponent<ContactLog>();
    l->journal = journal;
    return l;
  }
  /// A static platform: a box collider without a body.
  nw::GameObject* Platform(const std::string& name, nw::Vec2 at, nw::Vec2 size) {
    nw::GameObject* o = Object(name, at);
    Box(o, size);
    return o;
  }

  void Steps(int n) {
    const int target = probe->steps + n;
    while (probe->steps < target) engine.Frame(1.0 / 60);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

  /// Journal lines that start with `receiver`.
  std::vector<std::string> LinesOf(const std::string& receiver) const {
    std::vector<std::string> out;
    for (const auto& l : *journal)
      if (l.rfind(receiver + " ", 0) == 0) out.push_back(l);
    return out;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal->begin(), journal->end(), line));
  }

  nw::Engine engine;
  nw::Physics* physics = nullptr;
  StepProbe* probe = nullptr;
  Journal journal = std::make_shared<std::vector<std::string>>();
};

}  // namespace nwtest
