#include "actors/GamePad.h"

#include <array>

#include "data/GameConfigs.h"
#include "framework/Singleton.h"
#include "nw/core/Engine.h"
#include "nw/core/Time.h"
#include "nw/input/Input.h"
#include "nw/ui/Image.h"
#include "nw/ui/RectTransform.h"

namespace nightwick {

namespace {

// Whether a key bound to the action is down (bindings live in the settings; see GameConfigs).
bool ActionHeld(const nw::Input& input, GameAction action) {
  for (int32_t k : GameConfigs::Keys(action))
    if (k > 0 && input.KeyHeld(static_cast<SDL_Scancode>(k))) return true;
  return false;
}

// Out of line: asked only while the mouse has the buttons out, and the step is leaner without it.
[[gnu::noinline]] bool AnyActionKeyPressed(const nw::Input& input) {
  for (GameAction action : {GameAction::LEFT, GameAction::RIGHT, GameAction::JUMP})
    for (int32_t k : GameConfigs::Keys(action))
      if (k > 0 && input.KeyPressed(static_cast<SDL_Scancode>(k))) return true;
  return false;
}

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

std::span<const nw::EnumEntry<GamePad::COMMAND_TYPE>> EnumEntries(GamePad::COMMAND_TYPE) {
  static constexpr std::array<nw::EnumEntry<GamePad::COMMAND_TYPE>, 3> kEntries{{
      {"MOVE", GamePad::COMMAND_TYPE::MOVE},
      {"JUMP", GamePad::COMMAND_TYPE::JUMP},
      {"DASH", GamePad::COMMAND_TYPE::DASH},
  }};
  return kEntries;
}

void GamePad::DescribeFields(nw::FieldTable<GamePad>& t) {
  t.Field("_MoveButtonArea", &GamePad::_MoveButtonArea)
      .Field("_JumpButtonArea", &GamePad::_JumpButtonArea)
      .Field("_LeftButton", &GamePad::_LeftButton)
      .Field("_RightButton", &GamePad::_RightButton)
      .Field("_JumpButton", &GamePad::_JumpButton)
      .Field("_LeftButtonNormalState", &GamePad::_LeftButtonNormalState)
      .Field("_LeftButtonPressedState", &GamePad::_LeftButtonPressedState)
      .Field("_RightButtonNormalState", &GamePad::_RightButtonNormalState)
      .Field("_RightButtonPressedState", &GamePad::_RightButtonPressedState)
      .Field("_JumpButtonNormalState", &GamePad::_JumpButtonNormalState)
      .Field("_JumpButtonPressedState", &GamePad::_JumpButtonPressedState)
      .Field("_DashMinTime", &GamePad::_DashMinTime);
}

GamePad* GamePad::Instance(nw::World& world) {
  return SingletonComponent<GamePad>::Instance(world);
}

void GamePad::OnCreate() {
  _jumpCmdFired = false;
  _jumpPressTime = 0;
  _jumpCounter = 0;
}

void GamePad::OnStart() {
  if (const nw::ui::RectTransform* area = _MoveButtonArea.Get()) _moveButtonBounds = area->ScreenRect();
  if (const nw::ui::RectTransform* area = _JumpButtonArea.Get()) _jumpButtonBounds = area->ScreenRect();
  if (const nw::Input* input = GetEngine().Get<nw::Input>())
    _buttonsShown = input->LastDevice() == nw::InputDevice::Touch;
  showButtons();
}

void GamePad::testPosition(nw::Vec2 p) {
  if (_moveButtonBounds.Contains(p)) {
    const float centre = _moveButtonBounds.x + _moveButtonBounds.w / 2;
    SetCommand(COMMAND_TYPE::MOVE, p.x < centre ? -1.0f : 1.0f);
  } else if (_jumpButtonBounds.Contains(p) && _jumpCounter <= 0) {
    _jumpCounter = 1;
  }
}

void GamePad::OnFixedUpdate() {
  SetCommand(COMMAND_TYPE::MOVE, 0);
  SetCommand(COMMAND_TYPE::JUMP, 0);

  if (_replayInput) {
    SetCommand(COMMAND_TYPE::MOVE, _replayInput->move);
    if (_replayInput->jump) ++_jumpCounter;
  } else if (const nw::Input* input = GetEngine().Get<nw::Input>()) {
    const bool phone = input->IsPhoneOrTablet();
    if (!phone) {
      if (ActionHeld(*input, GameAction::LEFT))
        SetCommand(COMMAND_TYPE::MOVE, -1);
      else if (ActionHeld(*input, GameAction::RIGHT))
        SetCommand(COMMAND_TYPE::MOVE, 1);
    }
    // Controllers steer like the keyboard; held keys win.
    const nw::Controllers& pads = input->Pads();
    if (GetCommand(COMMAND_TYPE::MOVE) == 0) SetCommand(COMMAND_TYPE::MOVE, Sign(pads.Horizontal()));
    if (pads.Button(static_cast<SDL_GameControllerButton>(GameConfigs::PadJump())).held) ++_jumpCounter;

    // Touches in the order they began, so the last finger in the move area wins; lifted fingers no
    // longer press anything.
    for (const nw::Touch& touch : input->Touches())
      if (touch.phase != nw::TouchPhase::Ended && touch.phase != nw::TouchPhase::Cancelled)
        testPosition(touch.position);
    if (!phone) {
      if (input->MouseButton().held) testPosition(input->MousePosition());
      if (ActionHeld(*input, GameAction::JUMP)) ++_jumpCounter;
    }
    updateButtonsShown(*input);
  }
  _stepInput = {static_cast<int8_t>(Sign(GetCommand(COMMAND_TYPE::MOVE))), _jumpCounter > 0};

  if (_jumpCounter <= 0) {
    SetCommand(COMMAND_TYPE::JUMP, 0);
    SetCommand(COMMAND_TYPE::DASH, 0);
    _jumpPressTime = 0;
    _jumpCmdFired = false;
  } else {
    _jumpPressTime += GetTime().FixedDeltaTime();
    if (!_jumpCmdFired) SetCommand(COMMAND_TYPE::JUMP, 1);
    if (_jumpPressTime > _DashMinTime) SetCommand(COMMAND_TYPE::DASH, _jumpPressTime);
  }
  _jumpCounter = 0;
  showButtons();
}

void GamePad::updateButtonsShown(const nw::Input& input) {
  switch (input.LastDevice()) {
    case nw::InputDevice::Touch:
      _buttonsShown = true;
      break;
    case nw::InputDevice::Controller:
      _buttonsShown = false;
      break;
    case nw::InputDevice::KeyboardMouse:
      // The mouse plays the on-screen buttons like a finger; a key press puts them away again (the keys
      // are read only while there is something to put away).
      if (input.MouseButton().pressed) _mouseInUse = true;
      if (_mouseInUse && AnyActionKeyPressed(input)) _mouseInUse = false;
      _buttonsShown = _mouseInUse;
      break;
  }
}

namespace {

void ShowButton(nw::ui::Image* image, const std::string& sprite, bool shown) {
  if (!image) return;
  if (image->SpriteName() != sprite) image->SetSpriteByName(sprite);
  if (image->Enabled() != shown) image->SetEnabled(shown);
}

}  // namespace

void GamePad::showButtons() {
  // Hidden buttons rest released, so presses that nobody sees leave the pictures alone; nothing else sets
  // them (see the header), so an unchanged look needs no work.
  ButtonsLook look;
  if (_buttonsShown) {
    const float move = GetCommand(COMMAND_TYPE::MOVE);
    look = {(move < 0), (move > 0), GetCommand(COMMAND_TYPE::JUMP) > 0, true};
  }
  if (_shownLook != look) setLook(look);
}

void GamePad::setLook(const ButtonsLook& look) {
  _shownLook = look;
  ShowButton(_LeftButton.Get(), look.left ? _LeftButtonPressedState : _LeftButtonNormalState, look.shown);
  ShowButton(_RightButton.Get(), look.right ? _RightButtonPressedState : _RightButtonNormalState, look.shown);
  ShowButton(_JumpButton.Get(), look.jump ? _JumpButtonPressedState : _JumpButtonNormalState, look.shown);
}

}  // namespace nightwick
