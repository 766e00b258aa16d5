/*
 * Formats messages with numbered placeholders and writes them to one shared output. FormatText
 * walks the format string and hands each placeholder it can fill to FormatOne, which picks a
 * number style from the spec. Write drops messages that are disabled or below the minimum level,
 * then passes the rest to the sink, or to stderr when none is set. Both settings and sink live in
 * a single LogState.
 */
#include "nw/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace nw {

namespace {
struct LogState {
  bool enabled = true;
  // While set, SetEnabled(false) has no effect.
  bool keepOn = false;
  LogLevel minLevel = LogLevel::Info;
  Log::Sink sink;
  std::mutex mutex;
};
LogState& State() {
  // Created on first use, so logging also works from other files' static initialisers.
  static LogState state;  // the engine's one log output
  return state;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Groups the absolute value and puts the sign back at the end, so a minus is not counted as a
// digit. With two decimals, -1234567.5 becomes "-1,234,567.50".
std::string Grouped(double v, int decimals) {
  std::string s = Fixed(std::fabs(v), decimals);
  const size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot), rest = dot == std::string::npos ? "" : s.substr(dot);
  std::string out;
  for (size_t i = 0; i < intPart.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "1234" that is before the
    // 2.
    if (i > 0 && (intPart.size() - i) % 3 == 0) out += ',';
    out += intPart[i];
  }
  return (v < 0 ? "-" : "") + out + rest;
}

std::string Shortest(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Narrowed to float first, so a float 0.1 prints as "0.1" and not with the extra digits of its
  // double value.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  return ec == std::errc() ? std::string(buf, end) : Fixed(v, 6);
}

// The spec is a letter in either case plus an optional digit count, such as "F1". Text and
// booleans ignore it, and an unknown letter falls back to the plain form.
std::string FormatOne(const FormatArg& a, std::string_view spec) {
  const char kind = spec.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
  // -1 means no count was given; F and N then use two decimals.
  int digits = -1;
  if (spec.size() > 1) {
    int d = 0;
    auto [p, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), d);
    if (ec == std::errc()) digits = d;
  }
  auto asDouble = [&]() -> double {
    switch (a.kind) {
      case FormatArg::Kind::Int:
        return static_cast<double>(a.i);
      case FormatArg::Kind::UInt:
        return static_cast<double>(a.u);
      case FormatArg::Kind::Float:
        return a.f;
      case FormatArg::Kind::Bool:
        return a.i ? 1 : 0;
      case FormatArg::Kind::Text:
        return 0;
    }
    return 0;
  };
  if (a.kind == FormatArg::Kind::Text) return a.s;
  if (a.kind == FormatArg::Kind::Bool) return a.i ? "True" : "False";
  if (kind == 'F') return Fixed(asDouble(), digits < 0 ? 2 : digits);
  if (kind == 'N') return Grouped(asDouble(), digits < 0 ? 2 : digits);
  // The count is a minimum number of digits without the sign: -7 with D3 gives "-007". Floats skip
  // this and print in their shortest form.
  if (kind == 'D' && a.kind != FormatArg::Kind::Float) {
    const bool neg = a.kind == FormatArg::Kind::Int && a.i < 0;
    std::string n = a.kind == FormatArg::Kind::Int ? std::to_string(neg ? -a.i : a.i) : std::to_string(a.u);
    if (digits > 0 && static_cast<int>(n.size()) < digits)
      n.insert(0, static_cast<size_t>(digits) - n.size(), '0');
    return neg ? "-" + n : n;
  }
  switch (a.kind) {
    case FormatArg::Kind::Int:
      return std::to_string(a.i);
    case FormatArg::Kind::UInt:
      return std::to_string(a.u);
    default:
      return Shortest(a.f);
  }
}
}  // namespace

// Placeholders have the form {index,width:spec}. "{0,6:F1}" with 3.14159 gives "3.1" behind three
// spaces. Doubled braces stand for single ones, so "{{0}}" prints "{0}".
std::string FormatText(std::string_view f, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(f.size() + 16);
  for (size_t i = 0; i < f.size(); ++i) {
    const char ch = f[i];
    if (ch == '{' && i + 1 < f.size() && f[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (ch == '}' && i + 1 < f.size() && f[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (ch != '{') {
      out += ch;
      continue;
    }
    const size_t close = f.find('}', i);
    if (close == std::string_view::npos) {
      // Without a closing brace the rest is copied unchanged.
      out.append(f.substr(i));
      break;
    }
    std::string_view body = f.substr(i + 1, close - i - 1);
    std::string_view spec;
    // The spec is cut off before the comma is looked for, so a comma inside the spec is not taken
    // for a width.
    if (auto colon = body.find(':'); colon != std::string_view::npos) {
      spec = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    int width = 0;
    if (auto comma = body.find(','); comma != std::string_view::npos) {
      std::from_chars(body.data() + comma + 1, body.data() + body.size(), width);
      body = body.substr(0, comma);
    }
    size_t index = 0;
    auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), index);
    // The index must fill the whole body, so "{0x}" does not count as 0.
    if (ec != std::errc() || p != body.data() + body.size() || index >= args.size()) {
      out.append(f.substr(i, close - i + 1));  // leave what we cannot fill as written
    } else {
      std::string s = FormatOne(args[index], spec);
      // A positive width aligns right and a negative one left: -5 turns "ab" into "ab" and three
      // spaces.
      const size_t w = static_cast<size_t>(width < 0 ? -width : width);
      if (s.size() < w) {
        if (width > 0)
          s.insert(0, w - s.size(), ' ');
        else
          s.append(w - s.size(), ' ');
      }
      out += s;
    }
    i = close;
  }
  return out;
}

void Log::SetEnabled(bool on) {
  State().enabled = on || State().keepOn;
}

void Log::SetKeepOn(bool keep) {
  State().keepOn = keep;
  if (keep) State().enabled = true;
}
bool Log::Enabled() {
  return State().enabled;
}
void Log::SetMinLevel(LogLevel level) {
  State().minLevel = level;
}

// Hands back the previous sink so the caller can restore it. The swap waits for a Write in
// progress on another thread.
Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  Sink old = std::move(State().sink);
  State().sink = std::move(sink);
  return old;
}

// Lets a caller skip building a message that Write would drop.
bool Log::WouldWrite(LogLevel level) {
  const LogState& s = State();
  return s.enabled && level >= s.minLevel;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (!s.enabled || level < s.minLevel) return;
  // Held while the sink runs, so a sink must not log or replace itself: the mutex is not
  // recursive.
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

}  // namespace nw
