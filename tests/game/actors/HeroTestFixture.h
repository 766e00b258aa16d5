#pragma once
// The actor fixture plus what the hero needs: its component types, the render component types, an input
// module, frames of exactly one physics step, and the game's real hero and pad content copied in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ActorTestFixture.h"
#include "actors/GamePad.h"
#include "actors/HeroActor.h"
#include "app/GameApplication.h"
#include "audio/AudioController.h"
#include "data/DataConfig.h"
#include "framework/Singleton.h"
#include "nw/input/Input.h"
#include "nw/physics/Physics.h"
#include "nw/render/Renderer.h"
#include "nw/ui/Ui.h"
#include "stage/SpriteManager.h"

namespace nightwick {
void RegisterHeroComponents(nw::ComponentRegistry& registry);
}

namespace herotest {

/// The repository's content folder (the tests read the committed hero content).
inline std::filesystem::path RepoContent() {
  return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "content";
}

struct HeroFixture : actortest::ActorFixture, ::testing::Test {
  HeroFixture() {
    nw::RegisterRenderComponents(engine->Registry());
    nw::RegisterUiComponents(engine->Registry());
    nightwick::RegisterHeroComponents(engine->Registry());
    input = &engine->AddModule(std::make_unique<nw::Input>());
    input->SetPhoneOverride(false);
  }
  ~HeroFixture() {
    nightwick::SingletonComponent<nightwick::HeroActor>::Forget();
    nightwick::SingletonComponent<nightwick::GamePad>::Forget();
    nightwick::SingletonComponent<nightwick::SpriteManager>::Forget();
    nightwick::SingletonComponent<nightwick::DataConfig>::Forget();
    nightwick::SingletonComponent<nightwick::GameApplication>::Forget();
    nightwick::SingletonComponent<nightwick::AudioController>::Forget();
  }

  /// Copies a file of the repository's content folder into the test's content folder.
  void CopyContent(const std::string& relPath) {
    std::ifstream in(RepoContent() / relPath);
    std::stringstream text;
    text << in.rdbuf();
    Write(relPath, text.str());
  }
  /// Copies the hero template with its smoke effect and the controllers of skin 0.
  void CopyHeroContent() {
    for (const char* p : {"templates/actors/Hero.json", "templates/fx/TransformSmoke.json",
                          "animators/hero_00.json", "animators/hero_transform_smoke.json"})
      CopyContent(p);
  }
  /// One frame of one physics step (0.02 s).
  void Step(int n = 1) { Frames(n, 0.02); }
  /// A key going down or up at the start of the next frame.
  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    input->Inject(e);
  }
  nw::Physics& Physics() { return *engine->Get<nw::Physics>(); }

  nw::Input* input = nullptr;
};

}  // namespace herotest
