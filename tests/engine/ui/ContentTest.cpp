/*
 * Builds UI screens from JSON through the engine's loader and checks that they behave as their
 * fields say. The good screen goes from parsed text to root objects, is adopted by the world and
 * copied, and is then driven with touches while listeners, sprites, tints and captured pixels are
 * compared with the text. The bad screen has to stop at the loader. The steps of the first test
 * build on each other: the toggle starts on, and the copy must be inactive before anything is
 * tapped.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.h"

using namespace uitest;

namespace {

// A small settings screen as content would write it: positions are anchored positions (y up).
const char* kScreen = R"([{
  "name": "SettingsUI",
  "components": [{"type": "Canvas", "_SortOrder": 2}],
  "children": [
    {"name": "Title", "position": [0, -40],
     "components": [{"type": "RectTransform", "_AnchorMin": [0, 1], "_AnchorMax": [1, 1], "_Pivot": [0.5, 1],
                     "_SizeDelta": [0, 60]},
                    {"type": "Text", "_Text": "设置 Settings", "_FontSize": 30, "_Alignment": "Center",
                     "_VerticalAlignment": "Middle", "_Shadow": true, "_RaycastTarget": false}]},
    {"name": "SoundButton", "position": [-100, 0],
     "components": [{"type": "RectTransform", "_SizeDelta": [120, 80]},
                    {"type": "Image", "_Sprite": "red", "_Type": "Sliced"},
                    {"type": "Toggle", "_IsOn": true, "_Graphic": {"object": "./Check"},
                     "_Transition": "SpriteSwap", "_PressedSprite": "blue", "_OnSprite": "green",
                     "_OffSprite": "red"}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform", "_SizeDelta": [20, 20]}]}]},
    {"name": "CloseButton", "position": [100, 0],
     "components": [{"type": "RectTransform", "_SizeDelta": [120, 80]},
                    {"type": "Button", "_TargetGraphic": {"object": "./Icon", "component": "Image"},
                     "_PressedColor": "#808080ff", "_FadeDuration": 0}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform", "_AnchorMin": [0, 0],
                                                  "_AnchorMax": [1, 1], "_SizeDelta": [0, 0]},
                                                 {"type": "Image"}]}]}
  ]}])";

TEST_F(UiTest, ScreensLoadFromContentWithTheirReferences) {
  std::vector<nw::GameObject*> roots;
  std::string error;
  ASSERT_TRUE(engine->Loader().BuildObjects("settings.json", nlohmann::json::parse(kScreen), roots, error))
      << error;
  // roots[0] is used next, so a wrong count has to end the test here.
  ASSERT_EQ(roots.size(), 1u);
  World().Adopt(roots[0]);
  nw::GameObject* screen = roots[0];
  auto* toggle = screen->FindChild("SoundButton")->GetComponent<nw::ui::Toggle>();
  auto* close = screen->FindChild("CloseButton")->GetComponent<nw::ui::Button>();
  ASSERT_TRUE(toggle && close);
  // The Image itself names red; green comes from _OnSprite, because _IsOn is true and the
  // transition is SpriteSwap.
  EXPECT_EQ(toggle->TargetImage()->SpriteName(), "green") << "on at start";
  EXPECT_EQ(close->TargetGraphic(), screen->FindChild("CloseButton/Icon")->GetComponent<nw::ui::Graphic>());
  // The button is centred 100 right of the middle of the 1136 x 640 screen, at (668, 320); half of
  // 120 x 80 off that gives the corner (608, 280).
  EXPECT_EQ(close->Object().GetComponent<nw::ui::RectTransform>()->ScreenRect(), (Rect{608, 280, 120, 80}));

  // The copy's references point into the copy.
  nw::GameObject* copy = World().Instantiate(*screen);
  auto* copyToggle = copy->FindChild("SoundButton")->GetComponent<nw::ui::Toggle>();
  EXPECT_EQ(copyToggle->_Graphic.Get(), copy->FindChild("SoundButton/Check"));
  // The copy has the same layout as the original, so left active it would compete for the taps
  // below.
  copy->SetActive(false);

  // Starts as true so that false can only come from the listener.
  bool last = true;
  toggle->AddValueChangedListener([&](bool on) { last = on; });
  Tap(1, {478, 320});
  EXPECT_FALSE(last);
  EXPECT_FALSE(screen->FindChild("SoundButton/Check")->ActiveSelf());
  EXPECT_EQ(toggle->TargetImage()->SpriteName(), "red");

  int closes = 0;
  close->AddClickListener([&] { ++closes; });
  // Press and release are sent apart, with a frame after each, so that the pressed tint can be
  // read in between.
  TouchDown(1, {668, 320});
  Step();
  // With _FadeDuration 0 the tint is complete after one frame; 0x80 is 128, hence 128 / 255.
  EXPECT_EQ(close->TargetGraphic()->Tint(), (nw::Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  TouchUp(1, {668, 320});
  Step();
  EXPECT_EQ(closes, 1);
  // The title does not take pointers: it sits over nothing else, so the point is not over UI.
  EXPECT_FALSE(ui->IsPointOverUi({568, 50}));
  // The title is drawn in its band at the top (40 to 100 pixels down).
  const nw::Image band = renderer->CaptureScreen(Rect{0, 40, 1136, 60});
  // Stops at row 38, two rows short of the title's band.
  const nw::Image above = renderer->CaptureScreen(Rect{0, 0, 1136, 38});
  auto lit = [](const nw::Image& img) {
    int n = 0;
    // Counts non-zero bytes, not pixels, so one lit pixel can add more than one.
    for (size_t i = 0; i < img.bytes.size(); ++i) n += img.bytes[i] != 0;
    return n;
  };
  EXPECT_GT(lit(band), 100);
  EXPECT_EQ(lit(above), 0);
}

TEST_F(UiTest, BadUiContentIsRefusedWithItsFieldNamed) {
  std::vector<nw::GameObject*> roots;
  std::string error;
  // "Middle" is accepted for _VerticalAlignment in the screen above, but _Alignment is the
  // horizontal one and has no such value.
  const auto bad = nlohmann::json::parse(
      R"([{"name": "X", "components": [{"type": "Canvas"}, {"type": "Text", "_Alignment": "Middle"}]}])");
  EXPECT_FALSE(engine->Loader().BuildObjects("bad.json", bad, roots, error));
  EXPECT_NE(error.find("_Alignment"), std::string::npos) << error;
}

}  // namespace
