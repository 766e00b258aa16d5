/*
 * Connects the widgets of a settings screen to the stored settings and runs the rebinding of keys
 * and of the controller's jump button. A control writes its value through GameConfigs, and the
 * change event comes back to OnEvent, which repaints the widget from the stored value. Rebinding
 * spans several frames: a Begin method records what is awaited and switches focus navigation off,
 * OnUpdate looks for the press, and endCapture restores navigation and focus. At most one of
 * _captureCell and _capturePad is set, because both Begin methods cancel a running capture first.
 */
#include "ui/SettingsUI.h"

#include <SDL.h>

#include <cmath>

#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "nw/input/Input.h"
#include "nw/platform/Platform.h"
#include "nw/render/Renderer.h"
#include "nw/ui/Button.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Image.h"
#include "nw/ui/Slider.h"
#include "nw/ui/Text.h"
#include "ui/ToggleButton.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {

// The order matters: showBindings and OnUpdate divide a cell's index by KEY_SLOTS and look the
// result up here, so it must match the order of the cells in _KeyButtons.
constexpr GameAction kActions[] = {GameAction::LEFT, GameAction::RIGHT, GameAction::JUMP};

// Tolerates an unset object, so an optional part of the screen can be left out. SetActive is
// called only when the object's own flag would change.
void SetShown(nw::GameObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

std::string Percent(int32_t v) {
  return std::to_string(v) + "%";
}

}  // namespace

// The page and the capture state are not listed because they belong to a running screen:
// UpdateData puts them back to the first page and no capture.
void SettingsUI::DescribeFields(nw::FieldTable<SettingsUI>& t) {
  t.Field("_CloseButton", &SettingsUI::_CloseButton)
      .Field("_GeneralTab", &SettingsUI::_GeneralTab)
      .Field("_ControlsTab", &SettingsUI::_ControlsTab)
      .Field("_GeneralPage", &SettingsUI::_GeneralPage)
      .Field("_ControlsPage", &SettingsUI::_ControlsPage)
      .Field("_TabSprite", &SettingsUI::_TabSprite)
      .Field("_TabChosenSprite", &SettingsUI::_TabChosenSprite)
      .Field("_SoundToggle", &SettingsUI::_SoundToggle)
      .Field("_MusicSlider", &SettingsUI::_MusicSlider)
      .Field("_MusicValueText", &SettingsUI::_MusicValueText)
      .Field("_EffectsSlider", &SettingsUI::_EffectsSlider)
      .Field("_EffectsValueText", &SettingsUI::_EffectsValueText)
      .Field("_LanguageSystemButton", &SettingsUI::_LanguageSystemButton)
      .Field("_LanguageChineseButton", &SettingsUI::_LanguageChineseButton)
      .Field("_LanguageEnglishButton", &SettingsUI::_LanguageEnglishButton)
      .Field("_OptionSprite", &SettingsUI::_OptionSprite)
      .Field("_OptionChosenSprite", &SettingsUI::_OptionChosenSprite)
      .Field("_ShakeToggle", &SettingsUI::_ShakeToggle)
      .Field("_FullscreenToggle", &SettingsUI::_FullscreenToggle)
      .Field("_FullscreenRow", &SettingsUI::_FullscreenRow)
      .Field("_KeyButtons", &SettingsUI::_KeyButtons)
      .Field("_PadJumpButton", &SettingsUI::_PadJumpButton)
      .Field("_ResetButton", &SettingsUI::_ResetButton)
      .Field("_CapturePrompt", &SettingsUI::_CapturePrompt);
}

// Scancode 0 is SDL's "unknown" and stands for an empty slot here. The language matters only for
// Space, which is why a language change has to redraw the cells.
std::string SettingsUI::KeyLabel(int32_t scancode, LanguageEnum language) {
  switch (scancode) {
    case 0:
      return EMPTY_LABEL;
    case SDL_SCANCODE_LEFT:
      return "←";
    case SDL_SCANCODE_RIGHT:
      return "→";
    case SDL_SCANCODE_UP:
      return "↑";
    case SDL_SCANCODE_DOWN:
      return "↓";
    case SDL_SCANCODE_SPACE:
      return language == LanguageEnum::CHINESE ? "空格" : "Space";
    default:
      break;
  }
  // The check comes before the cast, so a stored number outside SDL's range gives the empty label
  // instead of reaching SDL.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return EMPTY_LABEL;
  const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  // SDL returns an empty string for a scancode it has no name for; such a key shows its number
  // after a "#", so the cell does not look blank.
  return name && *name ? std::string(name) : "#" + std::to_string(scancode);
}

// A button outside this list, such as Start or a direction on the pad, gets the same "-" as no
// button at all.
std::string SettingsUI::PadLabel(int32_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "A";
    case SDL_CONTROLLER_BUTTON_B:
      return "B";
    case SDL_CONTROLLER_BUTTON_X:
      return "X";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Y";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "RB";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "LS";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "RS";
    default:
      return EMPTY_LABEL;
  }
}

// The callbacks mostly just store the new value and leave the repainting to OnEvent. The tabs, the
// language buttons and the captures are different: their methods update the screen themselves.
void SettingsUI::BindUIComponents() {
  UIBase::BindUIComponents();
  constexpr SoundEnum click = SoundEnum::UI_DEFAULT_CLICK_01;
  bindCloseButton(_CloseButton.Get(), click);
  UIUtils::BindButtonEvent(
      _GeneralTab.Get(), [this] { ShowPage(0); }, click);
  UIUtils::BindButtonEvent(
      _ControlsTab.Get(), [this] { ShowPage(1); }, click);
  UIUtils::BindToggleEvent(
      _SoundToggle.Get(), [](bool on) { GameConfigs::SetEnableSound(on); }, click);
  UIUtils::BindToggleEvent(
      _ShakeToggle.Get(), [](bool on) { GameConfigs::SetScreenShake(on); }, click);
  UIUtils::BindToggleEvent(
      _FullscreenToggle.Get(), [this](bool on) { setFullscreen(on); }, click);
  // Rounds to the nearest whole percent; a plain cast would cut 49.6 down to 49 instead of giving
  // 50.
  UIUtils::BindSliderEvent(
      _MusicSlider.Get(), [](float v) { GameConfigs::SetMusicVolume(static_cast<int32_t>(std::lround(v))); });
  UIUtils::BindSliderEvent(_EffectsSlider.Get(), [](float v) {
    GameConfigs::SetEffectsVolume(static_cast<int32_t>(std::lround(v)));
  });
  UIUtils::BindButtonEvent(
      _LanguageSystemButton.Get(), [this] { chooseLanguage(LanguageEnum::UNKNOWN); }, click);
  UIUtils::BindButtonEvent(
      _LanguageChineseButton.Get(), [this] { chooseLanguage(LanguageEnum::CHINESE); }, click);
  UIUtils::BindButtonEvent(
      _LanguageEnglishButton.Get(), [this] { chooseLanguage(LanguageEnum::ENGLISH); }, click);
  // Each callback keeps its own copy of the index, since the loop variable is gone by the time a
  // button is pressed.
  for (size_t i = 0; i < _KeyButtons.size(); ++i) {
    const int cell = static_cast<int>(i);
    UIUtils::BindButtonEvent(
        _KeyButtons[i].Get(), [this, cell] { BeginKeyCapture(cell); }, click);
  }
  UIUtils::BindButtonEvent(
      _PadJumpButton.Get(), [this] { BeginPadCapture(); }, click);
  UIUtils::BindButtonEvent(
      _ResetButton.Get(), [] { GameConfigs::ResetBindings(); }, click);
  // Phones have neither a window to switch nor keys to bind.
  const nw::Platform* platform = GetEngine().Get<nw::Platform>();
  // Without a platform object the screen keeps its desktop form. Hiding the tab is enough to close
  // off the controls page, as UpdateData opens the general one.
  if (platform && platform->IsMobile()) {
    SetShown(_FullscreenRow.Get(), false);
    if (nw::ui::Button* controls = _ControlsTab.Get()) controls->Object().SetActive(false);
  }
}

// Each event listed here has a branch in OnEvent; a new setting needs both, or its widget will not
// follow changes made elsewhere.
void SettingsUI::addEventsToList() const {
  addInterestedEvent(GameConfigEvents::ENABLE_SOUND);
  addInterestedEvent(GameConfigEvents::PREFERED_LANGUAGE_CHANGE);
  addInterestedEvent(GameConfigEvents::MUSIC_VOLUME);
  addInterestedEvent(GameConfigEvents::EFFECTS_VOLUME);
  addInterestedEvent(GameConfigEvents::SCREEN_SHAKE);
  addInterestedEvent(GameConfigEvents::FULLSCREEN);
  addInterestedEvent(GameConfigEvents::BINDINGS_CHANGE);
}

// The capture ends first, so that navigation is restored and no cell is left showing the waiting
// label.
void SettingsUI::UpdateData() {
  CancelCapture();
  if (ToggleButton* sound = _SoundToggle.Get()) sound->ShowIsOn(GameConfigs::EnableSound());
  if (ToggleButton* shake = _ShakeToggle.Get()) shake->ShowIsOn(GameConfigs::ScreenShake());
  showVolumes();
  showLanguage();
  showFullscreen();
  showBindings();
  ShowPage(0);
}

// An event only says that something changed: the values are read again from GameConfigs. The event
// then goes on to the base class in every case, including those handled here.
bool SettingsUI::OnEvent(ILumEvent& event) {
  const std::string& name = event.Name();
  if (name == GameConfigEvents::ENABLE_SOUND) {
    if (ToggleButton* sound = _SoundToggle.Get()) sound->ShowIsOn(GameConfigs::EnableSound());
  } else if (name == GameConfigEvents::SCREEN_SHAKE) {
    if (ToggleButton* shake = _ShakeToggle.Get()) shake->ShowIsOn(GameConfigs::ScreenShake());
  } else if (name == GameConfigEvents::MUSIC_VOLUME || name == GameConfigEvents::EFFECTS_VOLUME) {
    showVolumes();
  } else if (name == GameConfigEvents::PREFERED_LANGUAGE_CHANGE) {
    showLanguage();
    showBindings();  // Space has a word of its own in each language
  } else if (name == GameConfigEvents::FULLSCREEN) {
    showFullscreen();
  } else if (name == GameConfigEvents::BINDINGS_CHANGE) {
    showBindings();
  }
  return UIBase::OnEvent(event);
}

// A capture has navigation switched off in the event system, which other screens use too. Without
// this cancel, closing the screen in the middle of a capture would leave it off for them.
void SettingsUI::OnDisable() {
  CancelCapture();
  UIBase::OnDisable();
}

// Any number other than 1 shows the general page, so exactly one page is chosen whatever the
// caller passes.
void SettingsUI::ShowPage(int page) {
  _page = page == 1 ? 1 : 0;
  SetShown(_GeneralPage.Get(), _page == 0);
  SetShown(_ControlsPage.Get(), _page == 1);
  showChosen(_GeneralTab.Get(), _page == 0, _TabChosenSprite, _TabSprite);
  showChosen(_ControlsTab.Get(), _page == 1, _TabChosenSprite, _TabSprite);
}

void SettingsUI::showChosen(nw::ui::Button* button, bool chosen, const std::string& chosenSprite,
                            const std::string& sprite) {
  if (!button) return;
  const std::string& shown = chosen ? chosenSprite : sprite;
  // An empty sprite name means "leave the picture alone", so a screen may rely on the check mark
  // only.
  if (nw::ui::Image* image = button->TargetImage(); image && !shown.empty()) image->SetSpriteByName(shown);
  // The check mark tells the choice apart without colour.
  if (nw::GameObject* check = button->Object().FindChild("Check")) SetShown(check, chosen);
}

// Sets the sliders without notifying; otherwise painting a stored value would run the slider's
// callback and store it again.
void SettingsUI::showVolumes() {
  const int32_t music = GameConfigs::MusicVolume(), effects = GameConfigs::EffectsVolume();
  if (nw::ui::Slider* s = _MusicSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(music));
  if (nw::ui::Slider* s = _EffectsSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(effects));
  if (nw::ui::Text* t = _MusicValueText.Get()) t->SetText(Percent(music));
  if (nw::ui::Text* t = _EffectsValueText.Get()) t->SetText(Percent(effects));
}

// UNKNOWN stands for "follow the device". That question comes first because Language() can name a
// real language while following: a Chinese device would otherwise light the Chinese button instead
// of the system one.
void SettingsUI::showLanguage() {
  const LanguageEnum chosen =
      GameConfigs::LanguageFollowsDevice() ? LanguageEnum::UNKNOWN : GameConfigs::Language();
  showChosen(_LanguageSystemButton.Get(), chosen == LanguageEnum::UNKNOWN, _OptionChosenSprite,
             _OptionSprite);
  showChosen(_LanguageChineseButton.Get(), chosen == LanguageEnum::CHINESE, _OptionChosenSprite,
             _OptionSprite);
  showChosen(_LanguageEnglishButton.Get(), chosen == LanguageEnum::ENGLISH, _OptionChosenSprite,
             _OptionSprite);
}

// UNKNOWN means going back to the device's language, and nothing is reset when that is already the
// case.
void SettingsUI::chooseLanguage(LanguageEnum language) {
  if (language == LanguageEnum::UNKNOWN) {
    if (!GameConfigs::LanguageFollowsDevice()) GameConfigs::ResetLanguage();
  } else if (GameConfigs::LanguageFollowsDevice() && GameConfigs::Language() == language) {
    // The device already speaks it; choosing it still pins it, so it stays when the device changes.
    GameConfigs::SetLanguage(LanguageEnum::UNKNOWN);
    GameConfigs::SetLanguage(language);
  } else {
    GameConfigs::SetLanguage(language);
  }
  // Repaints directly, so the buttons are right even on the path that changed nothing and so
  // raised no event.
  showLanguage();
}

// With a window, its real state wins over the stored wish. Without one the stored value is shown,
// and off if the player has never chosen.
void SettingsUI::showFullscreen() {
  const nw::Renderer* renderer = GetEngine().Get<nw::Renderer>();
  const bool on = renderer && renderer->HasWindow() ? renderer->IsFullscreen()
                                                    : GameConfigs::Fullscreen().value_or(false);
  if (ToggleButton* t = _FullscreenToggle.Get()) t->ShowIsOn(on);
}

// The renderer goes first: showFullscreen reads the window's state when it can, so the window
// should have been asked to switch before the setting's change event arrives.
void SettingsUI::setFullscreen(bool on) {
  if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>()) renderer->SetFullscreen(on);
  GameConfigs::SetFullscreen(on);
}

nw::ui::Text* SettingsUI::cellLabel(const nw::ui::Button* cell) const {
  return cell ? cell->Object().GetComponentInChildren<nw::ui::Text>() : nullptr;
}

// Turns a flat cell index into an action and a slot. With three slots per action, cell 7 is 7 / 3
// = 2, the jump, and 7 % 3 = 1, its second key. Cells beyond the last action keep the text they
// have.
void SettingsUI::showBindings() {
  const LanguageEnum language = GameConfigs::Language();
  for (size_t i = 0; i < _KeyButtons.size(); ++i) {
    const size_t action = i / GameConfigs::KEY_SLOTS, slot = i % GameConfigs::KEY_SLOTS;
    if (action >= std::size(kActions)) break;
    if (nw::ui::Text* label = cellLabel(_KeyButtons[i].Get())) {
      const bool waiting = _captureCell && *_captureCell == static_cast<int>(i);
      label->SetText(waiting ? WAITING_LABEL : KeyLabel(GameConfigs::Keys(kActions[action])[slot], language));
    }
  }
  if (nw::ui::Text* label = cellLabel(_PadJumpButton.Get()))
    label->SetText(_capturePad ? WAITING_LABEL : PadLabel(GameConfigs::PadJump()));
}

// Cancelling comes before navigation is read. If a second capture began while the first still had
// navigation off, _navigationBefore would record "off", and endCapture would then leave it off for
// good. The frame number lets OnUpdate ignore the press that chose the cell.
void SettingsUI::BeginKeyCapture(int cell) {
  if (cell < 0 || cell >= static_cast<int>(_KeyButtons.size())) return;
  CancelCapture();
  _captureCell = cell;
  _captureFrame = GetTime().FrameCount();
  // Navigation off: Space, Enter and the arrows are keys to bind now, not focus moves.
  if (nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine())) {
    _navigationBefore = ui->NavigationEnabled();
    ui->SetNavigationEnabled(false);
  }
  SetShown(_CapturePrompt.Get(), true);
  showBindings();
}

// Follows the same order as BeginKeyCapture, for the same reasons, with a flag in place of a cell
// index.
void SettingsUI::BeginPadCapture() {
  CancelCapture();
  _capturePad = true;
  _captureFrame = GetTime().FrameCount();
  if (nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine())) {
    _navigationBefore = ui->NavigationEnabled();
    ui->SetNavigationEnabled(false);
  }
  SetShown(_CapturePrompt.Get(), true);
  showBindings();
}

// Does nothing when no capture runs, so OnDisable and UpdateData can call it freely without moving
// the focus.
void SettingsUI::CancelCapture() {
  if (!IsCapturing()) return;
  // The index was checked when the capture began, so _KeyButtons must not shrink while one is
  // running.
  nw::ui::Button* cell =
      _capturePad ? _PadJumpButton.Get() : _KeyButtons[static_cast<size_t>(*_captureCell)].Get();
  endCapture(cell);
}

// Clears the state before showBindings, which would otherwise paint the waiting label again. Focus
// returns to the given button only if it can still take it, which may not be so when the screen is
// being disabled.
void SettingsUI::endCapture(nw::ui::Button* focusAfter) {
  _captureCell.reset();
  _capturePad = false;
  SetShown(_CapturePrompt.Get(), false);
  showBindings();
  if (nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine())) {
    ui->SetNavigationEnabled(_navigationBefore);
    const nw::Input* input = GetEngine().Get<nw::Input>();
    if (focusAfter && focusAfter->IsActiveAndEnabled())
      ui->SetFocus(focusAfter, !input || input->LastDevice() != nw::InputDevice::Touch);
  }
}

// Returning true tells the screen stack that the back key is used, so a pop-up stays open during a
// capture; false lets the stack close it as usual.
bool SettingsUI::OnBack() {
  // Escape cancels and the pad's east button may be the new jump: OnUpdate decides.
  return IsCapturing();
}

// Starts at 1 because 0 is no key. When two keys go down in the same frame, the one with the lower
// scancode wins.
std::optional<int32_t> SettingsUI::pressedKey() const {
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (!input) return std::nullopt;
  for (int k = 1; k < SDL_NUM_SCANCODES; ++k)
    if (input->KeyPressed(static_cast<SDL_Scancode>(k))) return k;
  return std::nullopt;
}

// Button 0 is a real button, SDL's A, so callers must test whether the result holds a value and
// not whether the value is nonzero.
std::optional<int32_t> SettingsUI::pressedPadButton() const {
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (!input) return std::nullopt;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (input->Pads().Button(static_cast<SDL_GameControllerButton>(b)).pressed) return b;
  return std::nullopt;
}

// The order of the checks decides what a press means. A pointer press or Escape is tested first
// and cancels, so neither can end up as a binding. Only then is the awaited kind of press
// examined; a press on the other kind of device cancels too.
void SettingsUI::OnUpdate() {
  if (!IsCapturing() || GetTime().FrameCount() == _captureFrame) return;  // the press that started it
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (!input) return;
  bool pointer = input->MouseButton().pressed;
  for (const nw::Touch& touch : input->Touches()) pointer = pointer || touch.phase == nw::TouchPhase::Began;
  const bool escape = input->KeyPressed(SDL_SCANCODE_ESCAPE) || input->KeyPressed(SDL_SCANCODE_AC_BACK);
  if (pointer || escape) {
    CancelCapture();
    return;
  }
  if (_captureCell) {
    const int cell = *_captureCell;
    // A pad press while a key is awaited gives up the capture. A key that may not be bound is
    // ignored, and the waiting goes on.
    if (pressedPadButton()) {
      CancelCapture();
    } else if (const auto key = pressedKey(); key && GameConfigs::IsBindableKey(*key)) {
      const size_t action = static_cast<size_t>(cell) / GameConfigs::KEY_SLOTS;
      const int slot = cell % GameConfigs::KEY_SLOTS;
      nw::ui::Button* button = _KeyButtons[static_cast<size_t>(cell)].Get();
      _captureCell.reset();  // the change event shows the new label, not the waiting one
      if (action < std::size(kActions)) GameConfigs::SetKey(kActions[action], slot, *key);
      // Called directly because CancelCapture would now return at once, with _captureCell already
      // empty; the prompt and navigation still have to be put back.
      endCapture(button);
    }
    return;
  }
  if (const auto button = pressedPadButton()) {
    // The flag is cleared before the change is stored, as for keys, so a repaint shows the new
    // button. Start and Back cancel when they are not bindable; another unbindable button leaves
    // the capture waiting.
    if (GameConfigs::IsBindablePadButton(*button)) {
      _capturePad = false;
      GameConfigs::SetPadJump(*button);
      endCapture(_PadJumpButton.Get());
    } else if (*button == SDL_CONTROLLER_BUTTON_START || *button == SDL_CONTROLLER_BUTTON_BACK) {
      CancelCapture();
    }
  } else if (pressedKey()) {
    CancelCapture();
  }
}

}  // namespace nightwick
