#pragma once
// What the boss, skill and summon tests share: the hero fixture with tweens, a silent audio controller,
// a counter, a factory of plain test bonuses, shadows and the boss, a scene that answers for its music,
// and a hero standing at the origin with its curse anchor.
#include <memory>
#include <string>
#include <vector>

#include "HeroTestFixture.h"
#include "actors/ActorFactory.h"
#include "actors/FlyMob.h"
#include "actors/GameCounter.h"
#include "actors/MoveBehaviour.h"
#include "actors/ShadowActor.h"
#include "actors/StateRecorder.h"
#include "audio/AudioController.h"
#include "audio/KetAudioSource.h"
#include "framework/SceneMusic.h"
#include "nw/audio/Audio.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/tween/Tweens.h"

namespace bosstest {

/// A scene whose special music is the boss music, counting how often it was asked for it.
class TestScene : public nw::Component, public nightwick::SceneMusic {
 public:
  int specialPlays = 0;
  void PlaySpecialBGM() override {
    ++specialPlays;
    if (auto* audio = nightwick::AudioController::Instance(GetWorld()))
      audio->PlayMusic(nightwick::MusicEnum::BGM_GAMEPLAY_BOSS_06, true, 0.75f);
  }
};

struct BossFixture : herotest::HeroFixture {
  BossFixture() {
    using namespace nightwick;
    engine->Registry().Register<KetAudioSource>("KetAudioSource");
    engine->Registry().Register<AudioController>("AudioController");
    engine->Registry().Register<TestScene>("TestScene");
    engine->AddModule(std::make_unique<nw::Tweens>(*engine));
    nw::AudioConfig ac;
    ac.backend = nw::AudioBackendKind::Silent;
    engine->AddModule(std::make_unique<nw::Audio>(*engine, ac));
    Write("templates/test/Player.json", R"({"name": "Player", "components": [{"type": "KetAudioSource"}]})");
    Write("templates/test/Audio.json", R"({"name": "Audio", "components": [
        {"type": "AudioController", "PredefinedAudioObject": "templates/test/Player"}]})");
    Write("templates/test/Shadow.json", R"({"name": "Shadow", "components": [
        {"type": "ShadowActor", "_actorType": "SHADOW"}, {"type": "StateRecorder"}]})");
    for (const char* kind : {"PICKUP_BONUS_GOLD", "DIAMOND", "POWERUP"})
      Write(std::string("templates/test/") + kind + ".json",
            std::string(R"({"name": ")") + kind + R"(", "components": [{"type": "Actor", "_actorType": ")" +
                kind + R"("}, {"type": "Rigidbody2D"}]})");
    engine->Instantiate(nw::TemplateRef{"templates/test/Audio"})->SetActive(true);
    audio = AudioController::Instance(World());

    nw::GameObject* f = World().CreateObject("Factory");
    f->SetActive(false);
    f->AddComponent<ActorFactory>()->_ActorTypeGroups = {
        {ActorType::SHADOW, {{"templates/test/Shadow"}}},
        {ActorType::PICKUP_BONUS_GOLD, {{"templates/test/PICKUP_BONUS_GOLD"}}},
        {ActorType::DIAMOND, {{"templates/test/DIAMOND"}}},
        {ActorType::POWERUP, {{"templates/test/POWERUP"}}}};
    f->SetActive(true);
    scene = World().CreateObject("Scene")->AddComponent<TestScene>();
    counter = World().CreateObject("Counter")->AddComponent<GameCounter>();

    nw::GameObject* h = World().CreateObject("Hero");
    h->SetActive(false);
    hero = h->AddComponent<HeroActor>();
    h->AddComponent<MoveBehaviour>();
    h->AddComponent<nw::Rigidbody2D>()->SetGravityScale(0);
    nw::GameObject* anchor = World().CreateObject("CursePosition", h);
    anchor->SetLocalPosition({0, 0.78f, 0});
    hero->_CursePosition = nw::Handle<nw::GameObject>(anchor);
    h->SetActive(true);
    Step();
    hero->GoAlive();
  }
  ~BossFixture() override {
    nightwick::SingletonComponent<nightwick::GameCounter>::Forget();
    nightwick::SingletonComponent<nightwick::ActorFactory>::Forget();
  }

  /// Steps for `seconds` of game time (whole physics steps).
  void Wait(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
  /// A shadow from the factory handed to the counter.
  nightwick::ShadowActor* AddShadow() {
    using namespace nightwick;
    auto* s = dynamic_cast<ShadowActor*>(ActorFactory::Instance(World())->CreateActor(ActorType::SHADOW));
    counter->AddShadow(s);
    return s;
  }
  static std::string StateOf(const nightwick::Actor* a) {
    return a && a->CurrentState() ? a->CurrentState()->StateName() : "";
  }
  void Fire(const char* event) { nightwick::LumControlCenter::Instance().FireEvent(event, {}); }

  nightwick::AudioController* audio = nullptr;
  nightwick::GameCounter* counter = nullptr;
  nightwick::HeroActor* hero = nullptr;
  TestScene* scene = nullptr;
};

}  // namespace bosstest
