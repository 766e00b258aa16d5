#include "RenderFixture.h"

using namespace rendertest;

TEST_F(RenderTest, AtlasesInTheAssetFolderLoadAtStart) {
  const nw::Sprite* red = renderer->FindSprite("red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->rect, (nw::Rect{0, 0, 16, 16}));
  EXPECT_EQ(red->pivot, (nw::Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(red->pixelsPerUnit, 16);
  EXPECT_FLOAT_EQ(renderer->FindSprite("big")->pixelsPerUnit, 8);  // per-sprite override
  ASSERT_NE(red->texture, nullptr);
  EXPECT_EQ(red->texture->Width(), 80);
  EXPECT_EQ(renderer->FindSprite("nope"), nullptr);
  EXPECT_EQ(renderer->SpriteNames(),
            (std::vector<std::string>{"big", "blue", "corner", "green", "halves", "red", "white"}));
}

class BrokenAtlas : public RenderTest {
 protected:
  fs::path dir = TestAssets() / "broken";
  void SetUp() override {
    RenderTest::SetUp();
    fs::create_directories(dir);
    fs::copy_file(TestAssets() / "atlases" / "test.png", dir / "page.png",
                  fs::copy_options::overwrite_existing);
  }
  bool Load(const std::string& name, const std::string& json) {
    WriteText(dir / name, json);
    return renderer->LoadAtlas(dir / name);
  }
};

TEST_F(BrokenAtlas, DamagedAtlasesAreRefusedWithoutHarm) {
  EXPECT_FALSE(renderer->LoadAtlas(dir / "missing.json"));
  EXPECT_FALSE(Load("trunc.json", R"({"texture": "page.png", "sprites": {"a": {"rect": [0, 0,)"));
  EXPECT_FALSE(Load("notex.json", R"({"texture": "gone.png", "sprites": {"a": {"rect": [0, 0, 4, 4]}}})"));
  EXPECT_FALSE(Load("escape.json", R"({"texture": "../atlases/test.png", "sprites": {}})"));
  EXPECT_FALSE(Load("abs.json", R"({"texture": "/etc/passwd", "sprites": {}})"));
  EXPECT_FALSE(Load("nosprites.json", R"({"texture": "page.png"})"));
  EXPECT_FALSE(Load("badppu.json", R"({"texture": "page.png", "pixelsPerUnit": 0, "sprites": {}})"));
  EXPECT_FALSE(Load("array.json", R"([1, 2, 3])"));
  WriteText(dir / "notpng.png", "not a picture");
  EXPECT_FALSE(Load("badpng.json", R"({"texture": "notpng.png", "sprites": {"a": {"rect": [0, 0, 4, 4]}}})"));
  EXPECT_EQ(renderer->SpriteNames().size(), 7u);  // only the good atlas
}

TEST_F(BrokenAtlas, BadSpritesAreSkippedAndTheRestLoad) {
  EXPECT_TRUE(Load("mixed.json", R"({"texture": "page.png", "sprites": {
      "ok":       {"rect": [0, 0, 8, 8], "pivot": [0, 0], "border": [1, 2, 3, 4]},
      "outside":  {"rect": [70, 0, 16, 16]},
      "norect":   {"pivot": [0, 0]},
      "badpivot": {"rect": [0, 0, 8, 8], "pivot": "centre"},
      "zero":     {"rect": [0, 0, 0, 8]},
      "red":      {"rect": [16, 0, 16, 16]}}})"));
  const nw::Sprite* ok = renderer->FindSprite("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_FLOAT_EQ(ok->pixelsPerUnit, 48);  // the atlas default
  EXPECT_FLOAT_EQ(ok->border.top, 2);
  for (const char* bad : {"outside", "norect", "badpivot", "zero"})
    EXPECT_EQ(renderer->FindSprite(bad), nullptr) << bad;
  // A name already taken keeps its first sprite.
  EXPECT_EQ(renderer->FindSprite("red")->rect.x, 0);
}

TEST_F(RenderTest, MissingAtlasFolderLeavesAnEmptyCatalogue) {
  nw::EngineConfig cfg;
  cfg.assetDir = TestAssets() / "nowhere";
  nw::Engine e(cfg);
  auto& r = e.AddModule(std::make_unique<nw::Renderer>(e));
  EXPECT_TRUE(r.SpriteNames().empty());
  auto* o = e.GetWorld().CreateObject("A");
  auto* s = o->AddComponent<nw::SpriteRenderer>();
  s->SetSpriteByName("red");
  EXPECT_EQ(s->GetSprite(), nullptr);
  e.Frame(1.0 / 60);  // draws nothing, crashes nothing
  EXPECT_EQ(r.LoadAtlasFolder(TestAssets() / "atlases"), 1);
  s->SetSpriteByName("red");
  EXPECT_NE(s->GetSprite(), nullptr);
}
