#pragma once
// The picture of our own rewarded video: a few seconds of the game played out in the screen's
// widgets. A hero runs and jumps along a moonlit platform row picking up coins, and from the second
// coin on its shadow replays the same path a little behind. The video screen tells it the time; the
// clip itself keeps no clock, so it stands exactly where the countdown says.
#include <string>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
struct Sprite;
namespace ui {
class Image;
}
}  // namespace nw

namespace nightwick {

/// The rewarded video's picture; see the top of this file.
class AdsClip : public nw::Component {
 public:
  /// Serialized fields: "_Hero", "_Shadow", "_Coins", "_HeroSprites", "_Width", "_RunSpeed",
  /// "_JumpHeight", "_JumpEvery", "_ShadowDelay", "_Ground".
  static void DescribeFields(nw::FieldTable<AdsClip>& t);

  /// Puts everything where it stands `seconds` into the clip.
  void Seek(float seconds);

  /// Where the hero's feet are `seconds` into the clip (x, height above the ground).
  float HeroX(float seconds) const;
  float HeroHeight(float seconds) const;

  nw::Handle<nw::ui::Image> _Hero;
  nw::Handle<nw::ui::Image> _Shadow;
  std::vector<nw::Handle<nw::ui::Image>> _Coins;
  std::string _HeroSprites = "hero00";  ///< the skin whose frames it plays
  float _Width = 760;                   ///< the run from edge to edge, canvas units
  float _RunSpeed = 230;                ///< canvas units a second
  float _JumpHeight = 70;
  float _JumpEvery = 1.6f;  ///< seconds from one jump to the next (each lasts half of it)
  float _ShadowDelay = 1.4f;
  float _Ground = -60;  ///< the feet's height in the clip

 protected:
  /// Looks the frames up once, so playing swaps sprites without touching their names.
  void OnCreate() override;

 private:
  using Frames = std::vector<const nw::Sprite*>;
  /// The frame `seconds` in, for the hero or its shadow.
  const nw::Sprite* frameAt(float seconds, bool shadow) const;
  void place(nw::ui::Image* image, float seconds, bool shadow);

  Frames _run, _rise, _fall, _shadowRun, _shadowRise, _shadowFall;
  std::vector<float> _coinX;
};

}  // namespace nightwick
