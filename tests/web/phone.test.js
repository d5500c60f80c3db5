// The web build on a phone-sized screen in Debian's headless chromium: the start button and a
// station of the map tapped with real touch events, the shopping level reached, the browser's
// back button as the back key, a photo saved as a PNG download and sent by mailto: past the
// parental gate, a hidden tab as the background, and no request leaving the page's own server.
// Waits are on the game's own state; the timeouts only bound a hung browser.
//   node phone.test.js SITE_DIR [PICTURES_DIR]
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng, pictureStats } = require('./png.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const pictures = process.argv[3] ? path.resolve(process.argv[3]) : null;
const Phone = { width: 390, height: 844 };
const Bound = 60000;  // a hung browser, not a slow one

const Types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

async function main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}`);
  const server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'schooltrip-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: Phone,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    acceptDownloads: true,
  });
  const page = context.pages()[0] || await context.newPage();
  const foreign = [];
  // A mailto: link hands a message to the mail program; it is no request to a server.
  page.on('request', (r) => {
    if (!r.url().startsWith(origin) && !r.url().startsWith('mailto:')) foreign.push(r.url());
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (process.env.SCHOOLTRIP_WEB_VERBOSE) console.log('page:', m.text()); });

  const state = (fn, arg) => page.evaluate(fn, arg);
  const until = (fn, arg, what) =>
    page.waitForFunction(fn, arg, { timeout: Bound, polling: 50 }).catch((e) => {
      throw new Error(`${what}: ${e.message.split('\n')[0]}`);
    });
  // A finger on a node: waits until it shows and stands still (buttons slide in), then a
  // touch-down and touch-up at its centre.
  async function tap(target) {
    let at = null;
    for (const started = Date.now(); ;) {
      await until((t) => { const p = window.schooltrip.at(t); return p && p.visible; }, target,
                  `${target} never showed`);
      // Three looks 150 ms apart: an elastic slide can pass one point twice, not three times.
      const seen = [];
      for (let look = 0; look < 3; ++look) {
        if (look) await page.waitForTimeout(150);
        seen.push(await state((t) => window.schooltrip.at(t), target));
      }
      at = seen[2];
      const still = seen.every((p) => p && p.visible && Math.hypot(p.x - at.x, p.y - at.y) < 0.5);
      if (still) break;
      assert.ok(Date.now() - started < Bound, `${target} never stood still`);
    }
    await page.touchscreen.tap(at.x, at.y);
  }
  async function shot(name) {
    const png = await page.locator('#canvas').screenshot();
    if (pictures) {
      fs.mkdirSync(pictures, { recursive: true });
      fs.writeFileSync(path.join(pictures, name), png);
    }
    return pictureStats(decodePng(png));
  }

  try {
    await play(page, origin, until, tap, shot, state);
  } catch (e) {
    // What the screen showed when it went wrong, beside the other pictures.
    if (pictures) await page.screenshot({ path: path.join(pictures, 'failure.png') }).catch(() => {});
    throw e;
  }
  assert.deepEqual(errors, [], 'the page threw');
  assert.deepEqual(foreign, [], 'the page asked another server');
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

async function play(page, origin, until, tap, shot, state) {
  const opened = Date.now();
  await page.goto(`${origin}/?seed=1&no-ads`);
  await until(() => window.schooltrip.page.firstFrameMs !== null, null, 'no first frame');
  const firstFrameMs = await state(() => window.schooltrip.page.firstFrameMs);
  const canvas = await page.locator('#canvas').boundingBox();
  // The 3:4 view as wide as the phone, centred between bars.
  assert.equal(Math.round(canvas.width), Phone.width);
  assert.equal(Math.round(canvas.height), Math.round(Phone.width * 4 / 3));
  assert.equal(Math.round(canvas.y), Math.round((Phone.height - canvas.height) / 2));

  // The start screen's button only counts once its intro is over and it shows.
  await until(() => window.schooltrip.scene() === 'StartScene', null, 'no start screen');
  await until(() => { const p = window.schooltrip.at('StartButton'); return p && p.visible; }, null,
              'the start button never showed');
  await tap('begin3');
  await until(() => window.schooltrip.house() === 0, null, 'START did not open the map');
  // The touch let sound start, and the browser decoded the map's music and plays it.
  await until(() => { const a = Module.stAudio; return a && a.ctx.state === 'running'; }, null,
              'the first touch did not start sound');
  await until(() => { const m = Module.stAudio.music; return m && m.buffer && m.source; }, null,
              'the map music does not play');
  const map = await shot('map.png');
  // The whole phone screen too: the view between its bars.
  if (pictures) await page.screenshot({ path: path.join(pictures, 'phone_map.png') });

  await tap('guanka1');
  await until(() => window.schooltrip.house() === 1, null, 'station A did not open the shopping');
  // The level's own pieces are up: its opening picture, closed by a tap, shows the aisle.
  // It takes touches only once it has slid in: tapped again until it goes.
  const closed = () => page.evaluate(() => {
    const p = window.schooltrip.at('chahao_chahua');
    return !p || !p.visible;
  });
  await until(() => { const p = window.schooltrip.at('chahao_chahua'); return p && p.visible; },
              null, 'no opening picture');
  const tapping = Date.now();
  while (!(await closed())) {
    assert.ok(Date.now() - tapping < Bound, 'the opening picture did not close');
    // The last tap may have closed it meanwhile: a finger only where it still shows.
    const at = await state(() => window.schooltrip.at('chahao_chahua'));
    if (at && at.visible) await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(500);
  }
  await until(() => { const p = window.schooltrip.at('changdan_chaoshi'); return p && p.visible; },
              null, 'no shopping list after the opening picture');
  await page.waitForTimeout(1500);  // the picture of the aisle once its entrance has settled
  const shop = await shot('shopping.png');
  for (const [name, s] of [['map', map], ['shopping', shop]]) {
    assert.ok(s.colours >= 64 && s.largestShare < 0.8, `${name} looks blank: ${JSON.stringify(s)}`);
  }
  assert.notEqual(map.hash, shop.hash, 'the shopping level looks like the map');

  // The browser's back button is the back key: from a level, back to the map.
  await page.goBack({ timeout: 2000 }).catch(() => null);
  await until(() => window.schooltrip.house() === 0, null, 'browser back did not return to the map');

  // The photo button, then the pictures button: a PNG download.
  await tap('anniu3');
  await tap('anniu8');
  const download = page.waitForEvent('download', { timeout: Bound });
  download.catch(() => {});  // a failure is reported where it is awaited
  await tap('print_photos');
  const file = await download;
  const saved = await file.path();
  const bytes = fs.readFileSync(saved);
  assert.match(file.suggestedFilename(), /\.png$/);
  assert.ok(pictureStats(decodePng(bytes)).colours >= 64, 'the downloaded photo is blank');

  // E-mail waits behind the parental gate; answered, it opens a mailto: message and offers the
  // photo again as a download to attach.
  await tap('print_email');
  await until(() => window.schooltrip.gate() !== null, null, 'no parental gate before the e-mail');
  assert.equal(await state(() => window.schooltrip.mails()), 0, 'mail opened before the gate');
  const mailDownload = page.waitForEvent('download', { timeout: Bound });
  mailDownload.catch(() => {});
  for (const digit of await state(() => window.schooltrip.gate())) await tap(`gate_key_${digit}`);
  await until(() => window.schooltrip.mails() === 1, null, 'the answered gate opened no mail');
  assert.match(file.suggestedFilename(), /\.png$/);
  assert.match((await mailDownload).suggestedFilename(), /\.png$/);
  const mailto = await state(() => window.schooltrip.page.mailto);
  assert.equal(mailto.length, 1);
  assert.match(mailto[0], /^mailto:\?subject=[^&]+&body=.*\.png/);
  await tap('print_close');

  // The tab hidden: the game goes to the background (no frames, the music paused) and comes
  // back where it was. Headless tabs are never really hidden, so the page is told it is.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                         get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenAt = await state(() => window.schooltrip.frames());
  await page.waitForTimeout(500);
  assert.equal(await state(() => window.schooltrip.frames()), hiddenAt, 'frames ran in the background');
  assert.ok(await state(() => Module.stAudio.music.paused), 'the music played on in the background');
  await setHidden(false);
  await until((n) => window.schooltrip.frames() > n + 5, hiddenAt, 'no frames after the tab came back');
  assert.ok(await state(() => !!Module.stAudio.music.source), 'the music did not come back');
  assert.equal(await state(() => window.schooltrip.house()), 0);

  const sizes = Object.fromEntries(['index.wasm', 'index.data', 'index.js', 'index.html']
    .map((f) => [f, fs.statSync(path.join(site, f)).size]));
  console.log(JSON.stringify({ firstFrameMs: Math.round(firstFrameMs), sizes,
                               frames: await state(() => window.schooltrip.frames()),
                               seconds: (Date.now() - opened) / 1000 }));
}

// Without WebGL the page says so in one sentence, shows no canvas and loads no game.
async function withoutWebGL() {
  const server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'schooltrip-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-gpu', '--disable-3d-apis', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: Phone, isMobile: true, hasTouch: true,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => /WebGL/.test(document.getElementById('message').textContent),
                               null, { timeout: Bound });
    const shown = await page.evaluate(() => ({
      text: document.getElementById('message').textContent,
      canvas: getComputedStyle(document.getElementById('canvas')).display }));
    assert.equal(shown.canvas, 'none');
    assert.equal(shown.text.split(/[.!?](\s|$)/).filter((t) => t && t.trim()).length, 1,
                 `more than one sentence: ${shown.text}`);
    assert.ok(!asked.some((p) => /\.(wasm|data)$/.test(p)), `loaded the game anyway: ${asked}`);
    if (pictures) await page.screenshot({ path: path.join(pictures, 'no_webgl.png') });
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(withoutWebGL).then(() => console.log('web phone test: passed'), (e) => {
  console.error(`web phone test: FAILED: ${e.stack || e}`);
  process.exit(1);
});
