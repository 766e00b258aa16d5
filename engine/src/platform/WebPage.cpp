#ifdef __EMSCRIPTEN__
#include "nw/platform/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "nw/core/Log.h"
#include "nw/platform/Platform.h"

// The page's side of these calls is web/pre.js and web/page.js.
EM_JS(void, nw_web_sync_persistent_files, (), {
  if (Module.syncPersistentFiles) Module.syncPersistentFiles();
});
EM_JS(void, nw_web_page_ended, (int code), {
  if (Module.onGameEnded) Module.onGameEnded(code);
});

namespace nw::web {

void SyncPersistentFiles() {
  nw_web_sync_persistent_files();
}

namespace {
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  auto* platform = static_cast<Platform*>(user);
  const bool hidden = event->hidden != 0;
  Log::Info(hidden ? "web: page hidden; the game pauses and saves" : "web: page shown again");
  // Hidden: focus goes first (a run pauses), then the background (sound stops, the store flushes).
  if (hidden) platform->NotifyFocus(false);
  platform->NotifyBackground(hidden);
  // Whatever else the data folder gained since the last flush (replays, screenshots) goes too.
  if (hidden) SyncPersistentFiles();
  if (!hidden) platform->NotifyFocus(true);
  return EM_FALSE;  // SDL hears the change too
}
}  // namespace

void WatchPageVisibility(Platform& platform) {
  emscripten_set_visibilitychange_callback(&platform, EM_FALSE, OnVisibilityChange);
}

void StopWatchingPageVisibility() {
  // Removing a callback removes every listener of the document's visibility, SDL's too; this runs only
  // as the game ends.
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

void PageEnded(int exitCode) {
  nw_web_page_ended(exitCode);
}

}  // namespace nw::web
#endif
