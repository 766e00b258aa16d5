/*
 * Turns the command line into RunOptions in one pass from left to right, offering arguments the
 * engine doesn't know to the game's own parser. Options are written as they are met, so a failure
 * leaves the earlier ones set. False comes with a message; true with exitNow set means the message
 * is the whole result and no game should start.
 */
#include <charconv>
#include <cstring>

#include "nw/runner/Runner.h"

namespace nw {

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  // The number must fill the whole string: "12x" stops at the x and fails, though `out` already
  // holds 12. Empty text, a leading space or plus sign, and values too big for T fail too.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string Usage(const GameHooks& hooks) {
  std::string u =
      "Usage: " + hooks.identity.name +
      " [options]\n\n"
      "Options:\n"
      "  --headless             run without a window or audio device, on a virtual clock\n"
      "  --frames N             stop after N frames\n"
      "  --seed N               fix every random draw (a seeded headless run repeats exactly)\n"
      "  --screenshot F:PATH    write a PNG of frame F (repeatable)\n"
      "  --input FILE           play a scripted input timeline (see docs/input-script.md)\n"
      "  --data-dir DIR         keep saves and settings in DIR instead of the user's data folder\n"
      "  --debug-physics        draw colliders (F3 toggles in the window)\n"
      "  --touch                show the on-screen touch controls as on a phone\n"
      "  --fullscreen           start in fullscreen (F11 or Alt+Enter toggles)\n"
      "  --renderer R           auto, software or gpu: what draws the window (auto picks software\n"
      "                         where OpenGL itself is drawn by the CPU)\n"
      "  --verbose              keep log output on\n"
      "  --help                 show this text\n"
      "  --version              show the version\n";
  if (!hooks.usage.empty()) u += hooks.usage;
  return u;
}
}  // namespace

bool ParseRunOptions(int argc, char** argv, const GameHooks& hooks, RunOptions& out, std::string& message,
                     bool& exitNow) {
  exitNow = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances the loop's own index, so the value isn't read again as an option. Whatever follows
    // is taken, even text starting with "--".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    auto need = [&](std::string& v) {
      auto x = value();
      if (!x) {
        message = arg + " needs a value\n\n" + Usage(hooks);
        return false;
      }
      v = *x;
      return true;
    };
    std::string v;
    // Ends the parse at once: later arguments are not checked, but a bad one before it has already
    // failed.
    if (arg == "--help" || arg == "-h") {
      message = Usage(hooks);
      exitNow = true;
      return true;
    } else if (arg == "--version") {
      message = hooks.identity.name + " " + hooks.version + "\n";
      exitNow = true;
      return true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--verbose") {
      out.verbose = true;
    } else if (arg == "--debug-physics") {
      out.debugPhysics = true;
    } else if (arg == "--touch") {
      out.forceTouch = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else if (arg == "--frames") {
      if (!need(v)) return false;
      // A negative count is refused because the run loop takes one to mean no limit.
      if (!ParseNumber(v, out.frames) || out.frames < 0) {
        message = "--frames expects a whole number >= 0, got '" + v + "'\n";
        return false;
      }
    } else if (arg == "--seed") {
      if (!need(v)) return false;
      uint64_t s = 0;
      if (!ParseNumber(v, s)) {
        message = "--seed expects a whole number, got '" + v + "'\n";
        return false;
      }
      // Optional, so a seed of 0 still counts as given.
      out.seed = s;
    } else if (arg == "--screenshot") {
      if (!need(v)) return false;
      const size_t colon = v.find(':');
      uint64_t frame = 0;
      // Splits at the first colon, so the path may hold more: "120:a:b.png" is frame 120 and
      // "a:b.png". "120:" has no path and ":a.png" no frame; both are refused.
      if (colon == std::string::npos || colon + 1 >= v.size() || !ParseNumber(v.substr(0, colon), frame)) {
        message = "--screenshot expects FRAME:PATH, got '" + v + "'\n";
        return false;
      }
      out.screenshots.emplace_back(frame, v.substr(colon + 1));
    } else if (arg == "--renderer") {
      if (!need(v)) return false;
      if (v != "auto" && v != "software" && v != "gpu") {
        message = "--renderer expects auto, software or gpu, got '" + v + "'\n";
        return false;
      }
      out.renderer = v;
    } else if (arg == "--input") {
      if (!need(out.inputScript)) return false;
    } else if (arg == "--data-dir") {
      if (!need(out.dataDir)) return false;
    } else {
      int taken = 0;
      std::string error;
      // The hook gets `value` to take an argument of its own. Below zero reports its error, zero
      // means it doesn't know the option, and above zero accepts it; without a hook the option is
      // unknown.
      if (hooks.parseOption) taken = hooks.parseOption(arg, value, error);
      if (taken < 0) {
        message = error + "\n";
        return false;
      }
      if (taken == 0) {
        message = "unknown option '" + arg + "'\n\n" + Usage(hooks);
        return false;
      }
    }
  }
  return true;
}

}  // namespace nw
