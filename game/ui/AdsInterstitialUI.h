#pragma once
// Our own interstitial: a full-screen card for the game with a countdown, after which its close
// button appears. It sits on top of the screen stack while it is up, so input reaches only the card;
// the back key does nothing until the card may be closed, then closes it. Whoever opened it hears once
// that it has gone, also when the scene goes away under it.
#include <functional>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw::ui {
class Button;
class Text;
}  // namespace nw::ui

namespace nightwick {

/// The house interstitial card; see the top of this file.
class AdsInterstitialUI : public UIBase {
 public:
  /// Serialized fields (after the screen's): "_CloseButton", "_CountdownText", "_Countdown", "_Seconds".
  static void DescribeFields(nw::FieldTable<AdsInterstitialUI>& t);

  /// Shows the card; `closed` runs once when it has gone.
  void Open(std::function<void()> closed);
  /// Real seconds until the card may be closed.
  float SecondsLeft() const { return _left; }
  /// The back key: swallowed during the countdown, closes afterwards.
  bool OnBack() override;

  nw::Handle<nw::ui::Button> _CloseButton;
  nw::Handle<nw::ui::Text> _CountdownText;
  nw::Handle<nw::GameObject> _Countdown;  ///< the countdown badge, hidden once it has run out
  float _Seconds = 5;

 protected:
  void BindUIComponents() override;
  void UpdateData() override;
  /// The countdown, in real time.
  void OnUpdate() override;
  /// Tells the opener the card has gone.
  void OnDisable() override;

 private:
  void close();
  void showCountdown();

  std::function<void()> _closed;
  float _left = 0;
  int _shownSeconds = -1;
  bool _closing = false;
};

}  // namespace nightwick
