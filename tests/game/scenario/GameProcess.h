#pragma once
// Runs the built game as a separate process, as a player would start it, and keeps what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace scenario {

/// The game executable: NW_GAME_EXE (set by the build), else $NIGHTWICK_EXE, else the build folder's top,
/// two folders above the tests' program.
inline std::filesystem::path GameExe() {
#ifdef NW_GAME_EXE
  return NW_GAME_EXE;
#else
  if (const char* env = std::getenv("NIGHTWICK_EXE"); env && *env) return env;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "nightwick";
#endif
}

/// The scripts, saves and screenshots the scenarios share with the docs (docs/screenshots).
inline std::filesystem::path ScreenshotsDir() {
  return (std::filesystem::path(__FILE__).parent_path() / "../../../docs/screenshots").lexically_normal();
}

/// How many times `part` occurs in `text` (overlapping ones too), e.g. a log line in a run's output.
inline size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

/// How a run of the game ended.
struct GameRun {
  int code = -1;    ///< exit status; -1 when it did not exit normally (killed, timed out)
  std::string out;  ///< what it printed (standard output, and errors when kept)
};

/// Runs the game (`exe`, by default the built one) with `args` under the environment prefix `env`
/// (assignments or an `env -u ...`), ended after `timeoutSeconds`; standard errors join the output when
/// `keepErrors`.
inline GameRun RunGameProcess(const std::string& args, const std::string& env, int timeoutSeconds,
                              bool keepErrors, const std::filesystem::path& exe = GameExe()) {
  const std::string cmd = env + " timeout " + std::to_string(timeoutSeconds) + " '" + exe.string() + "' " +
                          args + (keepErrors ? " 2>&1" : " 2>/dev/null");
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

/// The usual headless run: SDL's dummy video and audio drivers.
constexpr const char* HEADLESS_DRIVERS = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

}  // namespace scenario
