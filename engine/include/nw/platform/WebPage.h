#pragma once
// The page around a game built for the browser: where its saves are kept, whether it is shown, and the
// end of the game. Only a browser build (emscripten) has a page.
#ifdef __EMSCRIPTEN__

namespace nw {

class Platform;

namespace web {

/// Asks the page to copy the persistent folder into the browser's IndexedDB. Copies run one at a time;
/// one asked for while another runs follows it, so the last state always lands.
void SyncPersistentFiles();

/// Tells `platform` at once when the page is hidden (another tab, the phone locked) and shown again:
/// the game goes to the background and loses focus, then comes back. A hidden page gets no animation
/// frames, so the events SDL queues would only be heard on return.
void WatchPageVisibility(Platform& platform);
/// Stops telling it; before the platform goes.
void StopWatchingPageVisibility();

/// Tells the page that the game has ended (the page offers to start it again).
void PageEnded(int exitCode);

}  // namespace web
}  // namespace nw

#endif
