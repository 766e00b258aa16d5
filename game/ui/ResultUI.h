#pragma once
// The result screen of a finished run: the score, the best score with a new-record mark, the coins the
// run earned and the coin total, an offer to double the earned coins for a rewarded video (shown only
// for a score of 10 or more, once a video has loaded, once per screen), the replay thumbnail with its
// playback button where the device records, and home, replay and share. As it opens it decides which
// advertisement to show: the video owed for a video revive, or after several result screens without one
// a random interstitial. The back key goes home.
#include <cstdint>
#include <memory>
#include <string>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw {
struct Sprite;
class Renderer;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace nw

namespace nightwick {

/// The result screen; see the top of this file.
class ResultUI : public UIBase {
 public:
  /// The home button.
  static constexpr const char* EVENT_GO_HOME = "Event.UI.Go.Home";
  /// The replay button: a fresh run.
  static constexpr const char* EVENT_REPLAY = "Event.UI.Replay";
  /// The share button.
  static constexpr const char* EVENT_SHARE = "Event.UI.Share";
  /// The type name of the result screen.
  static constexpr const char* UI_TYPE = "UI_RESULT";
  /// The coin-doubling offer needs a score above this.
  static constexpr int32_t MIN_SCORE_FOR_COIN_VIDEO = 9;
  /// Result screens since the last advertisement before a random one may show.
  static constexpr int32_t RANDOM_ADS_AFTER = 6;
  /// The thumbnail's sprite: pixels per unit.
  static constexpr float THUMBNAIL_PIXELS_PER_UNIT = 10;

  /// "+{0} Coins".
  static std::string RewardText(int64_t coins);

  /// The advertisement a result screen shows as it opens.
  enum class AdsChoice { NONE, REVIVE_VIDEO, INTERSTITIAL, RANDOM_VIDEO };
  /// What is loaded when the screen opens.
  struct AdsReadiness {
    bool reviveVideo = false;
    bool randomVideo = false;
    bool interstitial = false;
  };
  /// The decision: the video owed for a video revive (or an interstitial in its place) when one is
  /// loaded; otherwise, with an interstitial loaded and at least RANDOM_ADS_AFTER screens counted, a
  /// random one when `draw` (uniform in [0, 1]) is above one half: the random video, else the
  /// interstitial.
  static AdsChoice ChooseAds(bool owed, const AdsReadiness& ready, int32_t counter, float draw);

  /// Serialized fields (after the screen's): "_GoHomeButton", "_ReplayButton", "_ShareButton",
  /// "_NewRecordMark", "_ScoreText", "_BestScoreText", "_MoneyText", "_CoinRewardText",
  /// "_MoreCoinRewardByAdsButton", "_PlaybackButton", "_PlaybackCover", "_AppStoreButton",
  /// "_GooglePlayButton", "_RewardPanel", "_RewardWithAdsBorder", "_RewardWithoutAdsBorder",
  /// "_PlaybackPanel".
  static void DescribeFields(nw::FieldTable<ResultUI>& t);
  /// Child names "GoHomeButton", "ReplayButton", "ShareButton", "NewRecordMark", "ScoreText",
  /// "BestScoreText", "MoneyText", "CoinText", "MoreCoinByAdsButton", "PlaybackButton", "Thumbnail"; the
  /// type name.
  void StaticBindUIComponents() override;

  /// Goes home.
  bool OnBack() override;

  /// Whether the coin-doubling offer shows now.
  bool AdsAvailable() const { return _adsAvailable; }
  /// Whether the coin video was started on this screen.
  bool CoinAdsPlayed() const { return _coinAdsPlayed; }
  /// The thumbnail taken of the final frame, or nullptr before it.
  const nw::Sprite* Thumbnail() const { return _thumbnail.get(); }

  nw::Handle<nw::ui::Button> _GoHomeButton;
  nw::Handle<nw::ui::Button> _ReplayButton;
  nw::Handle<nw::ui::Button> _ShareButton;
  nw::Handle<nw::ui::Image> _NewRecordMark;
  nw::Handle<nw::ui::Text> _ScoreText;
  nw::Handle<nw::ui::Text> _BestScoreText;
  nw::Handle<nw::ui::Text> _MoneyText;
  nw::Handle<nw::ui::Text> _CoinRewardText;
  nw::Handle<nw::ui::Button> _MoreCoinRewardByAdsButton;
  nw::Handle<nw::ui::Button> _PlaybackButton;
  nw::Handle<nw::ui::Image> _PlaybackCover;
  nw::Handle<nw::ui::Button> _AppStoreButton;
  nw::Handle<nw::ui::Button> _GooglePlayButton;
  nw::Handle<nw::GameObject> _RewardPanel;
  nw::Handle<nw::ui::Image> _RewardWithAdsBorder;
  nw::Handle<nw::ui::Image> _RewardWithoutAdsBorder;
  nw::Handle<nw::GameObject> _PlaybackPanel;

 protected:
  /// The buttons; the store buttons hidden.
  void BindUIComponents() override;
  /// The run's numbers (counting up), the record mark, the offer hidden, the playback panel.
  void UpdateData() override;
  /// The thumbnail, the recording's end, and the advertisement decision, then the offer.
  void onShowReady() override;
  /// The offer appears as soon as a video has loaded.
  void OnUpdate() override;
  /// A thumbnail not taken yet is not waited for any more.
  void OnDisable() override;

 private:
  void setAdsAvailable(bool v);
  void onAdsForCoin();
  void onPlayback();
  void showReward(int64_t coins, bool animate);
  void OnPostRenderCallback(nw::Renderer& renderer);
  void stopWaitingForFrame();

  bool _updateScreenshot = false;
  bool _coinAdsPlayed = false;
  bool _adsAvailable = false;
  uint64_t _postRender = 0;
  std::shared_ptr<const nw::Sprite> _thumbnail;
};

}  // namespace nightwick
