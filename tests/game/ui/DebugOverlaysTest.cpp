// The development overlays (frame rate, touches, accelerometer, a random line, the sprite stress test and
// the keys that bring them up with --debug-keys), the counting numbers of the screens, and the title a
// finished run gives its recording.
#include <SDL.h>

#include <memory>
#include <set>
#include <string>

#include "UiFixture.h"
#include "app/LaunchOptions.h"
#include "nw/core/World.h"
#include "nw/ui/Text.h"
#include "services/ReplayService.h"
#include "ui/CountingText.h"
#include "ui/DebugOverlays.h"

namespace uitest {
namespace {

using nightwick::AccelerationView;
using nightwick::FPSUI;

bool Near(nw::Vec3 a, nw::Vec3 b) {
  return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f && std::abs(a.z - b.z) < 0.05f;
}

TEST(FPSUITest, ColoursAgainstTheTargetAndFormat) {
  // With a target of 50 the limits are 40 and 30, and both belong to the better colour: 40 is
  // green and 39.9 yellow, 30 is yellow and 29.9 red. Colours are compared with each other, so the
  // palette can change without touching the test.
  const nw::Color green = FPSUI::RateColor(60, 50), yellow = FPSUI::RateColor(39.9f, 50),
                  red = FPSUI::RateColor(29.9f, 50);
  EXPECT_EQ(FPSUI::RateColor(40, 50), green) << "0.8 of the target is green";
  EXPECT_NE(yellow, green);
  EXPECT_EQ(FPSUI::RateColor(30, 50), yellow) << "0.6 of the target is yellow";
  EXPECT_NE(red, yellow);
  EXPECT_EQ(FPSUI::Format(59.94f), "FPS:59.9");
}

TEST(AccelerationViewTest, TheRotationFromStraightDownOntoTheReading) {
  EXPECT_TRUE(Near(AccelerationView::DownToEuler({0, -1, 0}), {0, 0, 0}));
  // The reading's length does not matter, only its direction: turning straight down by 90 degrees
  // about z gives the positive x axis.
  EXPECT_TRUE(Near(AccelerationView::DownToEuler({2, 0, 0}), {0, 0, 90})) << "a quarter turn about z";
  EXPECT_TRUE(Near(AccelerationView::DownToEuler({0, 0, -1}), {90, 0, 0})) << "a quarter turn about x";
  // A half turn about y followed by one about z equals a half turn about x. Near compares the
  // angles one by one, so (180, 0, 0) would fail here although it is the same rotation.
  EXPECT_TRUE(Near(AccelerationView::DownToEuler({0, 1, 0}), {0, 180, 180})) << "upside down: half a turn";
  EXPECT_TRUE(Near(AccelerationView::DownToEuler({0, 0, 0}), {0, 0, 0})) << "no reading";
  const auto lines = AccelerationView::Lines({1, 0, 0});
  EXPECT_EQ(lines[0], "x:1.000");
  EXPECT_EQ(lines[1], "y:0.000");
  EXPECT_EQ(lines[5], "RZ:90.0");
}

class DebugOverlaysTest : public UiFixture {
 protected:
  nw::GameObject* Make(const char* name) {
    nw::GameObject* o = engine->GetWorld().CreateObject(name);
    return o;
  }
};

TEST_F(DebugOverlaysTest, FPSUIMeasuresHalfSecondsSetsTheTargetAndStaysOne) {
  nw::GameObject* first = Make("FPS");
  nw::ui::Text* text = first->AddComponent<nw::ui::Text>();
  FPSUI* fps = first->AddComponent<FPSUI>();
  fps->FPSText = text;
  fps->_TargetFrameRate = 50;
  Frames(1);
  EXPECT_EQ(engine->GetTime().TargetFrameRate(), 50);
  // Forty frames are 0.67 s, enough for one half-second interval to finish. Thirty frames over 0.5
  // s give 60; counting the opening frame as well would give 62. The target of 50 does not slow
  // the test's frames.
  Frames(40);
  ASSERT_TRUE(fps->Rate().has_value());
  EXPECT_NEAR(*fps->Rate(), 60, 0.01) << "frames after the interval began, over its length";
  EXPECT_EQ(text->GetText(), "FPS:60.0");
  EXPECT_EQ(text->GetColor(), FPSUI::RateColor(60, 50));

  nw::GameObject* second = Make("FPS2");
  second->AddComponent<FPSUI>();
  // The handle turns empty when its object is destroyed, whereas the raw pointer could not be
  // checked after that.
  nw::Handle<nw::GameObject> extra(second);
  Frames(1);
  EXPECT_TRUE(extra.IsEmpty()) << "a second frame-rate display removes itself";

  nw::GameObject* lone = Make("Lone");
  // Clears the record of the first display before the next one is added. Otherwise the new one
  // could count as a duplicate and remove itself before its Enabled flag is read.
  nightwick::SingletonComponent<FPSUI>::Forget();
  engine->GetWorld().Destroy(first);
  FPSUI* textless = lone->AddComponent<FPSUI>();
  Frames(2);
  EXPECT_FALSE(textless->Enabled()) << "without a text it switches itself off";
}

TEST_F(DebugOverlaysTest, TouchBoxesStackDownAndARandomTextPicksOneOfItsLines) {
  nightwick::TouchView view;
  view._Origin = {10, 20};
  EXPECT_EQ(view.Box(0).y, 20);
  EXPECT_EQ(view.Box(1).y - view.Box(0).y, 27) << "25 high, 2 apart";
  EXPECT_EQ(view.Box(1).w, 200);

  const std::set<std::string> lines = {"one", "two", "three"};
  std::set<std::string> seen;
  // Each object draws its own line when it starts. If the three lines are equally likely, twelve
  // equal draws happen about once in 177,000 runs.
  for (int i = 0; i < 12; ++i) {
    nw::GameObject* o = Make("Line");
    nw::ui::Text* text = o->AddComponent<nw::ui::Text>();
    auto* random = o->AddComponent<nightwick::RandomText>();
    random->_Texts.assign(lines.begin(), lines.end());
    Frames(1);
    seen.insert(text->GetText());
  }
  // std::includes needs both ranges sorted, which the sets guarantee. It shows that no text
  // outside the list was drawn.
  EXPECT_TRUE(std::includes(lines.begin(), lines.end(), seen.begin(), seen.end()));
  EXPECT_GE(seen.size(), 2u) << "drawn, not fixed";
}

TEST_F(DebugOverlaysTest, TheSpriteStressTestMakesShortLivedCopiesOfItsTemplates) {
  nw::GameObject* o = Make("Bug");
  auto* bug = o->AddComponent<nightwick::SpriteBug>();
  bug->_Templates = {{"templates/debug/StressSprite"}};
  Frames(1);
  // The list has one template, so 0 is its only valid index. Indexes on either side of it and a
  // negative count must create nothing and return 0.
  EXPECT_EQ(bug->TestSprites(1, 5), 0) << "an index past the list makes nothing";
  EXPECT_EQ(bug->TestSprites(-1, 5), 0);
  EXPECT_EQ(bug->TestSpriteA(-3), 0);
  ASSERT_EQ(bug->TestSpriteA(3), 3);
  std::vector<nw::GameObject*> copies;
  for (nw::GameObject* root : engine->GetWorld().Roots())
    if (root->Name() == "StressSprite") copies.push_back(root);
  // Stops the test here if copies are missing, because the third one is indexed next.
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[2]->Position().x, 2);
  EXPECT_EQ(copies[2]->Position().y, 1);
  nw::Handle<nw::GameObject> last(copies[2]);
  // 66 frames are 1.1 s, just past the copies' lifetime of one second.
  Frames(66);
  EXPECT_TRUE(last.IsEmpty()) << "gone after a second";
}

TEST_F(DebugOverlaysTest, WithDebugKeysF8ShowsTheOverlayAndF9RunsTheStressTest) {
  apptest::ForgetProcessState();
  engine.reset();
  apptest::ForgetProcessState();
  // The fixture has already started a game without the debug option, so the engine is built again.
  // The options module must be in place before StartGame for the debug tools to appear.
  MakeEngine();
  engine->AddModule(std::make_unique<nw::Animation>());
  engine->AddModule(std::make_unique<nw::ui::EventSystem>(*engine));
  engine->AddModule(std::make_unique<nightwick::LaunchOptions>()).debugKeys = true;
  StartGame();
  Frames(2);
  nw::GameObject* tools = engine->GetWorld().FindRoot("DebugTools");
  ASSERT_NE(tools, nullptr);
  nw::GameObject* overlay = tools->FindChild("Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->ActiveSelf());
  // Press and release arrive on separate frames, and the key is up again when the tap ends. The
  // second F8 therefore counts as a new press.
  auto tap = [&](SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    input->Inject(e);
    Frames(1);
    e.type = SDL_KEYUP;
    input->Inject(e);
    Frames(1);
  };
  tap(SDL_SCANCODE_F8);
  EXPECT_TRUE(overlay->ActiveSelf());
  tap(SDL_SCANCODE_F9);
  size_t copies = 0;
  // Each comparison adds 0 or 1. The count is taken two frames after the press, long before the
  // copies expire.
  for (nw::GameObject* root : engine->GetWorld().Roots()) copies += root->Name() == "StressSprite";
  EXPECT_EQ(copies, 500u);
  tap(SDL_SCANCODE_F8);
  EXPECT_FALSE(overlay->ActiveSelf());
}

// ---- Counting numbers ----

TEST_F(DebugOverlaysTest, ACountingNumberCountsToEachValueAndAPlainTextJumps) {
  nw::GameObject* o = Make("Number");
  nw::ui::Text* text = o->AddComponent<nw::ui::Text>();
  auto* counter = o->AddComponent<nightwick::CountingText>();
  counter->_Prefix = "+";
  counter->_Suffix = " Coins";
  Frames(1);
  nightwick::CountingText::Set(text, 10, true);
  EXPECT_EQ(text->GetText(), "+10 Coins") << "the first number shows at once";
  nightwick::CountingText::Set(text, 110, true);
  // Six frames are 0.1 s, which must fall inside the count: the shown number lies strictly between
  // 10 and 110. After 30 more frames, 0.6 s in all, the count must be over and the scale exactly 1
  // again.
  Frames(6);
  EXPECT_TRUE(counter->Counting());
  EXPECT_GT(counter->Shown(), 10);
  EXPECT_LT(counter->Shown(), 110);
  EXPECT_GT(o->LocalScale().x, 1) << "it pops while it counts";
  Frames(30);
  EXPECT_EQ(text->GetText(), "+110 Coins");
  EXPECT_EQ(o->LocalScale().x, 1);
  nightwick::CountingText::Set(text, 200, true);
  Frames(2);
  o->SetActive(false);  // cut short: it shows where it was going
  EXPECT_EQ(text->GetText(), "+200 Coins");

  nw::GameObject* plain = Make("Plain");
  nw::ui::Text* bare = plain->AddComponent<nw::ui::Text>();
  // Without a counting component the number is written straight away, with no prefix or suffix,
  // even though counting was requested.
  nightwick::CountingText::Set(bare, -42, true);
  EXPECT_EQ(bare->GetText(), "-42");
  nightwick::CountingText::Set(nullptr, 5, true);  // nothing to show it on
}

// ---- The recording's title ----

class TitleRecorder : public nightwick::IReplayService {
 public:
  bool Init() override { return true; }
  void StartRecord() override {}
  void StopRecord() override {}
  void PauseRecord() override {}
  void ResumeRecord() override {}
  void Preview() override {}
  void Discard() override {}
  void Share() override {}
  // Each call replaces the whole set, so the test sees only what the latest title contained.
  void SetMetadata(const nightwick::ReplayMetadata& m) override { metadata = m; }
  void SetMaxLengthSeconds(int32_t) override {}
  bool IsSupported() const override { return true; }
  bool IsReady() const override { return true; }
  bool IsRecording() const override { return false; }
  bool IsPaused() const override { return false; }
  void ShowService() override {}
  nightwick::ReplayMetadata metadata;
};

TEST(ReplayTitleTest, ARunsTitleNamesTheGameTheScoreTheDateAndANewRecord) {
  nightwick::ReplayService& replay = nightwick::ReplayService::Instance();
  // The service is shared by the whole process, so the test starts and ends with no recorder
  // installed.
  replay.SetService(nullptr);
  replay.SetTitle(12, true);  // without a recorder: nothing to label
  auto recorder = std::make_unique<TitleRecorder>();
  // Taken before ownership moves to the service. The pointer is good only until the recorder is
  // replaced at the end of the test.
  TitleRecorder* seen = recorder.get();
  replay.SetService(std::move(recorder));
  replay.SetTitle(12, true);
  EXPECT_EQ(std::get<std::string>(seen->metadata.at("gamename")), "Murkmoor|Nightwick");
  EXPECT_EQ(std::get<int32_t>(seen->metadata.at("score")), 12);
  EXPECT_FALSE(std::get<std::string>(seen->metadata.at("date")).empty());
  EXPECT_EQ(std::get<std::string>(seen->metadata.at("newrecord")), "My New Record: ");
  replay.SetTitle(3, false);
  // The entry must still be there with an empty text, since at() throws when a key is missing.
  EXPECT_EQ(std::get<std::string>(seen->metadata.at("newrecord")), "");
  replay.SetService(nullptr);
}

}  // namespace
}  // namespace uitest
