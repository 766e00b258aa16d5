#pragma once
// The home scene's quit confirmation. The back key with nothing left to close on the home screen opens
// it instead of ending the game at once: quit or stay. Holding the back key that opened it for a second
// quits too, a bar filling while it is held; letting go empties the bar, and the next press closes the
// confirmation. Quitting is an event the home scene carries out.
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw::ui {
class Button;
class RectTransform;
}  // namespace nw::ui

namespace nightwick {

/// The quit confirmation; see the top of this file.
class QuitUI : public UIBase {
 public:
  /// The player chose to quit.
  static constexpr const char* EVENT_QUIT = "Event.UI.Quit";
  /// Real seconds the back key is held to quit.
  static constexpr float HOLD_SECONDS = 1.0f;

  /// Serialized fields (after the screen's): "_QuitButton", "_StayButton", "_HoldBar", "_HoldFill".
  static void DescribeFields(nw::FieldTable<QuitUI>& t);

  /// How far the hold has come, 0 to 1.
  float HoldProgress() const { return _held / HOLD_SECONDS; }

  nw::Handle<nw::ui::Button> _QuitButton;
  nw::Handle<nw::ui::Button> _StayButton;
  nw::Handle<nw::GameObject> _HoldBar;          ///< shown while the back key is held
  nw::Handle<nw::ui::RectTransform> _HoldFill;  ///< grows from the bar's left edge

 protected:
  /// Quit fires the event; stay closes.
  void BindUIComponents() override;
  /// An empty bar; the hold starts if the back key is down.
  void UpdateData() override;
  /// The hold.
  void OnUpdate() override;

 private:
  void quit();
  void showHold();

  float _held = 0;
  bool _holding = false;
  bool _quitting = false;
};

}  // namespace nightwick
