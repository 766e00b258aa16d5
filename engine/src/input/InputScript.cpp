/*
 * Turns the text of an input script into SDL events, each stamped with its frame and source line
 * and sorted by frame. ParseInputScript cuts the text into lines and words and feeds them to one
 * Parser, which picks a handler by the device word. The Parser remembers the last frame, the mouse
 * position and the fingers that are down, so lines must reach it in text order. A bad line throws
 * Failure, which ParseInputScript turns into a message with file name and line number; it then
 * empties the list, so a script loads whole or not at all.
 */
#include "nw/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace nw {

namespace {

// A frame number past anything a run reaches (about 48 years at 60 frames a second), so a tap's end
// can never wrap around.
constexpr uint64_t kMaxFrame = uint64_t{1} << 36;

// Splits at any run of white space. A carriage return counts as such, so files with Windows line
// ends parse the same.
std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The whole word must be a number that fits T: "12x", a leading plus sign, an overflow, or "-1"
// for an unsigned T give nullopt. For floats from_chars also accepts "inf" and "nan"; these are
// refused because a NaN would slip through range checks such as those in Position.
template <class T>
std::optional<T> Number(const std::string& s) {
  T v{};
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

struct Failure {
  std::string what;
};

// A script's text as it may appear in a message: printable ASCII, anything else as \xNN, cut short, so
// a binary file never writes raw bytes to the terminal.
std::string Quote(std::string_view s) {
  constexpr size_t kMax = 32;
  static const char* hex = "0123456789abcdef";
  std::string out = "'";
  for (size_t i = 0; i < s.size() && i < kMax; ++i) {
    // Unsigned, because a plain char may be negative, and the shift below would then index outside
    // hex. Byte 0xC3 gives 12 and 3, written as \xc3.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (s.size() > kMax) out += "...";
  return out + "'";
}

struct Vec2Like {
  float x = 0, y = 0;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Takes the four face buttons by position, whatever is printed on them, and leaves other names to
// SDL. An unknown name comes back as SDL_CONTROLLER_BUTTON_INVALID, which PadLine must check
// before narrowing it to a byte.
SDL_GameControllerButton PadButton(const std::string& name) {
  const std::string n = Lower(name);
  if (n == "south") return SDL_CONTROLLER_BUTTON_A;
  if (n == "east") return SDL_CONTROLLER_BUTTON_B;
  if (n == "west") return SDL_CONTROLLER_BUTTON_X;
  if (n == "north") return SDL_CONTROLLER_BUTTON_Y;
  return SDL_GameControllerGetButtonFromString(n.c_str());
}

// Holds what later lines depend on, so one Parser serves exactly one script. The handlers take
// their event by value and fill in their own copy; Failure leaves the Parser part way through, and
// it is not used again after that.
class Parser {
 public:
  Parser(int w, int h) : w_(w), h_(h) {}

  // Parses one non-empty line into zero or more events; throws Failure.
  void Line(const std::vector<std::string>& t, int line, std::vector<ScriptedEvent>& out) {
    auto frame = Number<uint64_t>(t[0]);
    if (!frame || *frame > kMaxFrame)
      throw Failure{"expected a frame number from 0 to " + std::to_string(kMaxFrame) + ", found " +
                    Quote(t[0])};
    // Equal frames are allowed. Only the frames written at the start of lines are compared, so a
    // tap that ends at frame 13 does not stop the next line from naming frame 11.
    if (*frame < lastFrame_)
      throw Failure{"frame " + std::to_string(*frame) + " comes before frame " + std::to_string(lastFrame_) +
                    " of an earlier line"};
    lastFrame_ = *frame;
    if (t.size() < 2) throw Failure{"expected a device (key, mouse, touch, pad or quit) after the frame"};
    const std::string device = Lower(t[1]);
    ScriptedEvent ev;
    ev.frame = *frame;
    ev.line = line;
    if (device == "quit") {
      Expect(t, 2, 2, "quit takes nothing more");
      ev.event.type = SDL_QUIT;
      out.push_back(ev);
    } else if (device == "key") {
      KeyLine(t, ev, out);
    } else if (device == "mouse") {
      MouseLine(t, ev, out);
    } else if (device == "touch") {
      TouchLine(t, ev, out);
    } else if (device == "pad") {
      PadLine(t, ev, out);
    } else {
      throw Failure{"unknown device " + Quote(t[1]) + " (expected key, mouse, touch, pad or quit)"};
    }
  }

 private:
  static void Expect(const std::vector<std::string>& t, size_t min, size_t max, const std::string& usage) {
    if (t.size() < min || t.size() > max) throw Failure{usage};
  }

  // Both edges are included: on an 800 pixel wide screen x may be 0 or 800, the latter becoming
  // 1.0 for a touch.
  Vec2Like Position(const std::string& xs, const std::string& ys) const {
    auto x = Number<float>(xs), y = Number<float>(ys);
    if (!x || !y) throw Failure{"expected a position in pixels, found " + Quote(xs) + " " + Quote(ys)};
    // Both parsed whole as numbers, so they are plain digits to repeat.
    if (*x < 0 || *y < 0 || *x > w_ || *y > h_)
      throw Failure{"position " + xs + " " + ys + " lies outside the " + std::to_string(w_) + "x" +
                    std::to_string(h_) + " screen"};
    return {*x, *y};
  }

  void KeyLine(const std::vector<std::string>& t, ScriptedEvent ev, std::vector<ScriptedEvent>& out) {
    Expect(t, 4, 5, "usage: <frame> key down|up <name>  or  <frame> key tap <name> [frames]");
    const std::string action = Lower(t[2]);
    std::string name = t[3];
    for (char& c : name)
      if (c == '_') c = ' ';  // "Left_Shift" names "Left Shift"
    // SDL ignores case in key names, so the name is not lowered first.
    const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) throw Failure{"unknown key name " + Quote(t[3])};
    ev.event.key.keysym.scancode = sc;
    ev.event.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    if (action == "down" || action == "up") {
      if (t.size() != 4) throw Failure{"key " + action + " takes one key name"};
      ev.event.type = action == "down" ? SDL_KEYDOWN : SDL_KEYUP;
      ev.event.key.state = action == "down" ? SDL_PRESSED : SDL_RELEASED;
      out.push_back(ev);
    } else if (action == "tap") {
      uint64_t frames = 1;
      if (t.size() == 5) {
        auto n = Number<uint64_t>(t[4]);
        if (!n || *n == 0) throw Failure{"expected a number of frames (1 or more), found " + Quote(t[4])};
        frames = *n;
      }
      // Written as a subtraction because ev.frame + frames could wrap around for a huge count.
      // Line has already held ev.frame to kMaxFrame, so the difference cannot go below 0.
      if (frames > kMaxFrame - ev.frame) throw Failure{"the tap ends after the last frame a script may name"};
      ev.event.type = SDL_KEYDOWN;
      ev.event.key.state = SDL_PRESSED;
      out.push_back(ev);
      // "10 key tap Space 3" gives a press at frame 10 and a release at 13. The release is stored
      // right after the press, so with a following line for frame 11 the list reads 10, 13, 11
      // until ParseInputScript sorts it.
      ev.frame += frames;
      ev.event.type = SDL_KEYUP;
      ev.event.key.state = SDL_RELEASED;
      out.push_back(ev);
    } else {
      throw Failure{"unknown key action " + Quote(t[2]) + " (expected down, up or tap)"};
    }
  }

  void MouseLine(const std::vector<std::string>& t, ScriptedEvent ev, std::vector<ScriptedEvent>& out) {
    if (t.size() < 3) throw Failure{"usage: <frame> mouse move <x> <y>  or  <frame> mouse down|up [<x> <y>]"};
    const std::string action = Lower(t[2]);
    if (action == "move") {
      Expect(t, 5, 5, "usage: <frame> mouse move <x> <y>");
      mouse_ = Position(t[3], t[4]);
      ev.event.type = SDL_MOUSEMOTION;
      // Mouse events carry whole pixels, so the fraction is cut off: 10.9 becomes 10.
      ev.event.motion.x = static_cast<int>(mouse_.x);
      ev.event.motion.y = static_cast<int>(mouse_.y);
      out.push_back(ev);
    } else if (action == "down" || action == "up") {
      if (t.size() != 3 && t.size() != 5) throw Failure{"usage: <frame> mouse " + action + " [<x> <y>]"};
      // Without a position the button acts where the last mouse line left the pointer, or at 0, 0
      // if there was none.
      if (t.size() == 5) mouse_ = Position(t[3], t[4]);
      ev.event.type = action == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      ev.event.button.button = SDL_BUTTON_LEFT;
      ev.event.button.state = action == "down" ? SDL_PRESSED : SDL_RELEASED;
      ev.event.button.clicks = 1;
      ev.event.button.x = static_cast<int>(mouse_.x);
      ev.event.button.y = static_cast<int>(mouse_.y);
      out.push_back(ev);
    } else {
      throw Failure{"unknown mouse action " + Quote(t[2]) + " (expected move, down or up)"};
    }
  }

  void TouchLine(const std::vector<std::string>& t, ScriptedEvent ev, std::vector<ScriptedEvent>& out) {
    if (t.size() < 4) throw Failure{"usage: <frame> touch down|move|up|cancel <finger> [<x> <y>]"};
    const std::string action = Lower(t[2]);
    auto finger = Number<int64_t>(t[3]);
    if (!finger || *finger < 0) throw Failure{"expected a finger number (0 or more), found " + Quote(t[3])};
    const bool down = fingers_.count(*finger) > 0;
    // An up or cancel may leave out its position and then happens where the finger last was. For a
    // finger that is not down the zero position is never sent: down demands a position, and the
    // other actions are refused.
    Vec2Like at = down ? fingers_[*finger] : Vec2Like{};
    if (t.size() == 6)
      at = Position(t[4], t[5]);
    else if (t.size() != 4)
      throw Failure{"usage: <frame> touch down|move|up|cancel <finger> [<x> <y>]"};
    // Read before the branches below change fingers_. A new finger starts from its own position,
    // so its dx and dy are 0.
    const Vec2Like from = down ? fingers_[*finger] : at;
    if (action == "down") {
      if (t.size() != 6) throw Failure{"touch down needs a position: <frame> touch down <finger> <x> <y>"};
      if (down) throw Failure{"finger " + std::to_string(*finger) + " is already down"};
      ev.event.type = SDL_FINGERDOWN;
      fingers_[*finger] = at;
    } else if (action == "move") {
      if (t.size() != 6) throw Failure{"touch move needs a position: <frame> touch move <finger> <x> <y>"};
      if (!down) throw Failure{"finger " + std::to_string(*finger) + " is not down"};
      ev.event.type = SDL_FINGERMOTION;
      fingers_[*finger] = at;
    } else if (action == "up" || action == "cancel") {
      if (!down) throw Failure{"finger " + std::to_string(*finger) + " is not down"};
      ev.event.type = SDL_FINGERUP;
      fingers_.erase(*finger);
    } else {
      throw Failure{"unknown touch action " + Quote(t[2]) + " (expected down, move, up or cancel)"};
    }
    // A cancel travels as an ordinary finger-up event. This device id is what tells
    // Input::ApplyTouch to end the touch as Cancelled instead of Ended.
    ev.event.tfinger.touchId = action == "cancel" ? kScriptCancelTouchDevice : kScriptTouchDevice;
    ev.event.tfinger.fingerId = *finger;
    // SDL gives finger positions as fractions of the window, and Input::ApplyTouch multiplies them
    // by its screen size again: 200 on a width of 800 is sent as 0.25 and comes back as 200. If
    // the size changes after loading, touches scale with it, while mouse lines keep their pixels.
    ev.event.tfinger.x = at.x / w_;
    ev.event.tfinger.y = at.y / h_;
    ev.event.tfinger.dx = (at.x - from.x) / w_;
    ev.event.tfinger.dy = (at.y - from.y) / h_;
    ev.event.tfinger.pressure = action == "cancel" ? 0.0f : 1.0f;
    out.push_back(ev);
  }

  void PadLine(const std::vector<std::string>& t, ScriptedEvent ev, std::vector<ScriptedEvent>& out) {
    // i is the place of the action word. In "5 pad down south" the third word is no number, so pad
    // 0 is meant and i stays 2; in "5 pad 1 down south" it is 3. The lengths checked below are
    // counted from i for that reason.
    size_t i = 2;
    int64_t index = 0;
    if (t.size() > 2)
      if (auto n = Number<int64_t>(t[2])) {
        if (*n < 0 || *n > 15) throw Failure{"pad number must be 0..15"};
        index = *n;
        i = 3;
      }
    if (t.size() < i + 2)
      throw Failure{"usage: <frame> pad [n] down|up <button>  or  <frame> pad [n] axis <axis> <value>"};
    // Each pad number gets an id of its own, counting down from kScriptPadBase, so Controllers
    // keeps scripted pads apart.
    const SDL_JoystickID id = static_cast<SDL_JoystickID>(kScriptPadBase - index);
    const std::string action = Lower(t[i]);
    if (action == "down" || action == "up") {
      if (t.size() != i + 2) throw Failure{"pad " + action + " takes one button name"};
      const SDL_GameControllerButton b = PadButton(t[i + 1]);
      if (b == SDL_CONTROLLER_BUTTON_INVALID) throw Failure{"unknown controller button " + Quote(t[i + 1])};
      ev.event.type = action == "down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      ev.event.cbutton.which = id;
      ev.event.cbutton.button = static_cast<Uint8>(b);
      ev.event.cbutton.state = action == "down" ? SDL_PRESSED : SDL_RELEASED;
    } else if (action == "axis") {
      if (t.size() != i + 3) throw Failure{"usage: <frame> pad [n] axis <axis> <value -1..1>"};
      const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(Lower(t[i + 1]).c_str());
      if (a == SDL_CONTROLLER_AXIS_INVALID) throw Failure{"unknown controller axis " + Quote(t[i + 1])};
      auto v = Number<float>(t[i + 2]);
      if (!v || *v < -1 || *v > 1)
        throw Failure{"axis value must be a number from -1 to 1, found " + Quote(t[i + 2])};
      ev.event.type = SDL_CONTROLLERAXISMOTION;
      ev.event.caxis.which = id;
      ev.event.caxis.axis = static_cast<Uint8>(a);
      // Controllers::HandleEvent divides by the same 32767. A value of 0.5 becomes 16383.5, is
      // rounded to 16384 and reads back just above 0.5, while -1 becomes -32767 and reads back
      // exactly.
      ev.event.caxis.value = static_cast<Sint16>(std::lround(*v * 32767));
    } else {
      throw Failure{"unknown pad action " + Quote(t[i]) + " (expected down, up or axis)"};
    }
    out.push_back(ev);
  }

  int w_, h_;
  uint64_t lastFrame_ = 0;
  Vec2Like mouse_{};
  std::map<int64_t, Vec2Like> fingers_;
};

}  // namespace

// Replaces whatever out held. On failure out is empty and error is set; on success error is not
// touched, so callers must go by the result.
bool ParseInputScript(std::string_view text, std::string_view fileName, std::vector<ScriptedEvent>& out,
                      std::string& error, int screenW, int screenH) {
  out.clear();
  Parser parser(screenW, screenH);
  int lineNo = 0;
  size_t start = 0;
  // With start equal to the size, as in an empty text or after a final newline, one last empty
  // line is read and the loop breaks.
  while (start <= text.size()) {
    const size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    ++lineNo;
    // A comment may follow an event on the same line. The cut comes before the split into words,
    // so no word can contain this sign.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto tokens = Tokens(line);
    if (!tokens.empty()) {
      try {
        if (out.size() >= kMaxScriptEvents)
          throw Failure{"more than " + std::to_string(kMaxScriptEvents) +
                        " events, the most a script may hold"};
        parser.Line(tokens, lineNo, out);
      } catch (const Failure& f) {
        error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + f.what;
        out.clear();
        return false;
      }
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // A tap's release may land after later lines' events; keep the text order within a frame.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return true;
}

}  // namespace nw
