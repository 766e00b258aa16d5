/*
 * Settles at construction where the program runs: its locale, its data and resource folders, and
 * whether the device is mobile. Values in the config take precedence over what the system reports.
 * Afterwards HandleEvent turns SDL events into focus, background and quit notifications for
 * listeners. A quit request is merely noted there; BeginFrame passes it on to the engine.
 */
#include "nw/platform/Platform.h"
#include "nw/core/Paths.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

#include "nw/core/Log.h"

#ifndef NW_VERSION
#define NW_VERSION "0.0.0"
#endif

namespace nw {

namespace fs = std::filesystem;

namespace {

// Keeps an unset variable (nullopt) apart from an empty one, and copies the text because later
// environment calls may overwrite it.
std::optional<std::string> RealEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

// Treats an empty variable like an unset one, so callers move on to their next source.
std::optional<std::string> NonEmpty(const std::function<std::optional<std::string>(const std::string&)>& env,
                                    const char* name) {
  auto v = env(name);
  if (v && !v->empty()) return v;
  return std::nullopt;
}

// A relative path that stays inside its folder: no root, no "..".
std::optional<fs::path> Inside(const fs::path& base, const std::string& relative) {
  // With an empty base the result would be relative to the working directory, so it is refused as
  // well.
  if (base.empty() || !IsPlainRelativePath(relative)) return std::nullopt;
  return base / fs::path(relative);
}

std::string HomeFromPasswd() {
#if !defined(_WIN32)
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  // The call can succeed without finding an entry, hence the check of found. The strings in pw
  // live in buf, so the path is copied into the returned string before buf is gone.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
#endif
  return {};
}

fs::path ExecutableDir(const PlatformConfig& config) {
  std::error_code ec;
  if (config.executable) return fs::absolute(*config.executable, ec).parent_path();
  if (char* base = SDL_GetBasePath()) {
    fs::path dir(base);
    SDL_free(base);
    // SDL's path ends in a separator, which leaves no file name; parent_path then strips it,
    // turning "/opt/game/" into "/opt/game".
    return dir.has_filename() ? dir : dir.parent_path();
  }
  return fs::current_path(ec);
}

fs::path FindResourceDir(const PlatformConfig& config) {
  if (config.resourceDir) return *config.resourceDir;
  std::error_code ec;
  fs::path exeDir = ExecutableDir(config);  // not const: returned by move
  // Either folder beside the executable marks it as the resource folder.
  if (fs::exists(exeDir / "content", ec) || fs::exists(exeDir / "assets", ec)) return exeDir;
  if (config.appFolder.empty()) return exeDir;
  // Installed layout: an executable in /usr/bin with the app folder "demo" looks in
  // /usr/share/demo.
  fs::path shared = (exeDir / ".." / "share" / config.appFolder).lexically_normal();
  if (fs::is_directory(shared, ec)) return shared;
  return exeDir;
}

}  // namespace

Platform::Platform(PlatformConfig config) : config_(std::move(config)) {
  // Must come first: both the locale and the data folder lookups below read the environment
  // through it.
  if (!config_.getEnv) config_.getEnv = RealEnv;
  locale_ = config_.locale ? *config_.locale : SystemLocale();
  language_ = ClassifyLocale(locale_);
  dataDir_ = ResolveDataDir(config_.appFolder, config_.getEnv, config_.dataDir);
  resourceDir_ = FindResourceDir(config_);
  if (config_.mobile) {
    mobile_ = *config_.mobile;
  } else {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    mobile_ = true;
#else
    mobile_ = SDL_IsTablet() == SDL_TRUE;
#endif
  }
}

std::string Platform::SystemLocale() const {
  if (!config_.ignoreSdlLocales) {
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
      std::string first;
      // The first entry is the preferred one. Language and country are joined in the form
      // ParseLocale splits, such as "zh_TW", and copied before the list is freed.
      if (list[0].language) {
        first = list[0].language;
        if (list[0].country && *list[0].country) first += std::string("_") + list[0].country;
      }
      SDL_free(list);
      if (!first.empty()) return first;
    }
  }
  // The POSIX order: LC_ALL wins over LC_MESSAGES, which wins over LANG.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto v = NonEmpty(config_.getEnv, name)) return *v;
  return {};
}

void Platform::SetLocaleOverride(const std::string& locale) {
  // The language is derived again at once, so the two agree; an empty override gives Unknown.
  locale_ = locale;
  language_ = ClassifyLocale(locale_);
}

const char* Platform::Version() {
  return NW_VERSION;
}

// Returns an empty path when no folder can be determined, which EnsureDataDir reports as an error.
// Apart from SDL's own lookup, nothing is created here.
fs::path Platform::ResolveDataDir(const std::string& appFolder,
                                  const std::function<std::optional<std::string>(const std::string&)>& getEnv,
                                  const std::optional<fs::path>& override) {
  if (override) return *override;
  // Without a folder of its own the program would write straight into the user's data home.
  if (appFolder.empty()) return {};
  const auto env = getEnv ? getEnv : RealEnv;
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(_WIN32) || defined(__APPLE__)
  (void)env;
  // SDL_GetPrefPath also creates the folder and returns memory that has to go back through
  // SDL_free.
  if (char* pref = SDL_GetPrefPath("", appFolder.c_str())) {
    fs::path dir(pref);
    SDL_free(pref);
    return dir;
  }
  return {};
#else
  // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
    return fs::path(*xdg) / appFolder;
  // The user database stands in when HOME is unset or empty. A home of /home/me gives
  // /home/me/.local/share plus the app folder.
  std::string home = NonEmpty(env, "HOME").value_or("");
  if (home.empty()) home = HomeFromPasswd();
  if (home.empty()) return {};
  return fs::path(home) / ".local" / "share" / appFolder;
#endif
}

std::optional<fs::path> Platform::EnsureDataDir(std::string* error) const {
  if (dataDir_.empty()) {
    if (error)
      *error = config_.appFolder.empty() && !config_.dataDir
                   ? "no data folder: the program named none"
                   : "no data folder: neither XDG_DATA_HOME nor a home folder is known";
    return std::nullopt;
  }
  std::error_code ec;
  // A folder that already exists is returned with its permissions untouched.
  if (fs::is_directory(dataDir_, ec)) return dataDir_;
  // create_directories also returns false when the folder was already there, for instance made by
  // another process just now, so it is looked for again before this counts as failure.
  if (!fs::create_directories(dataDir_, ec) && !fs::is_directory(dataDir_)) {
    if (error) *error = "cannot create the data folder " + dataDir_.string() + ": " + ec.message();
    return std::nullopt;
  }
  // Saves are nobody else's business.
  fs::permissions(dataDir_, fs::perms::owner_all, fs::perm_options::replace, ec);
  return dataDir_;
}

// Builds the path without touching the disk; EnsureDataDir has to succeed before something is
// written there.
std::optional<fs::path> Platform::DataFile(const std::string& relative) const {
  return Inside(dataDir_, relative);
}

std::optional<fs::path> Platform::ResourceFile(const std::string& relative) const {
  return Inside(resourceDir_, relative);
}

// ---- Notifications ----

void Platform::NotifyFocus(bool focused) {
  if (focused == focused_) return;  // SDL repeats focus events; listeners hear changes only
  // Stored before the signal goes out, so a repeated notification from within a listener stops at
  // the check above.
  focused_ = focused;
  Log::Debug("platform: focus {0}", focused ? "gained" : "lost");
  focus_.Emit(focused);
}

void Platform::NotifyBackground(bool background) {
  if (background == inBackground_) return;
  inBackground_ = background;
  Log::Debug("platform: app {0}", background ? "in the background" : "in the foreground");
  background_.Emit(background);
}

void Platform::NotifyQuit() {
  // Unlike focus and background, repeated requests are not filtered: each one emits again.
  quitRequested_ = true;
  Log::Debug("platform: quit requested");
  quit_.Emit();
}

bool Platform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        NotifyFocus(false);
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        NotifyFocus(true);
        return true;
      }
      // Other window events are left unclaimed for the caller.
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      NotifyBackground(true);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      NotifyBackground(false);
      return true;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      NotifyQuit();
      return true;
    default:
      return false;
  }
}

void Platform::BeginFrame(Engine& engine) {
  // Quit listeners have run by now, since NotifyQuit emits at once and the engine is told at the
  // start of a frame. The flag is not reset here.
  if (quitRequested_) engine.Quit();
}

}  // namespace nw
