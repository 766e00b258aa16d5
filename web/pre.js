// The page's side of the browser build, put in front of the game's code: the game's options from the
// page's address, the save folder kept in IndexedDB, and the moment the first screen shows.

// "?touch=1" or "?touch=0" forces the phone controls on or off; otherwise a device whose main pointer
// is a finger gets them. "?seed=N" fixes every random draw (the browser test plays a known run).
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = [];
  var touch = query.has('touch')
    ? query.get('touch') !== '0'
    : window.matchMedia('(pointer: coarse)').matches;
  if (touch) args.push('--touch');
  var seed = query.get('seed');
  if (seed && /^[0-9]{1,18}$/.test(seed)) args.push('--seed', seed);
  if (query.get('verbose') === '1') args.push('--verbose');
  Module.arguments = args;
})();

// The game keeps its data folder under XDG_DATA_HOME. Here that folder is in memory, filled from
// IndexedDB before the game starts and copied back after every flush of the preference store.
var PERSISTENT_ROOT = '/persistent';
Module.persistentFilesSynced = 0;
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = PERSISTENT_ROOT;
  FS.mkdir(PERSISTENT_ROOT);
  FS.mount(IDBFS, {}, PERSISTENT_ROOT);
  addRunDependency('persistent-files');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saves: IndexedDB cannot be read (' + err + '); progress stays in this page');
    removeRunDependency('persistent-files');
  });
  // Ask the browser not to evict the saves under storage pressure (it may say no).
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
});

// One copy to IndexedDB at a time; a flush during a copy is copied right after it, so the last state
// always lands. Each copy is one IndexedDB transaction: all of it is kept, or none of it.
Module.syncPersistentFiles = (function () {
  var running = false;
  var again = false;
  function run() {
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('saves: could not be copied to IndexedDB (' + err + ')');
      else if (!again) Module.persistentFilesSynced++;
      if (again) {
        again = false;
        run();
      }
    });
  }
  return function () {
    if (running) again = true;
    else run();
  };
})();

// The first screen is on its way once main has returned; it shows at the next animation frame. A
// main that returned a failure (no first scene, say) has said why on the console: the game has ended.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (EXITSTATUS) {
    if (Module.onGameEnded) Module.onGameEnded(EXITSTATUS);
    return;
  }
  window.requestAnimationFrame(function () {
    window.requestAnimationFrame(function () {
      Module.firstScreenMs = performance.now();
      if (Module.onFirstScreen) Module.onFirstScreen();
    });
  });
});
