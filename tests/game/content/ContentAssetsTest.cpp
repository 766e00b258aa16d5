// Checks that what content names exists among the built assets: sprites, sounds, music, shadow frames,
// and glyphs for every text the game shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "audio/SoundEnum.h"
#include "nw/core/Engine.h"
#include "nw/render/Renderer.h"
#include "ui/SettingsUI.h"

namespace fs = std::filesystem;

namespace {

fs::path ContentDir() {
  return std::getenv("NW_CONTENT_DIR") ? std::getenv("NW_CONTENT_DIR") : "content";
}
fs::path AssetDir() {
  return std::getenv("NW_ASSET_DIR") ? std::getenv("NW_ASSET_DIR") : "assets";
}

// Parsing accepts comments and does not throw. A missing file reads as empty text and gives a
// discarded value, so callers must check the result before using it.
nw::Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return nw::Json::parse(ss.str(), nullptr, false, true);
}

/// Every JSON file the game reads (art and sound sources are the pipeline's, not the game's).
std::vector<fs::path> GameContentFiles() {
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator(ContentDir())) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    const auto rel = fs::relative(e.path(), ContentDir()).string();
    // The path is taken relative to the content root, so only the top-level art and audio folders
    // are left out; a folder of the same name deeper down is still read.
    if (rel.starts_with("art/") || rel.starts_with("audio/")) continue;
    out.push_back(e.path());
  }
  // Directory order is unspecified, so sorting keeps the order of reported failures the same from
  // run to run.
  std::sort(out.begin(), out.end());
  return out;
}

struct Named {
  std::string name;
  std::string where;
};

// The whole key must match, not just a part of it: "_heroSprite" counts as a sprite key,
// "IconSize" does not.
bool IsSpriteKey(const std::string& key) {
  static const std::regex re(
      "(_?[A-Za-z]*Sprite[A-Za-z]*|_?[A-Za-z]*Picture|_?Image|_?Icon|frames|sprite|_?[A-Za-z]*Sprites|"
      "highlighted|pressed|selected|disabled)");
  return std::regex_match(key, re);
}
bool IsTextKey(const std::string& key) {
  static const std::regex re("(_Text|_Cn|_En|_Chinese|_English|text|cn|en)");
  return std::regex_match(key, re);
}

// `parent` is the key of the object (or array of objects) holding `key`: a localized entry's "Resource" is
// a sprite in "_localizedTextures" and words in "_localizedTexts".
void Collect(const nw::Json& j, const std::string& where, const std::string& key, const std::string& parent,
             std::vector<Named>& sprites, std::vector<Named>& files, std::vector<Named>& texts) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      Collect(it.value(), where, it.key(), key, sprites, files, texts);
  } else if (j.is_array()) {
    // Elements keep the array's own key. In "_localizedTextures": [{"Resource": "x"}] the object
    // is visited under "_localizedTextures", which then becomes the parent of "Resource", so "x"
    // is filed as a sprite.
    for (auto& x : j) Collect(x, where, key, parent, sprites, files, texts);
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.empty()) return;
    const bool localizedSprite = key == "Resource" && parent == "_localizedTextures";
    const bool localizedText = key == "Resource" && parent == "_localizedTexts";
    // The order of these tests matters. A file ending wins over the key, so a sprite key holding
    // "a.png" is looked up on disk, and a name with a slash is not taken for an atlas sprite.
    if (s.ends_with(".wav") || s.ends_with(".ogg") || s.ends_with(".png"))
      files.push_back({s, where + " " + key});
    else if ((IsSpriteKey(key) || localizedSprite) && s.find('/') == std::string::npos)
      sprites.push_back({s, where + " " + key});
    else if (IsTextKey(key) || localizedText)
      texts.push_back({s, where + " " + key});
  }
}

class ContentAssets : public ::testing::Test {
 protected:
  // Runs once for the whole suite, as loading the atlases and reading all content for every test
  // would be wasteful. The tests share the engine and the three lists and must only read them.
  static void SetUpTestSuite() {
    nw::EngineConfig cfg;
    cfg.contentDir = ContentDir();
    cfg.assetDir = AssetDir();
    engine = new nw::Engine(cfg);
    renderer = &engine->AddModule(std::make_unique<nw::Renderer>(*engine));
    for (auto& f : GameContentFiles()) {
      const nw::Json j = ReadJson(f);
      ASSERT_FALSE(j.is_discarded()) << f << " is not valid JSON";
      Collect(j, fs::relative(f, ContentDir()).string(), "", "", sprites, files, texts);
    }
  }
  static void TearDownTestSuite() {
    // The engine owns the renderer module, so the renderer pointer is dead after this and needs no
    // delete of its own.
    delete engine;
    engine = nullptr;
  }
  static inline nw::Engine* engine = nullptr;
  static inline nw::Renderer* renderer = nullptr;
  static inline std::vector<Named> sprites, files, texts;
};

TEST_F(ContentAssets, AtlasesLoaded) {
  ASSERT_TRUE(renderer->IsReady());
  // The number is only a floor that tells built assets from missing ones, and need not follow each
  // added sprite.
  EXPECT_GT(renderer->SpriteNames().size(), 500u) << "assets not built? looked in " << AssetDir();
}

TEST_F(ContentAssets, EverySpriteContentNamesExists) {
  const auto all = renderer->SpriteNames();
  for (auto& s : sprites) {
    if (s.name.ends_with('*')) {  // a prefix pattern ("hero*") must match something
      const std::string prefix = s.name.substr(0, s.name.size() - 1);
      EXPECT_TRUE(
          std::any_of(all.begin(), all.end(), [&](const std::string& n) { return n.starts_with(prefix); }))
          << s.name << " named in " << s.where;
      continue;
    }
    EXPECT_TRUE(renderer->FindSprite(s.name)) << s.name << " named in " << s.where;
  }
}

TEST_F(ContentAssets, EveryFileContentNamesExists) {
  for (auto& f : files) EXPECT_TRUE(fs::exists(AssetDir() / f.name)) << f.name << " named in " << f.where;
}

TEST_F(ContentAssets, EveryHeroBodyFrameHasItsShadowFrame) {
  static const std::regex body(R"(hero\d\d_(born|idle|run|jump|rise|fall|land|spin|dead|revive)_\d\d)");
  int bodies = 0;
  for (const auto& name : renderer->SpriteNames()) {
    if (!std::regex_match(name, body)) continue;
    ++bodies;
    const size_t last = name.rfind('_');
    // The shadow marker goes in front of the frame number: hero01_run_03 is split at its last
    // underscore and becomes hero01_run_影子_03.
    const std::string shadow = name.substr(0, last) + "_影子" + name.substr(last);
    const nw::Sprite* a = renderer->FindSprite(name);
    const nw::Sprite* b = renderer->FindSprite(shadow);
    ASSERT_TRUE(b) << "no shadow frame " << shadow;
    // Width and pivot must agree between the two frames, while height is not compared, so a shadow
    // may be flatter than its body.
    EXPECT_EQ(a->rect.w, b->rect.w) << shadow;
    EXPECT_EQ(a->pivot, b->pivot) << shadow;
  }
  EXPECT_GE(bodies, 9 * 30);  // nine skins, every frame of each
}

TEST_F(ContentAssets, EverySoundAndMusicIdHasItsOwnFile) {
  const nw::Json manifest = ReadJson(AssetDir() / "audio" / "manifest.json");
  ASSERT_TRUE(manifest.is_object()) << "no audio manifest in " << AssetDir();
  std::set<std::string> seen;
  // The set of seen files is shared by both calls, so one file serving as a sound and as music
  // fails too. A missing id ends only that table's loop, and the other table is still checked.
  auto check = [&](const char* table, int count) {
    for (int id = 1; id <= count; ++id) {
      const auto& entry = manifest[table][std::to_string(id)];
      ASSERT_TRUE(entry.is_object()) << table << " id " << id << " missing";
      const std::string file = entry["file"].get<std::string>();
      EXPECT_TRUE(fs::exists(AssetDir() / file)) << file;
      EXPECT_GT(entry["length"].get<double>(), 0.0) << file;
      EXPECT_TRUE(seen.insert(file).second) << file << " used twice";
    }
  };
  const auto soundMembers = static_cast<int>(nightwick::EnumEntries(nightwick::SoundEnum{}).size());
  // Ids are taken to run from 1 without gaps, so the member count less NONE is also the highest
  // sound id.
  check("sounds", soundMembers - 1);  // all but NONE
  check("music", 9);
}

/// Every code point of `s` that the font lacks, as "U+XXXX".
std::vector<std::string> MissingGlyphs(nw::Renderer& renderer, const std::string& s) {
  std::vector<std::string> missing;
  for (size_t i = 0; i < s.size();) {
    // The lead byte gives the sequence length and the top bits, and each following byte adds six
    // more. For E5 BD B1 the value goes from 0x05 to 0x17D to 0x5F71, which is 影.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    int len = 1;
    if (c >= 0xF0)
      cp = c & 0x07, len = 4;
    else if (c >= 0xE0)
      cp = c & 0x0F, len = 3;
    else if (c >= 0xC0)
      cp = c & 0x1F, len = 2;
    // The bound on i + k stops a sequence cut off at the end of the string from reading past it;
    // adding the full length to i then ends the loop.
    for (int k = 1; k < len && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    if (cp == ' ' || cp == '\n' || cp < 0x20) continue;
    if (!renderer.Text().HasGlyph(cp)) {
      std::ostringstream u;
      u << "U+" << std::hex << static_cast<uint32_t>(cp);
      missing.push_back(u.str());
    }
  }
  return missing;
}

// The settings screen writes key and button names at run time, in both languages.
TEST_F(ContentAssets, EveryKeyAndButtonLabelHasGlyphs) {
  // Every scancode is tried, including those no keyboard sends. An empty label passes, as it has
  // no glyph to miss.
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key)
    for (const auto language : {nightwick::LanguageEnum::CHINESE, nightwick::LanguageEnum::ENGLISH}) {
      const std::string label = nightwick::SettingsUI::KeyLabel(key, language);
      EXPECT_TRUE(MissingGlyphs(*renderer, label).empty()) << "key " << key << " \"" << label << "\"";
    }
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
    EXPECT_TRUE(MissingGlyphs(*renderer, nightwick::SettingsUI::PadLabel(button)).empty()) << button;
}

TEST_F(ContentAssets, EveryTextHasGlyphsInTheFont) {
  for (auto& t : texts) {
    const std::string& s = t.name;
    // The decoding is the same as in MissingGlyphs and must stay in step with it. Here each
    // missing glyph is reported by itself, along with the text and the place in the content that
    // holds it.
    for (size_t i = 0; i < s.size();) {
      // Decode one UTF-8 code point.
      const unsigned char c = static_cast<unsigned char>(s[i]);
      char32_t cp = c;
      int len = 1;
      if (c >= 0xF0)
        cp = c & 0x07, len = 4;
      else if (c >= 0xE0)
        cp = c & 0x0F, len = 3;
      else if (c >= 0xC0)
        cp = c & 0x1F, len = 2;
      for (int k = 1; k < len && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += len;
      if (cp == ' ' || cp == '\n' || cp < 0x20) continue;
      EXPECT_TRUE(renderer->Text().HasGlyph(cp))
          << "U+" << std::hex << static_cast<uint32_t>(cp) << " in \"" << s << "\" (" << t.where << ")";
    }
  }
}

}  // namespace
