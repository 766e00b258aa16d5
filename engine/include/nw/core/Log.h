#pragma once
// The engine's log: levels, a sink, and composite format texts with numbered placeholders
// ("{0}", "{1:F4}", "{0:D2}") as the game's texts are written. Start-up may switch output off.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nw {

enum class LogLevel { Debug, Info, Warning, Error };

/// One argument of a composite format text.
struct FormatArg {
  enum class Kind { Int, UInt, Float, Text, Bool } kind;
  int64_t i = 0;
  uint64_t u = 0;
  double f = 0;
  std::string s;
  FormatArg(bool v) : kind(Kind::Bool), i(v) {}  // NOLINT: implicit by design
  template <class I>
  requires(std::is_integral_v<I>&& std::is_signed_v<I>) FormatArg(I v) : kind(Kind::Int), i(v) {}  // NOLINT
  template <class I>
  requires(std::is_integral_v<I>&& std::is_unsigned_v<I> && !std::is_same_v<I, bool>) FormatArg(I v)
      : kind(Kind::UInt), u(v) {}  // NOLINT
  template <class E>
  requires std::is_enum_v<E> FormatArg(E v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(float v) : kind(Kind::Float), f(v) {}                                             // NOLINT
  FormatArg(double v) : kind(Kind::Float), f(v) {}                                            // NOLINT
  FormatArg(std::string v) : kind(Kind::Text), s(std::move(v)) {}                             // NOLINT
  FormatArg(std::string_view v) : kind(Kind::Text), s(v) {}                                   // NOLINT
  FormatArg(const char* v) : kind(Kind::Text), s(v ? v : "") {}                               // NOLINT
};

/// Formats "{index[:spec]}" placeholders: F<n> fixed decimals, D<n> zero-padded integer, N<n> grouped.
/// "{{" and "}}" are literal braces. A missing argument leaves the placeholder as written.
std::string FormatText(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, A&&... args) {
  return FormatText(format, std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
}

/// The process-wide log sink (the engine's log output).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  /// Switches all output on or off (start-up switches it off unless --verbose).
  static void SetEnabled(bool on);
  /// While set, SetEnabled(false) is ignored (the runner's --verbose).
  static void SetKeepOn(bool keep);
  static bool Enabled();
  static void SetMinLevel(LogLevel level);
  /// Replaces the sink (stderr by default); returns the previous one.
  static Sink SetSink(Sink sink);
  static void Write(LogLevel level, std::string_view text);

  template <class... A>
  static void Info(std::string_view f, A&&... a) {
    Emit(LogLevel::Info, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void Debug(std::string_view f, A&&... a) {
    Emit(LogLevel::Debug, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void Warning(std::string_view f, A&&... a) {
    Emit(LogLevel::Warning, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void Error(std::string_view f, A&&... a) {
    Emit(LogLevel::Error, f, std::forward<A>(a)...);
  }

 private:
  template <class... A>
  static void Emit(LogLevel level, std::string_view f, A&&... a) {
    if (!WouldWrite(level)) return;
    Write(level, Format(f, std::forward<A>(a)...));
  }
  static bool WouldWrite(LogLevel level);
};

}  // namespace nw
