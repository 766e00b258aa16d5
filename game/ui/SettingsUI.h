#pragma once
// The settings screen, openable from anywhere: whoever wants it fires "Event.UI.Settings" and the scene
// controller opens the scene's settings screen. Two pages. General: sound on/off (the home switch's
// setting), music and effects volume, the language (follow the device, 中文 or English), screen shake
// and fullscreen. Controls: three keys per action and the controller's jump button, each changed by
// choosing it and pressing the new key or button (Escape, or a press elsewhere, cancels); a reset puts
// today's defaults back. Every change is stored and takes effect at once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/GameConfigs.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw {
class GameObject;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace nw

namespace nightwick {

class ToggleButton;

/// The settings screen; see the top of this file.
class SettingsUI : public UIBase {
 public:
  /// Asks the scene to open its settings screen; no body.
  static constexpr const char* EVENT_OPEN = "Event.UI.Settings";
  /// What a key cell shows while waiting for a key.
  static constexpr const char* WAITING_LABEL = "...";
  /// What an empty key cell shows.
  static constexpr const char* EMPTY_LABEL = "-";

  /// Serialized fields (after the screen's): see the members.
  static void DescribeFields(nw::FieldTable<SettingsUI>& t);

  /// A key's label: arrows as arrows, Space in the language's word, else the key's name ("-" for none).
  static std::string KeyLabel(int32_t scancode, LanguageEnum language);
  /// A controller button's label ("A", "B", "X", "Y", "LB", "RB", "LS", "RS").
  static std::string PadLabel(int32_t button);

  /// Shows page 0 (general) or 1 (controls).
  void ShowPage(int page);
  /// The page shown.
  int Page() const { return _page; }
  /// Starts waiting for a key for a slot (action-major index into _KeyButtons).
  void BeginKeyCapture(int cell);
  /// Starts waiting for a controller button for the jump.
  void BeginPadCapture();
  /// Whether a key or button is awaited.
  bool IsCapturing() const { return _captureCell.has_value() || _capturePad; }
  /// Stops waiting without a change.
  void CancelCapture();

  /// While waiting for a key the back key belongs to the capture.
  bool OnBack() override;
  /// The awaited key or button.
  void OnUpdate() override;
  /// The settings' events keep the page current.
  bool OnEvent(ILumEvent& event) override;

  nw::Handle<nw::ui::Button> _CloseButton;
  nw::Handle<nw::ui::Button> _GeneralTab;
  nw::Handle<nw::ui::Button> _ControlsTab;
  nw::Handle<nw::GameObject> _GeneralPage;
  nw::Handle<nw::GameObject> _ControlsPage;
  std::string _TabSprite;        ///< a tab not shown
  std::string _TabChosenSprite;  ///< the tab of the page shown
  nw::Handle<ToggleButton> _SoundToggle;
  nw::Handle<nw::ui::Slider> _MusicSlider;
  nw::Handle<nw::ui::Text> _MusicValueText;
  nw::Handle<nw::ui::Slider> _EffectsSlider;
  nw::Handle<nw::ui::Text> _EffectsValueText;
  nw::Handle<nw::ui::Button> _LanguageSystemButton;
  nw::Handle<nw::ui::Button> _LanguageChineseButton;
  nw::Handle<nw::ui::Button> _LanguageEnglishButton;
  std::string _OptionSprite;        ///< a language not chosen
  std::string _OptionChosenSprite;  ///< the language chosen (its "Check" child shows too)
  nw::Handle<ToggleButton> _ShakeToggle;
  nw::Handle<ToggleButton> _FullscreenToggle;
  nw::Handle<nw::GameObject> _FullscreenRow;  ///< hidden where there is no window to switch
  /// The key cells, action by action (left, right, jump), KEY_SLOTS each; the label is the cell's Text.
  std::vector<nw::Handle<nw::ui::Button>> _KeyButtons;
  nw::Handle<nw::ui::Button> _PadJumpButton;
  nw::Handle<nw::ui::Button> _ResetButton;
  nw::Handle<nw::GameObject> _CapturePrompt;  ///< shown while waiting for a key or button

 protected:
  void BindUIComponents() override;
  /// Every control from the settings; the general page first; no capture.
  void UpdateData() override;
  /// The settings' change events.
  void addEventsToList() const override;
  /// No capture left behind.
  void OnDisable() override;

 private:
  void chooseLanguage(LanguageEnum language);
  void showChosen(nw::ui::Button* button, bool chosen, const std::string& chosenSprite,
                  const std::string& sprite);
  void showLanguage();
  void showVolumes();
  void showBindings();
  void showFullscreen();
  void setFullscreen(bool on);
  void endCapture(nw::ui::Button* focusAfter);
  nw::ui::Text* cellLabel(const nw::ui::Button* cell) const;
  std::optional<int32_t> pressedKey() const;
  std::optional<int32_t> pressedPadButton() const;

  int _page = 0;
  std::optional<int> _captureCell;
  bool _capturePad = false;
  uint64_t _captureFrame = 0;
  bool _navigationBefore = true;
};

}  // namespace nightwick
