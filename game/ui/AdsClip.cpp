/*
 * Poses the hero, its shadow and the coins for a given time. Seek works everything out from the
 * seconds passed in, so times may be skipped or run backwards. OnCreate has to come first: it
 * fills the frame lists and coin positions that Seek reads. Without a hero image those stay empty,
 * and sprites and coins are left as they are.
 */
#include "ui/AdsClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "nw/core/GameObject.h"
#include "nw/ui/Image.h"

namespace nightwick {

namespace {
constexpr float kFramesPerSecond = 12;
constexpr float kPi = 3.14159265f;
// The shadow frame of a body frame: "_影子" before the last underscore.
std::string ShadowFrame(const std::string& frame) {
  // hero00_run_03 becomes hero00_run_影子_03. The name must hold an underscore, since substr throws
  // when rfind finds none; the names built in OnCreate always do.
  const size_t last = frame.rfind('_');
  return frame.substr(0, last) + "_影子" + frame.substr(last);
}
}  // namespace

void AdsClip::DescribeFields(nw::FieldTable<AdsClip>& t) {
  t.Field("_Hero", &AdsClip::_Hero)
      .Field("_Shadow", &AdsClip::_Shadow)
      .Field("_Coins", &AdsClip::_Coins)
      .Field("_HeroSprites", &AdsClip::_HeroSprites)
      .Field("_Width", &AdsClip::_Width)
      .Field("_RunSpeed", &AdsClip::_RunSpeed)
      .Field("_JumpHeight", &AdsClip::_JumpHeight)
      .Field("_JumpEvery", &AdsClip::_JumpEvery)
      .Field("_ShadowDelay", &AdsClip::_ShadowDelay)
      .Field("_Ground", &AdsClip::_Ground);
}

void AdsClip::OnCreate() {
  nw::ui::Image* lookup = _Hero.Get();
  if (!lookup) return;
  // The hero's own image is used to turn names into sprites, so its sprite name is kept here and
  // put back once the lists are filled.
  const std::string own = lookup->SpriteName();
  auto frames = [&](const char* anim, int count, Frames& body, Frames& shadow) {
    for (int i = 0; i < count; ++i) {
      char index[8];
      std::snprintf(index, sizeof index, "_%02d", i);
      const std::string name = _HeroSprites + "_" + anim + index;
      lookup->SetSpriteByName(name);
      body.push_back(lookup->GetSprite());
      lookup->SetSpriteByName(ShadowFrame(name));
      shadow.push_back(lookup->GetSprite());
    }
  };
  frames("run", 8, _run, _shadowRun);
  frames("rise", 2, _rise, _shadowRise);
  frames("fall", 2, _fall, _shadowFall);
  lookup->SetSpriteByName(own);
  // An empty slot still gets an entry, so that _coinX and _Coins share their indices.
  for (const auto& coin : _Coins) _coinX.push_back(coin ? coin->Object().LocalPosition().x : 0.0f);
}

float AdsClip::HeroX(float seconds) const {
  if (_Width <= 0) return 0;
  // With the default sizes the hero has run 920 units after 4 seconds; less one lap of 760 that
  // leaves 160, which is x = -220 with the origin in mid-run.
  const float run = std::fmod(std::max(seconds, 0.0f) * _RunSpeed, _Width);
  return run - _Width / 2;
}

float AdsClip::HeroHeight(float seconds) const {
  if (_JumpEvery <= 0 || seconds < 0) return 0;
  // Each jump takes the second half of its period: a half sine.
  const float phase = std::fmod(seconds, _JumpEvery) / _JumpEvery;
  // With a period of 1.6, 1.2 seconds is phase 0.75, the peak of the sine, and gives the full jump
  // height.
  return phase < 0.5f ? 0 : _JumpHeight * std::sin((phase - 0.5f) * 2 * kPi);
}

const nw::Sprite* AdsClip::frameAt(float seconds, bool shadow) const {
  // Keeps negative times away from the cast to size_t below, which is undefined once the truncated
  // value is negative.
  seconds = std::max(seconds, 0.0f);
  const float phase = _JumpEvery > 0 ? std::fmod(seconds, _JumpEvery) / _JumpEvery : 0;
  // Rise gives way to fall at phase 0.75, exactly where HeroHeight peaks.
  const Frames& frames = phase < 0.5f    ? (shadow ? _shadowRun : _run)
                         : phase < 0.75f ? (shadow ? _shadowRise : _rise)
                                         : (shadow ? _shadowFall : _fall);
  if (frames.empty()) return nullptr;
  return frames[static_cast<size_t>(seconds * kFramesPerSecond) % frames.size()];
}

void AdsClip::place(nw::ui::Image* image, float seconds, bool shadow) {
  if (!image) return;
  nw::GameObject& object = image->Object();
  const nw::Vec3 at = object.LocalPosition();
  object.SetLocalPosition({HeroX(seconds), _Ground + HeroHeight(seconds), at.z});
  if (const nw::Sprite* frame = frameAt(seconds, shadow); frame && image->GetSprite() != frame)
    image->SetSprite(frame);
}

void AdsClip::Seek(float seconds) {
  place(_Hero.Get(), seconds, false);
  // The shadow rises at the second coin of the first lap and then keeps its distance.
  const float shadowTime = seconds - _ShadowDelay;
  if (nw::ui::Image* shadow = _Shadow.Get()) {
    const bool show = shadowTime > 0;
    if (shadow->Object().ActiveSelf() != show) shadow->Object().SetActive(show);
    if (show) place(shadow, shadowTime, true);
  }
  // A coin is gone from the moment the hero passes it until the hero starts its next lap.
  const float x = HeroX(seconds);
  for (size_t i = 0; i < _Coins.size() && i < _coinX.size(); ++i)
    if (nw::ui::Image* coin = _Coins[i].Get()) {
      const bool show = x < _coinX[i];
      if (coin->Object().ActiveSelf() != show) coin->Object().SetActive(show);
    }
}

}  // namespace nightwick
