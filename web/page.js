// The page around the game: the loading bar, the first touch (fullscreen, landscape, sound), the
// message when the game has ended. The game's own side is pre.js, built into nightwick.js.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var ended = document.getElementById('ended');

  if (/^zh\b/i.test(navigator.language || '')) {
    document.documentElement.lang = 'zh';
    document.querySelector('#rotate div:last-child').textContent = '请把手机横过来玩';
    ended.querySelector('div').textContent = 'Nightwick 已关闭。';
    document.getElementById('again').textContent = '再玩一次';
  }

  // A touch, a click or a key: the first one asks for what browsers only give to a person's gesture.
  var gestured = false;
  function firstGesture(event) {
    resumeSound();
    if (gestured) return;
    gestured = true;
    var touch = event.type === 'touchend' || (event.pointerType && event.pointerType !== 'mouse');
    if (touch) enterFullscreenLandscape();
  }
  // Browsers start sound only after a gesture; SDL made its audio context before that.
  function resumeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume().catch(function () {});
    }
  }
  function enterFullscreenLandscape() {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return lockLandscape();
    try {
      var asked = request.call(root, { navigationUI: 'hide' });
      if (asked && asked.then) asked.then(lockLandscape, function () {});
    } catch (e) {
      // Some browsers (iPhone Safari) have no fullscreen for pages; the game plays in the page.
    }
  }
  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
  }
  ['pointerup', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  });
  // The game is the page: no long-press menu, no pinch zoom, no scrolling behind it.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  document.getElementById('again').addEventListener('click', function () { window.location.reload(); });

  var total = 0;
  return {
    canvas: canvas,
    // The game's log lines: its errors are the console's errors, the rest is said more quietly.
    print: function (text) { console.log(text); },
    printErr: function (text) {
      if (/^\[error\]/.test(text)) console.error(text);
      else console.warn(text);
    },
    // Emscripten reports the files still loading; the bar shows how far it is.
    monitorRunDependencies: function (left) {
      total = Math.max(total, left);
      fill.style.width = (total ? (100 * (total - left)) / total : 100) + '%';
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) fill.style.width = (100 * m[1]) / m[2] + '%';
    },
    onFirstScreen: function () {
      loading.classList.add('hidden');
      canvas.focus();
    },
    onGameEnded: function (code) {
      if (code) console.error('nightwick ended with exit code ' + code);
      if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
      loading.classList.add('hidden');
      ended.classList.remove('hidden');
    },
    onAbort: function (what) {
      console.error('nightwick stopped: ' + what);
    },
  };
})();
