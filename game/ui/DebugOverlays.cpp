/*
 * Measures and draws development information on top of the game, and spawns sprites on demand. The
 * touch and accelerometer views register an overlay pass with the renderer while enabled and draw
 * from that callback, whereas the frame rate goes to a Text widget. Each pass captures its
 * component, so enabling and disabling must stay paired. DebugOverlayKeys ties the pieces to the
 * keyboard: it toggles the overlay object and starts the sprite test.
 */
#include "ui/DebugOverlays.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/Singleton.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/Time.h"
#include "nw/core/World.h"
#include "nw/input/Input.h"
#include "nw/render/Renderer.h"
#include "nw/ui/Text.h"

namespace nightwick {

namespace {

/// Debug drawing goes over the screens.
constexpr int kDebugOverlayOrder = 100;

const nw::Color kBoxFill{0.05f, 0.03f, 0.1f, 0.72f};
const nw::Color kBoxEdge{0.75f, 0.7f, 1, 0.9f};

// The text takes 62% of the box height, cut to a whole number and held between 8 and 48: a box 25
// high gets size 15, one 20 high gets 12.
void DrawBox(nw::Renderer& renderer, nw::Rect box, const char* text) {
  renderer.FillRect(box, kBoxFill);
  renderer.DrawRect(box, kBoxEdge);
  nw::TextStyle style;
  style.size = static_cast<int>(std::clamp(box.h * 0.62f, 8.0f, 48.0f));
  style.valign = nw::TextVAlign::Middle;
  renderer.DrawText(text, {box.x + 4, box.y + box.h / 2}, style);
}

}  // namespace

// ---- FPSUI ----

void FPSUI::DescribeFields(nw::FieldTable<FPSUI>& t) {
  t.Field("FPSText", &FPSUI::FPSText)
      .Field("updateInterval", &FPSUI::updateInterval)
      .Field("_TargetFrameRate", &FPSUI::_TargetFrameRate);
}

std::string FPSUI::Format(float rate) {
  char text[32];
  std::snprintf(text, sizeof text, "FPS:%.1f", static_cast<double>(rate));
  return text;
}

nw::Color FPSUI::RateColor(float rate, int32_t target) {
  // Compared in whole fifths so that exactly 0.8 or 0.6 of the target counts as reached.
  const double fifths = static_cast<double>(rate) * 5;
  // For a target of 50 the limits are 200 and 150 fifths, so green starts at a rate of 40 and
  // yellow at 30.
  if (fifths >= 4.0 * target) return {0.3f, 1, 0.4f, 1};
  if (fifths >= 3.0 * target) return {1, 0.9f, 0.2f, 1};
  return {1, 0.3f, 0.3f, 1};
}

void FPSUI::OnCreate() {
  // An extra instance leaves before it can overwrite the target frame rate set by the one that
  // stays.
  if (SingletonComponent<FPSUI>::DestroyExtraObjects(*this)) return;
  GetEngine().GetTime().SetTargetFrameRate(_TargetFrameRate);
}

void FPSUI::OnStart() {
  if (FPSText) return;
  nw::Log::Info("FPSUI: needs a text widget to show the frame rate");
  SetEnabled(false);
}

void FPSUI::OnUpdate() {
  const double now = GetTime().RealtimeSinceStartup();
  // The interval begins at a frame and counts the frames after it, so a steady 60 reads 60.
  if (!_intervalStarted) {
    _intervalStarted = true;
    frameStartTime = now;
    frames = 0;
    return;
  }
  ++frames;
  const double elapsed = now - frameStartTime;
  // The second test protects the division below when updateInterval is 0 and no time has passed
  // between two frames.
  if (elapsed < static_cast<double>(updateInterval) || elapsed <= 0) return;
  // Divided by the time that really passed, not by updateInterval, as an interval ends on a frame
  // and so runs a little over: 30 frames in 0.5 s give 60.
  const float rate = static_cast<float>(frames / elapsed);
  frames = 0;
  frameStartTime = now;
  _rate = rate;
  if (nw::ui::Text* text = FPSText.Get()) {
    text->SetText(Format(rate));
    text->SetColor(RateColor(rate, _TargetFrameRate));
  }
}

// ---- TouchView ----

void TouchView::DescribeFields(nw::FieldTable<TouchView>& t) {
  t.Field("_Origin", &TouchView::_Origin)
      .Field("_Height", &TouchView::_Height)
      .Field("_Width", &TouchView::_Width);
}

// Each row is _Height + 2 lower than the one before; with the default height, box 2 starts 54
// below the origin.
nw::Rect TouchView::Box(size_t index) const {
  return {_Origin.x, _Origin.y + (_Height + 2) * static_cast<float>(index), _Width, _Height};
}

// _pass is 0 while nothing is registered, which keeps a component from adding a second pass.
void TouchView::OnEnable() {
  if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>(); renderer && !_pass)
    _pass = renderer->AddOverlayPass([this](nw::Renderer& r) { draw(r); }, kDebugOverlayOrder);
}

void TouchView::OnDisable() {
  // The pass calls draw() through a captured this, so it has to be removed before the component
  // goes away.
  if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>(); renderer && _pass)
    renderer->RemoveOverlayPass(_pass);
  _pass = 0;
}

void TouchView::draw(nw::Renderer& renderer) const {
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (!input) return;
  size_t i = 0;
  // The number after # is the place in the current list and also picks the box, while the one in
  // brackets is the finger's own id. A finger can therefore move up a row when an earlier one
  // lifts.
  for (const nw::Touch& touch : input->Touches()) {
    char line[128];
    std::snprintf(line, sizeof line, "[%lld] #%zu [%.1f,%.1f] [t:%.1f] ",
                  static_cast<long long>(touch.fingerId), i, static_cast<double>(touch.position.x),
                  static_cast<double>(touch.position.y), static_cast<double>(touch.timeSinceChange));
    DrawBox(renderer, Box(i), line);
    ++i;
  }
}

// ---- AccelerationView ----

nw::Vec3 AccelerationView::DownToEuler(nw::Vec3 a) {
  const float len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  // A reading of almost zero length has no direction, and dividing by it would spoil every angle,
  // so the angles stay 0.
  if (len <= 1e-6f) return {};
  const nw::Vec3 v{a.x / len, a.y / len, a.z / len};
  // Rotation from u = (0, -1, 0) onto v (Rodrigues, with k = u x v and c = u . v).
  const nw::Vec3 k{-v.z, 0, v.x};
  const float c = -v.y;
  float m[3][3];
  // When v is opposite to u, 1 + c is 0 and k vanishes, so the general formula has neither a
  // finite factor nor an axis. Any horizontal axis would do for the half turn.
  if (c < -1 + 1e-6f) {
    // Straight up: half a turn about x.
    const float flip[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    std::copy(&flip[0][0], &flip[0][0] + 9, &m[0][0]);
  } else {
    // Builds R = I + K + K*K / (1 + c), where K is the cross-product matrix of k; this form needs
    // no sine or angle.
    const float s = 1 / (1 + c);
    const float kx[3][3] = {{0, -k.z, k.y}, {k.z, 0, -k.x}, {-k.y, k.x, 0}};
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) {
        float sq = 0;
        for (int j = 0; j < 3; ++j) sq += kx[r][j] * kx[j][col];
        m[r][col] = (r == col ? 1.0f : 0.0f) + kx[r][col] + sq * s;
      }
  }
  // R = Ry * Rx * Rz.
  constexpr float kDeg = 57.29577951f;
  // fmod keeps the sign, so negative angles are moved up by 360. A tiny negative such as -0.0001
  // would then land just under 360, and the last line turns it into 0.
  const auto wrap = [](float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360;
    return d >= 359.9995f ? 0.0f : d;
  };
  // Rounding can push the sine slightly past 1, where asin returns NaN, hence the clamp. A phone
  // lying flat, (0, 0, -1), has m[1][2] = -1 and comes out as (90, 0, 0).
  const float rx = std::asin(std::clamp(-m[1][2], -1.0f, 1.0f)) * kDeg;
  const float ry = std::atan2(m[0][2], m[2][2]) * kDeg;
  const float rz = std::atan2(m[1][0], m[1][1]) * kDeg;
  return {wrap(rx), wrap(ry), wrap(rz)};
}

std::array<std::string, 6> AccelerationView::Lines(nw::Vec3 a) {
  const nw::Vec3 e = DownToEuler(a);
  const auto line = [](const char* format, float v) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(v));
    return std::string(text);
  };
  return {line("x:%.3f", a.x),  line("y:%.3f", a.y),  line("z:%.3f", a.z),
          line("RX:%.1f", e.x), line("RY:%.1f", e.y), line("RZ:%.1f", e.z)};
}

void AccelerationView::OnEnable() {
  // The sensor subsystem is asked for only here: a desktop without one answers no sensors.
  if (SDL_WasInit(SDL_INIT_SENSOR) || SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    // Stops at the first accelerometer that opens; if opening one fails, _sensor stays null and
    // the search goes on.
    for (int i = 0, n = SDL_NumSensors(); i < n && !_sensor; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) _sensor = SDL_SensorOpen(i);
  }
  if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>(); renderer && !_pass)
    _pass = renderer->AddOverlayPass([this](nw::Renderer& r) { draw(r); }, kDebugOverlayOrder);
}

void AccelerationView::OnDisable() {
  if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>(); renderer && _pass)
    renderer->RemoveOverlayPass(_pass);
  _pass = 0;
  // Only the device is closed. The sensor subsystem stays initialised, and the next OnEnable finds
  // it through SDL_WasInit.
  if (_sensor) SDL_SensorClose(static_cast<SDL_Sensor*>(_sensor));
  _sensor = nullptr;
}

void AccelerationView::OnUpdate() {
  if (!_sensor) return;
  // Refreshes SDL's sensor state first, so that the read below gets current data.
  SDL_SensorUpdate();
  float data[3] = {0, 0, 0};
  // A failed read keeps the previous reading on screen.
  if (SDL_SensorGetData(static_cast<SDL_Sensor*>(_sensor), data, 3) != 0) return;
  // SDL reads m/s^2 with gravity; the lines show g, a phone lying flat reading (0, 0, -1).
  _acceleration = {data[0] / SDL_STANDARD_GRAVITY, data[1] / SDL_STANDARD_GRAVITY,
                   data[2] / SDL_STANDARD_GRAVITY};
}

void AccelerationView::draw(nw::Renderer& renderer) const {
  const std::array<std::string, 6> lines = Lines(_acceleration);
  // Boxes 20 high every 25 pixels start at y = 5, 30 and so on to 130, which puts the notice below
  // in a seventh row at 155.
  for (size_t i = 0; i < lines.size(); ++i)
    DrawBox(renderer, {5, 5 + 25 * static_cast<float>(i), 100, 20}, lines[i].c_str());
  if (!_sensor) DrawBox(renderer, {5, 5 + 25 * 6, 160, 20}, "no accelerometer");
}

// ---- RandomText ----

void RandomText::DescribeFields(nw::FieldTable<RandomText>& t) {
  t.Field("_Texts", &RandomText::_Texts);
}

void RandomText::OnStart() {
  // With no lines to choose from, or no Text on the object, whatever the scene shows is left as it
  // is.
  if (_Texts.empty()) return;
  nw::ui::Text* text = Object().GetComponent<nw::ui::Text>();
  if (!text) return;
  // The size is capped before the cast, because an int could not hold a larger one.
  const int n = static_cast<int>(std::min<size_t>(_Texts.size(), INT32_MAX));
  text->SetText(_Texts[static_cast<size_t>(GetEngine().Rng().Range(0, n))]);
}

// ---- SpriteBug ----

void SpriteBug::DescribeFields(nw::FieldTable<SpriteBug>& t) {
  t.Field("_Templates", &SpriteBug::_Templates);
}

int32_t SpriteBug::TestSprites(int32_t index, int32_t count) {
  // The sign is tested first, since a negative index cast to size_t would become a huge number. An
  // empty list gives 0 here too.
  if (index < 0 || static_cast<size_t>(index) >= _Templates.size()) return 0;
  return CreateSprites(_Templates[static_cast<size_t>(index)], count);
}

int32_t SpriteBug::CreateSprites(const nw::TemplateRef& sprite, int32_t count) {
  if (sprite.IsEmpty()) return 0;
  // A negative count becomes 0 and makes nothing, while 50000 is cut to 20000.
  count = std::clamp(count, 0, MAX_COUNT);
  int32_t made = 0;
  for (int32_t i = 0; i < count; ++i) {
    nw::GameObject* copy = GetEngine().Instantiate(sprite);
    if (!copy) break;  // a broken template is logged once by Instantiate
    // Copies stand one unit apart along x, so a large count makes a long row rather than a pile.
    copy->SetPosition({static_cast<float>(i), 1, 0});
    copy->SetActive(true);
    GetWorld().DestroyAfter(copy, LIFETIME);
    ++made;
  }
  // Falls short of count when Instantiate gave no object part way.
  return made;
}

// ---- DebugOverlayKeys ----

void DebugOverlayKeys::DescribeFields(nw::FieldTable<DebugOverlayKeys>& t) {
  t.Field("_Overlay", &DebugOverlayKeys::_Overlay)
      .Field("_SpriteBug", &DebugOverlayKeys::_SpriteBug)
      .Field("_StressCount", &DebugOverlayKeys::_StressCount);
}

void DebugOverlayKeys::OnUpdate() {
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (!input) return;
  if (input->KeyPressed(SDL_SCANCODE_F8))
    if (nw::GameObject* overlay = _Overlay.Get()) overlay->SetActive(!overlay->ActiveSelf());
  // The stress test runs while the log's argument is evaluated, so removing this log call would
  // remove the test as well. The line reports the copies really made, which may be fewer than
  // _StressCount.
  if (input->KeyPressed(SDL_SCANCODE_F9))
    if (SpriteBug* bug = _SpriteBug.Get())
      nw::Log::Info("SpriteBug: {0} sprites", bug->TestSpriteA(_StressCount));
}

}  // namespace nightwick
