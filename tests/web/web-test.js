// Plays the browser build (build/web, from scripts/web) in Debian's chromium, headless, as a phone held
// in landscape (844x390, touch): the home screen, the play button, a run played by touches on the
// on-screen pad, the pause button and home again, a save that must survive a reload, the hint shown
// when the phone is held upright. Any console error, page error or failed request fails the test.
// Usage: node web-test.js [--shots DIR] [--chromium PATH] [--verbose]   (the page's warnings and errors are
// always shown, everything it logs with --verbose)
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB = path.join(ROOT, 'build', 'web');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const SHOTS = path.resolve(option('--shots', path.join(ROOT, 'build', 'web-cache', 'shots')));
const CHROMIUM = option('--chromium', '/usr/bin/chromium');
const VERBOSE = process.argv.includes('--verbose');

// The game draws a 1136x640 screen, letterboxed into the canvas.
const SCREEN = { w: 1136, h: 640 };
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_AGENT =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36';
// Where things are on the designed screen.
const AT = {
  play: [568, 360],
  soundToggle: [1064, 62],
  firstStage: [178, 380],
  padLeft: [110, 550],
  padRight: [270, 550],
  padJump: [1016, 550],
  pause: [1075, 58],
  pausedHome: [407, 332],
};
const SAVE_FILE = '/persistent/nightwick/preferences.txt';
const SOUND_KEY = 'CONFIG.SOUND.ON';

const MIME = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

/// Serves build/web on a free local port, as scripts/serve-web does.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(WEB, name);
    if (!file.startsWith(WEB + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Phone {
  constructor(page) {
    this.page = page;
    this.nextId = 1;
  }
  async open(client) {
    this.client = client;
  }
  /// Page coordinates of a point of the designed screen, through the canvas's letterbox.
  async at([x, y]) {
    const box = await this.page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    const scale = Math.min(box.w / SCREEN.w, box.h / SCREEN.h);
    const ox = box.x + (box.w - SCREEN.w * scale) / 2;
    const oy = box.y + (box.h - SCREEN.h * scale) / 2;
    return { x: ox + x * scale, y: oy + y * scale };
  }
  async touches(type, points) {
    await this.client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }
  /// A finger down on `where`, up after `ms`.
  async tap(where, ms = 90) {
    const p = await this.at(where);
    await this.touches('touchStart', [{ x: p.x, y: p.y, id: this.nextId }]);
    await sleep(ms);
    await this.touches('touchEnd', []);
    this.nextId++;
  }
  /// Holds `held` for `ms` and taps `tapped` (if any) in the middle of it, with a second finger.
  async hold(held, ms, tapped) {
    const a = await this.at(held);
    const holdId = this.nextId++;
    const down = { x: a.x, y: a.y, id: holdId };
    await this.touches('touchStart', [down]);
    await sleep(ms / 2);
    if (tapped) {
      const b = await this.at(tapped);
      const tapId = this.nextId++;
      await this.touches('touchStart', [down, { x: b.x, y: b.y, id: tapId }]);
      await sleep(80);
      await this.touches('touchEnd', [down]);
    }
    await sleep(ms / 2);
    await this.touches('touchEnd', []);
  }
}

async function firstScreen(page) {
  await page.waitForFunction(() => window.Module && Module.firstScreenMs > 0, { timeout: 60000 });
  return page.evaluate(() => Module.firstScreenMs);
}

async function savedFile(page, file = SAVE_FILE) {
  return page.evaluate((name) => {
    try {
      return FS.readFile(name, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  }, file);
}

/// A value of the store's file ("NWPREFS 1 <bytes> <crc>" and a JSON body of [key, kind, value]).
function savedValue(text, key) {
  if (!text) return undefined;
  const entry = JSON.parse(text.slice(text.indexOf('\n') + 1)).entries.find((e) => e[0] === key);
  return entry ? entry[2] : undefined;
}

/// Waits for a line of the game's log (the page runs with ?verbose=1).
async function logLine(pattern, from, timeout = 10000) {
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(100))
    if (heard.slice(from).some((t) => pattern.test(t))) return true;
  return false;
}

/// Waits until every flush so far has reached IndexedDB.
async function savesSynced(page, before) {
  // Polled by time: a hidden page gets no animation frames.
  await page.waitForFunction((n) => Module.persistentFilesSynced > n, { timeout: 20000, polling: 100 }, before);
}

const problems = [];
const checks = [];
const heard = [];  // every console line of the page

/// Any console error, page error or failed request of `page` is a failure.
function watch(page) {
  page.on('console', (m) => {
    heard.push(m.text());
    if (VERBOSE || m.type() === 'error') console.log(`page ${m.type()}: ${m.text()}`);
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure().errorText})`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
}

async function main() {
  if (!fs.existsSync(path.join(WEB, 'index.html'))) throw new Error(`no ${WEB}/index.html: run scripts/web first`);
  fs.mkdirSync(SHOTS, { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/?seed=7&verbose=1`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nightwick-web-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  const check = (ok, what) => {
    checks.push(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) problems.push(what);
  };
  try {
    const page = await browser.newPage();
    watch(page);
    await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
    const phone = new Phone(page);
    await phone.open(await page.createCDPSession());

    // Home.
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    const shownAt = await firstScreen(page);
    const bytes = await page.evaluate(() =>
      performance.getEntriesByType('resource').reduce((n, e) => n + (e.encodedBodySize || 0), 0));
    console.log(`first screen ${Math.round(shownAt)} ms after navigation (${Date.now() - started} ms here); ` +
                `${(bytes / 1048576).toFixed(1)} MiB downloaded`);
    check(await page.evaluate(() => Module.arguments.includes('--touch')), 'a phone gets the touch controls');
    await sleep(1500);
    await page.screenshot({ path: path.join(SHOTS, 'web-home.png') });

    // The first tap starts the sound; the sound toggle is a save.
    let synced = await page.evaluate(() => Module.persistentFilesSynced);
    await phone.tap(AT.soundToggle);
    await savesSynced(page, synced);
    const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    check(audio === 'running', `sound runs after the first touch (audio context ${audio})`);
    check(await page.evaluate(() => !!document.fullscreenElement), 'the first tap asks for fullscreen');
    const afterToggle = await savedFile(page);
    check(savedValue(afterToggle, SOUND_KEY) === 0, `the sound setting is saved (${SOUND_KEY} 0)`);

    // A run: play, the first stage, touches on the pad.
    await phone.tap(AT.play);
    await sleep(1200);
    await page.screenshot({ path: path.join(SHOTS, 'web-stages.png') });
    await phone.tap(AT.firstStage);
    await sleep(2500);
    await phone.hold(AT.padRight, 700, AT.padJump);
    await phone.hold(AT.padLeft, 500);
    await phone.tap(AT.padJump);
    await phone.hold(AT.padRight, 900, AT.padJump);
    await phone.tap(AT.padJump, 60);
    await sleep(120);
    await phone.tap(AT.padJump, 60);
    await page.screenshot({ path: path.join(SHOTS, 'web-run.png') });
    await phone.hold(AT.padLeft, 600, AT.padJump);

    // Another tab in front: the game hears at once that its page is hidden, and then shown again.
    let from = heard.length;
    synced = await page.evaluate(() => Module.persistentFilesSynced);
    const other = await browser.newPage();
    await other.bringToFront();
    check(await page.evaluate(() => document.visibilityState) === 'hidden', 'the game\'s tab is hidden');
    check(await logLine(/page hidden/, from),
          'the game hears at once that its page is hidden (and pauses, as on losing focus)');
    await savesSynced(page, synced);  // fails the test by its time limit when nothing is copied
    from = heard.length;
    await page.bringToFront();
    await other.close();
    check(await logLine(/page shown again/, from), 'shown again, the game comes back');

    await phone.tap(AT.pause);
    await sleep(800);
    await page.screenshot({ path: path.join(SHOTS, 'web-pause.png') });
    synced = await page.evaluate(() => Module.persistentFilesSynced);
    await phone.tap(AT.pausedHome);
    await sleep(2000);
    await page.evaluate(() => Module.syncPersistentFiles());  // whatever the run flushed is copied by now
    await savesSynced(page, synced);
    const beforeReload = await savedFile(page);

    // A reload reads the same save back from IndexedDB.
    await page.reload({ waitUntil: 'load' });
    await firstScreen(page);
    await sleep(1000);
    const afterReload = await savedFile(page);
    check(afterReload !== null && afterReload === beforeReload, 'the save survives a reload');
    check(savedValue(afterReload, SOUND_KEY) === 0, 'the sound stays off after the reload');
    check(!!(await savedFile(page, `${SAVE_FILE}.bak`)), 'the backup survives a reload too');
    await page.screenshot({ path: path.join(SHOTS, 'web-home-reloaded.png') });
    // The game read the setting back: the toggle now turns the sound on.
    synced = await page.evaluate(() => Module.persistentFilesSynced);
    await phone.tap(AT.soundToggle);
    await savesSynced(page, synced);
    check(savedValue(await savedFile(page), SOUND_KEY) === 1, 'after the reload the toggle turns the sound on');

    // Held upright, the page asks to turn the phone.
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
    await sleep(600);
    const hint = await page.$eval('#rotate', (e) => getComputedStyle(e).display !== 'none');
    check(hint, 'held upright, the page asks to turn the phone');
    await page.screenshot({ path: path.join(SHOTS, 'web-portrait.png') });
    await page.setViewport(PHONE);
    await sleep(300);
    await page.close();

    // A desktop browser: no touch controls, the keyboard drives the menus.
    const desk = await browser.newPage();
    watch(desk);
    await desk.setViewport({ width: 1280, height: 720 });
    await desk.goto(url, { waitUntil: 'load' });
    const deskShown = await firstScreen(desk);
    console.log(`desktop: first screen ${Math.round(deskShown)} ms after navigation`);
    check(!(await desk.evaluate(() => Module.arguments.includes('--touch'))), 'a desktop gets no touch controls');
    await sleep(1000);
    await desk.keyboard.press('Enter');  // the focus starts on play
    await sleep(1200);
    await desk.screenshot({ path: path.join(SHOTS, 'web-desktop-stages.png') });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  for (const line of checks) console.log(line);
  for (const p of problems) if (!checks.includes(`FAIL ${p}`)) console.log(`FAIL ${p}`);
  console.log(`screenshots in ${SHOTS}`);
  const failed = problems.length;
  console.log(`${checks.filter((c) => c.startsWith('ok')).length} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  for (const p of problems) console.log(`FAIL ${p}`);
  console.error(`web test: ${e.stack || e}`);
  console.log(`${checks.filter((c) => c.startsWith('ok')).length} passed, ${problems.length + 1} failed`);
  process.exit(1);
});
