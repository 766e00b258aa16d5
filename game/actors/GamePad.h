#pragma once
// The one input component of a run. Every physics step it turns keys, controllers, touches and the
// mouse into three commands (move, jump, dash) that the hero reads in its own step, and shows the
// on-screen left, right and jump buttons (UI images) pressed or released. The touch areas are UI
// rectangles tested against the raw pointer positions, so they may be larger than the pictures. The
// buttons are drawn only while the player uses touch (or the mouse on them); keys and controllers hide them.
// Nothing but the pad sets those pictures' sprites or enables them: it sets them on its first frame and
// then only when what they show changes. Hidden buttons rest released.
// Keys and the controller's jump button follow the bindings of the settings, read every step so a change
// takes effect at once. One press of the jump input yields at most one jump: the hero consumes it, and the
// next jump needs a new press.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class Input;
class World;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace nw

namespace nightwick {

/// Input to commands; see the file comment.
class GamePad : public nw::Component {
 public:
  /// What the devices gave one physics step, before it became commands: all a replay needs of input.
  struct PadInput {
    int8_t move = 0;    ///< -1 left, 0 none, +1 right
    bool jump = false;  ///< the jump input is held
    bool operator==(const PadInput&) const = default;
  };

  /// The commands the pad offers.
  enum class COMMAND_TYPE : int32_t {
    MOVE = 0,  ///< -1 left, 0 none, +1 right
    JUMP = 1,  ///< 1 while a jump is requested and not yet used
    DASH = 2,  ///< seconds the jump input has been held, once longer than _DashMinTime; else 0
  };

  /// The pad of the running world, or nullptr.
  static GamePad* Instance(nw::World& world);

  /// The value of a command (0 for one never written).
  float GetCommand(COMMAND_TYPE cmd) const {
    const auto i = static_cast<size_t>(cmd);
    return i < _commands.size() ? _commands[i] : 0.0f;
  }
  /// Sets the value of a command.
  void SetCommand(COMMAND_TYPE cmd, float value) {
    if (const auto i = static_cast<size_t>(cmd); i < _commands.size()) _commands[i] = value;
  }
  /// Marks the jump of the current press as used; JUMP stays 0 until the input is released and pressed again.
  void ConsumeJumpCmd() { _jumpCmdFired = true; }

  /// Replay playback: every step takes this input instead of the devices' until it is cleared (nullopt).
  void SetReplayInput(std::optional<PadInput> input) { _replayInput = input; }
  /// The input of the last step (from the devices or the replay).
  PadInput StepInput() const { return _stepInput; }

  /// Seconds the jump input has been held in the current press.
  float JumpPressTime() const { return _jumpPressTime; }
  /// Whether the on-screen buttons are drawn now.
  bool ButtonsShown() const { return _buttonsShown; }
  /// Screen rectangle of the move area (pixels), computed on the first frame.
  nw::Rect MoveButtonBounds() const { return _moveButtonBounds; }
  /// Screen rectangle of the jump area (pixels), computed on the first frame.
  nw::Rect JumpButtonBounds() const { return _jumpButtonBounds; }

  /// Serialized fields: "_MoveButtonArea", "_JumpButtonArea", "_LeftButton", "_RightButton",
  /// "_JumpButton", the six "_...NormalState" / "_...PressedState" sprite names, "_DashMinTime".
  static void DescribeFields(nw::FieldTable<GamePad>& t);

  nw::Handle<nw::ui::RectTransform> _MoveButtonArea;  ///< touch area of both arrow buttons
  nw::Handle<nw::ui::RectTransform> _JumpButtonArea;  ///< touch area of the jump button
  nw::Handle<nw::ui::Image> _LeftButton;              ///< left arrow picture
  nw::Handle<nw::ui::Image> _RightButton;             ///< right arrow picture
  nw::Handle<nw::ui::Image> _JumpButton;              ///< jump picture
  std::string _LeftButtonNormalState;                 ///< sprite of the released left button
  std::string _LeftButtonPressedState;                ///< sprite of the pressed left button
  std::string _RightButtonNormalState;                ///< sprite of the released right button
  std::string _RightButtonPressedState;               ///< sprite of the pressed right button
  std::string _JumpButtonNormalState;                 ///< sprite of the released jump button
  std::string _JumpButtonPressedState;                ///< sprite of the pressed jump button
  float _DashMinTime = 0.1f;                          ///< hold time (seconds) after which DASH is raised

 protected:
  void OnCreate() override;
  /// Computes both screen rectangles (once: later layout changes are not seen).
  void OnStart() override;
  /// The evaluation of one physics step.
  void OnFixedUpdate() override;

 private:
  void testPosition(nw::Vec2 screenPos);
  void updateButtonsShown(const nw::Input& input);
  void showButtons();

  // What the on-screen buttons show: each arrow and the jump pressed or not, and whether they are drawn.
  struct ButtonsLook {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool shown = false;
    bool operator==(const ButtonsLook&) const = default;
  };
  // Sets the pictures to `look` (out of line: the look seldom changes, and the step is leaner without it).
  [[gnu::noinline]] void setLook(const ButtonsLook& look);

  float _jumpPressTime = 0;
  int32_t _jumpCounter = 0;
  bool _jumpCmdFired = false;
  std::array<float, 3> _commands{};  // by COMMAND_TYPE
  nw::Rect _moveButtonBounds;
  nw::Rect _jumpButtonBounds;
  bool _buttonsShown = false;
  bool _mouseInUse = false;
  std::optional<ButtonsLook> _shownLook;  // the look the pictures were last set to; none before OnStart
  std::optional<PadInput> _replayInput;
  PadInput _stepInput;
};

/// Content names of the commands ("MOVE", "JUMP", "DASH").
std::span<const nw::EnumEntry<GamePad::COMMAND_TYPE>> EnumEntries(GamePad::COMMAND_TYPE);

}  // namespace nightwick
