#include <algorithm>
#include <array>
#include <vector>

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

// ---- Pixels files: the page stored as deflated RGBA rows beside its picture ----

/// A pixels file of `w` × `h` pixels painted by `paint`, deflated in stored blocks (valid zlib the
/// reader must inflate like any other).
template <class F>
std::vector<uint8_t> PixelsFile(uint32_t w, uint32_t h, F paint) {
  std::vector<uint8_t> rgba;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const SDL_Color c = paint(static_cast<int>(x), static_cast<int>(y));
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  std::vector<uint8_t> out = {'N', 'W', 'P', 'X'};
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(1);
  u32(w);
  u32(h);
  out.insert(out.end(), {0x78, 0x01});
  for (size_t at = 0; at < rgba.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, rgba.size() - at);
    const bool last = at + n == rgba.size();
    out.push_back(last ? 1 : 0);
    out.insert(out.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
    out.insert(out.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at),
               rgba.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;  // Adler-32, stored big-endian
  for (uint8_t v : rgba) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = b << 16 | a;
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(adler >> (8 * i)));
  return out;
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The RGBA bytes of the pixel at (x, y) of a page texture.
std::array<uint8_t, 4> PagePixel(const nw::Texture& t, int x, int y) {
  EXPECT_NE(t.SoftwarePixels(), nullptr);
  if (!t.SoftwarePixels()) return {};
  const auto* p =
      static_cast<const uint8_t*>(t.SoftwarePixels()) + static_cast<size_t>(y) * t.SoftwarePitch() + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

constexpr char kPixelsAtlas[] =
    R"({"texture": "page.png", "pixels": "page.pixels", "sprites": {"sq": {"rect": [0, 0, 16, 16]}}})";

TEST_F(BrokenAtlas, AnAtlasWithAPixelsFileTakesItsPageFromThere) {
  // Blue in the pixels file where the picture is red: the texture shows which one was read.
  WriteBytes(dir / "page.pixels", PixelsFile(80, 16, [](int x, int y) -> SDL_Color {
               return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255, 200};
             }));
  ASSERT_TRUE(Load("px.json", kPixelsAtlas));
  const nw::Sprite* sq = renderer->FindSprite("sq");
  ASSERT_NE(sq, nullptr);
  EXPECT_EQ(sq->texture->Width(), 80);
  EXPECT_EQ(PagePixel(*sq->texture, 0, 0), (std::array<uint8_t, 4>{0, 0, 255, 200}));
  EXPECT_EQ(PagePixel(*sq->texture, 79, 15), (std::array<uint8_t, 4>{79, 15, 255, 200}));
  EXPECT_FALSE(Load("escape.json", R"({"texture": "page.png", "pixels": "../x.pixels", "sprites": {}})"));
  EXPECT_FALSE(Load("notname.json", R"({"texture": "page.png", "pixels": 7, "sprites": {}})"));
}

TEST_F(BrokenAtlas, ADamagedPixelsFileLeavesThePictureToLoad) {
  auto blue = [](int, int) -> SDL_Color { return {0, 0, 255, 255}; };
  const std::vector<uint8_t> good = PixelsFile(80, 16, blue);
  auto with = [&](size_t at, uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a pixels file", with(0, 'X')},
      {"another version", with(4, 2)},
      {"no width", with(8, 0)},
      {"wider than a page may be", with(9, 0x20)},  // 8272 px
      {"taller than its pixels", with(12, 17)},
      {"shorter than its pixels", with(12, 15)},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 100)},
      {"a bad checksum", with(good.size() - 1, static_cast<uint8_t>(good.back() ^ 1))},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "bad" + std::to_string(n++);
    WriteBytes(dir / (name + ".pixels"), c.bytes);
    // Each atlas has a picture of its own, so none shares a page loaded before.
    fs::copy_file(dir / "page.png", dir / (name + ".png"), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Load(name + ".json", R"({"texture": ")" + name + R"(.png", "pixels": ")" + name +
                                         R"(.pixels", "sprites": {")" + name +
                                         R"(": {"rect": [0, 0, 16, 16]}}})"));
    const nw::Sprite* s = renderer->FindSprite(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PagePixel(*s->texture, 0, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));  // the picture's red
  }
}

TEST_F(BrokenAtlas, APageLoadedWhenDrawnInflatesOnItsFirstDrawOnly) {
  // Green in the pixels file: what the sprite shows once drawn.
  WriteBytes(dir / "late.pixels", PixelsFile(80, 16, [](int, int) -> SDL_Color { return {0, 255, 0, 255}; }));
  fs::copy_file(dir / "page.png", dir / "late.png", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(Load("late.json", R"({"texture": "late.png", "pixels": "late.pixels", "loadWhenDrawn": true,
      "pixelsPerUnit": 16, "sprites": {"late": {"rect": [0, 0, 16, 16]}}})"));
  const nw::Sprite* late = renderer->FindSprite("late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->texture->Width(), 80);  // its size is known before its pixels
  EXPECT_FALSE(late->texture->Filled());
  MakeCamera();
  engine->Frame(1.0 / 60);
  EXPECT_FALSE(late->texture->Filled()) << "nothing drew it yet";
  MakeSprite("late", {0, 0, 0});
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(late->texture->Filled());
  EXPECT_EQ(Probe({0, 0}), kGreen);
  EXPECT_FALSE(Load("badflag.json", R"({"texture": "late.png", "loadWhenDrawn": "yes", "sprites": {}})"));
}

TEST_F(BrokenAtlas, APageFoundDamagedWhenFirstDrawnDrawsNothing) {
  // The header is sound, so the page is taken; its stream is not, which shows only when inflated.
  std::vector<uint8_t> bytes = PixelsFile(80, 16, [](int, int) -> SDL_Color { return {0, 255, 0, 255}; });
  bytes.resize(bytes.size() - 200);
  WriteBytes(dir / "cut.pixels", bytes);
  fs::copy_file(dir / "page.png", dir / "cut.png", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(Load("cut.json", R"({"texture": "cut.png", "pixels": "cut.pixels", "loadWhenDrawn": true,
      "pixelsPerUnit": 16, "sprites": {"cut": {"rect": [0, 0, 16, 16]}}})"));
  MakeCamera({0, 0, -10}, nw::Color{0, 0, 1, 1});
  MakeSprite("cut", {0, 0, 0});
  engine->Frame(1.0 / 60);
  const nw::Sprite* cut = renderer->FindSprite("cut");
  EXPECT_TRUE(cut->texture->Filled());
  EXPECT_EQ(cut->texture->Native(), nullptr);
  EXPECT_EQ(Probe({0, 0}), kBlue);  // the background
}

TEST_F(BrokenAtlas, AScenePageLetsGoWhenTheSceneEndsAndComesBackWhenDrawn) {
  WriteBytes(dir / "menu.pixels", PixelsFile(80, 16, [](int, int) -> SDL_Color { return {0, 255, 0, 255}; }));
  fs::copy_file(dir / "page.png", dir / "menu.png", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(Load("menu.json", R"({"texture": "menu.png", "pixels": "menu.pixels", "loadWhenDrawn": true,
      "releasedWithScene": true, "pixelsPerUnit": 16, "sprites": {"menu": {"rect": [0, 0, 16, 16]}}})"));
  EXPECT_FALSE(Load("badscene.json", R"({"texture": "menu.png", "releasedWithScene": 1, "sprites": {}})"));
  const nw::Texture* page = renderer->FindSprite("menu")->texture;
  const nw::Texture* kept = renderer->FindSprite("red")->texture;  // an atlas loaded at start
  fs::create_directories(TestAssets() / "scenes");
  WriteText(TestAssets() / "scenes" / "Empty.json", R"({"objects": []})");
  ASSERT_TRUE(engine->Scenes().LoadNow("Empty"));
  MakeCamera();
  MakeSprite("menu", {0, 0, 0});
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(page->Filled());
  EXPECT_EQ(Probe({0, 0}), kGreen);

  ASSERT_TRUE(engine->Scenes().LoadNow("Empty"));  // the same scene again keeps its pages
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(page->Filled());

  // Another scene: the page goes before the scene's first frame draws; what it draws comes back.
  WriteText(TestAssets() / "scenes" / "Other.json", R"({"objects": []})");
  ASSERT_TRUE(engine->Scenes().LoadNow("Other"));
  engine->Frame(1.0 / 60);
  EXPECT_FALSE(page->Filled());
  EXPECT_TRUE(kept->Filled());
  ASSERT_TRUE(engine->Scenes().LoadNow("Empty"));
  MakeCamera();
  MakeSprite("menu", {0, 0, 0});
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(page->Filled());
  EXPECT_EQ(Probe({0, 0}), kGreen);
}

// Lookups are remembered by the renderer: every name must still answer its own sprite when many names
// share a remembered slot, and a name unknown so far must be found once an atlas brings it.
TEST_F(BrokenAtlas, RememberedLookupsAnswerEveryNameWithItsOwnSprite) {
  std::string sprites;
  std::vector<std::string> names;
  for (const char* clip : {"mob_walk", "hero_00_run", "boss_cast", "fx", "a"})
    for (int frame = 0; frame < 80; ++frame) {
      const std::string name = std::string(clip) + "_" + (frame < 10 ? "0" : "") + std::to_string(frame);
      sprites += (sprites.empty() ? "" : ",") +
                 ("\"" + name + "\": {\"rect\": [" + std::to_string(frame % 64) + ", 0, 1, 1]}");
      names.push_back(name);
    }
  ASSERT_TRUE(Load("frames.json", R"({"texture": "page.png", "sprites": {)" + sprites + "}}"));
  EXPECT_EQ(renderer->FindSprite("late_00"), nullptr);

  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i < names.size(); ++i) {
      // Interleaved so that each lookup may meet another name in its slot.
      const std::string& name = names[(i * 7 + pass) % names.size()];
      const nw::Sprite* s = renderer->FindSprite(name);
      ASSERT_NE(s, nullptr) << name;
      EXPECT_EQ(s->name, name);
      EXPECT_EQ(renderer->FindSprite(name), s);
    }
  EXPECT_EQ(renderer->FindSprite("mob_walk_0"), nullptr);  // a prefix of known names
  EXPECT_EQ(renderer->FindSprite(""), nullptr);

  // A second atlas: a new name is found after a miss; a taken name keeps the first atlas's sprite.
  const nw::Sprite* first = renderer->FindSprite("mob_walk_03");
  ASSERT_TRUE(Load("late.json", R"({"texture": "page.png", "sprites": {
      "late_00": {"rect": [5, 0, 2, 2]}, "mob_walk_03": {"rect": [9, 0, 3, 3]}}})"));
  ASSERT_NE(renderer->FindSprite("late_00"), nullptr);
  EXPECT_EQ(renderer->FindSprite("late_00")->rect.x, 5);
  EXPECT_EQ(renderer->FindSprite("mob_walk_03"), first);

  // A sprite renderer set by name across frames shows each frame, and none for an unknown name.
  nw::SpriteRenderer* shown = MakeSprite("red", {0, 0, 0});
  for (const std::string& name : {names[0], names[81], names[0], std::string("late_00")}) {
    shown->SetSpriteByName(name);
    ASSERT_NE(shown->GetSprite(), nullptr);
    EXPECT_EQ(shown->GetSprite()->name, name);
    EXPECT_EQ(shown->_Sprite, name);
  }
  shown->SetSpriteByName("nope");
  EXPECT_EQ(shown->GetSprite(), nullptr);
  EXPECT_EQ(shown->_Sprite, "nope");
}
