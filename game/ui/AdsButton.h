#pragma once
// The home screen's coins-for-a-video button. It shows only when a video is ready and more than a
// minute has passed since the last one it played. A tap draws a reward of 20 to 49 coins, lets it
// rise above the button, then plays the video: watched to its end, the coins are the player's; closed
// early, they are not. Either way the time of the video is saved and the button goes away until a
// later visit. A screen opened over home while the coins rise takes the tap back instead. The button's
// screen hands it the player's saved data.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace nw

namespace nightwick {

class GameData;

/// The home coin button; see the top of this file.
class AdsButton : public nw::Component {
 public:
  /// The placement it asks videos for: any.
  static constexpr const char* AD_ID = "";
  static constexpr int32_t MIN_REWARD = 20;
  static constexpr int32_t MAX_REWARD = 49;
  /// Canvas units the won coins rise, and in how many real seconds.
  static constexpr float MONEY_RISE = 100;
  static constexpr float MONEY_RISE_SECONDS = 2;

  /// Serialized fields: "_money", "_moneyText".
  static void DescribeFields(nw::FieldTable<AdsButton>& t);

  /// A minute since the last video, and a video ready.
  bool IsReadyToShow() const;
  /// The tap: only with a video ready, and once.
  void OnShowAds();
  /// The coins the last tap drew (0 before one).
  int32_t Reward() const { return _reward; }

  nw::Handle<nw::GameObject> _money;  ///< shows the coins won
  nw::Handle<nw::ui::Text> _moneyText;

 protected:
  /// The tap; the coins hidden; the button hidden unless ready (once the screen has its data).
  void OnStart() override;

 private:
  GameData* account() const;
  void refresh();
  void onVideoDone(bool complete);
  void playVideo();
  /// Another screen is in front of the button's own.
  bool covered() const;
  /// The tap undone: the coins back down and hidden, the offer open again.
  void withdraw(float moneyY);

  int32_t _reward = 0;
  bool _used = false;
};

}  // namespace nightwick
