#pragma once
// Scripted input for headless runs and tests: a text timeline of events by frame number. The format is
// described in docs/input-script.md. Each entry becomes an SDL_Event that the Input module applies at
// the start of its frame, exactly as if a device had sent it.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

/// One scripted event.
struct ScriptedEvent {
  uint64_t frame = 0;  ///< applied at the start of this frame (the first frame is 0)
  int line = 0;        ///< source line, for messages
  SDL_Event event{};
};

/// Most events a script may hold.
inline constexpr size_t kMaxScriptEvents = size_t{1} << 22;

/// Parses script text; on the first error returns false with "<file>:<line>: <what>" in `error` (the
/// script's own text in it quoted, printable and cut short).
/// Events come out ordered by frame, keeping the text's order within a frame. Touch and mouse positions
/// are designed-screen pixels of a `screenW` × `screenH` screen.
bool ParseInputScript(std::string_view text, std::string_view fileName, std::vector<ScriptedEvent>& out,
                      std::string& error, int screenW = 1136, int screenH = 640);

/// The touch device id scripted touches use.
inline constexpr SDL_TouchID kScriptTouchDevice = 0x5c17;
/// The touch device id of a scripted cancel (SDL has no cancel event: it arrives as a finger up).
inline constexpr SDL_TouchID kScriptCancelTouchDevice = 0x5c18;
/// The instance id of scripted controller `n` is kScriptPadBase - n (real pads have ids >= 0).
inline constexpr SDL_JoystickID kScriptPadBase = -1;

}  // namespace nw
