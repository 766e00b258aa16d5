#pragma once
// Facts about the device and the process: system language, application version, where saves and
// packaged resources live, phone or desktop, and the focus / background / quit notifications that come
// with SDL's events. Everything the tests need to pin down (locale, folders, device kind, environment)
// can be given in PlatformConfig.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/Signal.h"
#include "nw/platform/Locale.h"

union SDL_Event;

namespace nw {

/// Overrides for what would otherwise be asked of the system.
struct PlatformConfig {
  /// The program's folder name (AppIdentity::dataFolder): its data folder under the user's data home
  /// and its installed resources in <prefix>/share/<folder>. Without one there is no data folder (unless
  /// `dataDir` gives it) and no share folder is looked at.
  std::string appFolder;
  /// A locale text to use instead of the system's ("zh_TW", "en_US.UTF-8").
  std::optional<std::string> locale;
  /// The data folder to use as it is (the runner's --data-dir).
  std::optional<std::filesystem::path> dataDir;
  /// The packaged resource folder to use as it is.
  std::optional<std::filesystem::path> resourceDir;
  /// The executable's path, for finding the resources next to it (default: asked of the system).
  std::optional<std::filesystem::path> executable;
  /// Pretend to be (or not be) a phone or tablet.
  std::optional<bool> mobile;
  /// Reads an environment variable (default: getenv); tests give a fake environment.
  std::function<std::optional<std::string>(const std::string&)> getEnv;
  /// Skip SDL_GetPreferredLocales and read only the environment (tests).
  bool ignoreSdlLocales = false;
};

/// The platform facts of one process; see the top of this file.
class Platform : public Module {
 public:
  explicit Platform(PlatformConfig config = {});

  // ---- Language ----
  /// The first preferred locale of the system as text ("zh_TW"), or the override; "" when none.
  const std::string& LocaleText() const { return locale_; }
  /// The system language; see SystemLanguage.
  SystemLanguage Language() const { return language_; }
  /// Replaces the locale (tests, or a settings screen that wants to preview another language).
  void SetLocaleOverride(const std::string& locale);

  // ---- Version and folders ----
  /// The application version ("0.1.0").
  static const char* Version();
  /// The persistent data folder: the override, else $XDG_DATA_HOME/<appFolder>, else
  /// ~/.local/share/<appFolder>; empty when no home folder or no app folder is known. Not created here.
  const std::filesystem::path& DataDir() const { return dataDir_; }
  /// DataDir(), created (owner-only) when missing; nullopt with a message when it cannot be had.
  std::optional<std::filesystem::path> EnsureDataDir(std::string* error = nullptr) const;
  /// A file under the data folder; nullopt for absolute paths or paths that climb out with "..".
  std::optional<std::filesystem::path> DataFile(const std::string& relative) const;
  /// The packaged resource folder: the override, the executable's folder when it holds content or
  /// assets, else <prefix>/share/<appFolder>, else the executable's folder.
  const std::filesystem::path& ResourceDir() const { return resourceDir_; }
  /// A file under the resource folder; nullopt for paths that leave it.
  std::optional<std::filesystem::path> ResourceFile(const std::string& relative) const;
  /// The data folder's rule alone, for a given environment and override (used by the constructor).
  static std::filesystem::path ResolveDataDir(
      const std::string& appFolder,
      const std::function<std::optional<std::string>(const std::string&)>& getEnv,
      const std::optional<std::filesystem::path>& override);

  // ---- Device ----
  /// A phone or tablet (touch controls, no keyboard assumed).
  bool IsMobile() const { return mobile_; }
  /// Pretends to be (or not be) a phone or tablet from now on.
  void SetMobileOverride(bool mobile) { mobile_ = mobile; }

  // ---- Focus, background, quit (each listener until its connection is disconnected) ----
  /// Called with false when the window loses input focus and true when it regains it.
  Connection OnFocusChanged(std::function<void(bool focused)> fn) { return focus_.Connect(std::move(fn)); }
  /// Called with true when the app goes to the background and false when it is back in front.
  Connection OnBackground(std::function<void(bool background)> fn) {
    return background_.Connect(std::move(fn));
  }
  /// Called once per quit request (window closed, SIGINT, the system terminating the app).
  Connection OnQuitRequested(std::function<void()> fn) { return quit_.Connect(std::move(fn)); }

  /// Turns one SDL event into the notifications above; other events are ignored. Returns true when the
  /// event was one of ours.
  bool HandleEvent(const SDL_Event& event);
  /// The same notifications without SDL (tests, the scripted input timeline).
  void NotifyFocus(bool focused);
  /// As HandleEvent for the app going to (true) or coming back from (false) the background.
  void NotifyBackground(bool background);
  /// As HandleEvent for a quit request.
  void NotifyQuit();

  /// The window has input focus (true until told otherwise).
  bool HasFocus() const { return focused_; }
  /// The app is in the background.
  bool InBackground() const { return inBackground_; }
  /// A quit was asked for; the engine is told to stop at the next frame start.
  bool QuitRequested() const { return quitRequested_; }

  /// Asks the engine to quit once a quit was requested.
  void BeginFrame(Engine& engine) override;

 private:
  std::string SystemLocale() const;

  PlatformConfig config_;
  std::string locale_;
  SystemLanguage language_ = SystemLanguage::Unknown;
  std::filesystem::path dataDir_;
  std::filesystem::path resourceDir_;
  bool mobile_ = false;
  bool focused_ = true;
  bool inBackground_ = false;
  bool quitRequested_ = false;
  Signal<bool> focus_;
  Signal<bool> background_;
  Signal<> quit_;
};

}  // namespace nw
