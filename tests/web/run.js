// The browser tests of the web build (scripts/test's "web" stage): the
// page from the local server in the system's Chromium, headless, driven
// through the DevTools protocol. Every scripted run is also played by the
// native game on the headless machine (zdc shots) and each shot must be
// the same pixels (the RGB565 frame the page presents, before scaling).
//
//   node tests/web/run.js BUILD_WEB ZDC DATA [SHOTS_DIR]
// SHOTS_DIR, when given, receives PNG screenshots of the page.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const h = require('./harness');
const { playDom, step } = require('./dom');
const { readRgbPng, rgbOf565 } = require('./png');

const [site, zdc, data, shotsDir] = process.argv.slice(2);
if (!site || !zdc || !data) {
  console.error('usage: node run.js BUILD_WEB ZDC DATA [SHOTS_DIR]');
  process.exit(2);
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnoth-web-'));
const script = (name) => fs.readFileSync(path.join(__dirname, name), 'utf8');

// The native shots of a script, as RGB bytes by name.
function nativeShots(name) {
  const out = path.join(scratch, path.basename(name, '.txt'));
  execFileSync(zdc, ['shots', path.join(__dirname, name), data, out], { stdio: 'inherit' });
  const shots = {};
  for (const file of fs.readdirSync(out)) shots[file] = readRgbPng(path.join(out, file)).rgb;
  return shots;
}

function assertSamePixels(web, native, what) {
  assert.deepStrictEqual(Object.keys(web).sort(), Object.keys(native).sort(), what + ': shots');
  for (const name of Object.keys(native)) {
    const rgb = rgbOf565(web[name]);
    let differing = 0;
    for (let i = 0; i < rgb.length; i += 3) {
      if (rgb[i] !== native[name][i] || rgb[i + 1] !== native[name][i + 1] ||
          rgb[i + 2] !== native[name][i + 2]) ++differing;
    }
    assert.strictEqual(differing, 0, what + ': ' + name + ' differs from the native frame in ' +
                       differing + ' pixels');
  }
}

function assertDiffer(shots, a, b) {
  assert.notDeepStrictEqual(shots[a], shots[b], a + ' and ' + b + ' should differ');
}

// Where a script's page screenshots go ('' for none).
const prefix = (script) => (shotsDir ? path.join(shotsDir, script + '-') : '');

async function screenshot(page, name) {
  if (shotsDir) await page.screenshot({ path: path.join(shotsDir, name) });
}

const cases = [];
const test = (name, run) => cases.push({ name, run });

test('the page stays within its download budgets', async () => {
  const wasm = fs.statSync(path.join(site, 'zarnoth.wasm')).size;
  assert.ok(wasm <= 2 * 1024 * 1024, 'the wasm is ' + wasm + ' bytes, more than 2 MB');
  // Every file the page may fetch, the music's folder too.
  let compressed = 0;
  let music = 0;
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) {
        walk(file);
        continue;
      }
      const size = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
      compressed += size;
      if (path.relative(site, file).startsWith('music' + path.sep)) music += size;
    }
  };
  walk(site);
  assert.ok(compressed <= 8 * 1024 * 1024, 'the page is ' + compressed + ' bytes gzipped');
  const tracks = JSON.parse(fs.readFileSync(path.join(site, 'music', 'music.json'), 'utf8'));
  console.log('   wasm ' + wasm + ' bytes; the whole page ' + compressed + ' bytes gzipped, ' +
              'of which the music ' + music + ' (' + tracks.length + ' tracks)');
});

// The samples of a 16-bit PCM wave file: { rate, channels, samples }.
function readWave(bytes) {
  assert.strictEqual(bytes.toString('latin1', 0, 4) + bytes.toString('latin1', 8, 12), 'RIFFWAVE');
  let at = 12;
  let form = null;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('latin1', at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') {
      assert.strictEqual(bytes.readUInt16LE(at + 8), 1, 'not PCM');
      assert.strictEqual(bytes.readUInt16LE(at + 22), 16, 'not 16-bit');
      form = { channels: bytes.readUInt16LE(at + 10), rate: bytes.readUInt32LE(at + 12) };
    } else if (id === 'data') {
      assert.ok(form, 'data before fmt');
      const samples = new Int16Array(size >> 1);
      for (let i = 0; i < samples.length; ++i) samples[i] = bytes.readInt16LE(at + 8 + i * 2);
      return { ...form, samples };
    }
    at += 8 + size + (size & 1);
  }
  assert.fail('no data chunk');
}

test('the music travels encoded and the page decodes it into the waves the game reads',
     async ({ browser, url }) => {
  const tracks = JSON.parse(fs.readFileSync(path.join(site, 'music', 'music.json'), 'utf8'));
  const names = tracks.map((t) => t.wave).sort();
  for (const name of ['Boss.wav', 'Menu.wav', 'Stage1.wav', 'Stage5.wav']) {
    assert.ok(names.includes(name), name + ' is not among the encoded music: ' + names);
  }
  // None is packed as PCM: the content's listing (in zarnoth.js) names none.
  const loader = fs.readFileSync(path.join(site, 'zarnoth.js'), 'utf8');
  assert.ok(loader.includes('"/zarnoth/Data/Shot.wav"'), 'the content listing has moved');
  for (const name of names) {
    assert.ok(!loader.includes('"/zarnoth/Data/' + name + '"'), name + ' is packed as PCM');
  }
  const page = await h.openGame(browser, url, '?fixed');
  // Every track is in the game's Data folder by its first frame.
  const present = await page.evaluate((list) => list.map((name) => {
    try {
      return FS.stat('/zarnoth/Data/' + name).size;
    } catch (error) {
      return -1;
    }
  }), names);
  names.forEach((name, i) => {
    const original = readWave(fs.readFileSync(path.join(data, name)));
    assert.strictEqual(present[i], 44 + original.samples.length * 2, name + ' in the page');
  });
  // One track read back whole: the same rate, channels and length as the
  // desktop's wave, and the same music (the coding's error far below the
  // signal; a shifted, resampled or silent track is not).
  const bytes = Buffer.from(await page.evaluate(() =>
    Array.from(FS.readFile('/zarnoth/Data/Stage1.wav'))));
  const web = readWave(bytes);
  const desk = readWave(fs.readFileSync(path.join(data, 'Stage1.wav')));
  assert.deepStrictEqual([web.rate, web.channels, web.samples.length],
                         [desk.rate, desk.channels, desk.samples.length]);
  let signal = 0;
  let error = 0;
  for (let i = 0; i < desk.samples.length; ++i) {
    signal += desk.samples[i] * desk.samples[i];
    error += (web.samples[i] - desk.samples[i]) ** 2;
  }
  const snr = 10 * Math.log10(signal / Math.max(1, error));
  console.log('   Stage1.wav decoded in the page: ' + snr.toFixed(1) + ' dB signal to error');
  assert.ok(snr > 12, 'Stage1.wav decoded in the page is not the same music: ' + snr.toFixed(1) +
            ' dB signal to error');
  await page.close();
});

test('a music listing that names other folders or a track that will not decode is left out, ' +
     'and the game still starts', async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 480, height: 700 });
  await page.setRequestInterception(true);
  const entry = { wave: 'Boss.wav', ogg: 'Boss.ogg', rate: 22050, channels: 1, frames: 1000 };
  const listing = [{ ...entry, wave: '../../user/zarnoth/Evil.wav' },
                   { ...entry, ogg: '../zarnoth.wasm' },
                   { ...entry, frames: 1e9 },
                   { ...entry, wave: 'Stage1.wav', ogg: 'Broken.ogg' },
                   entry];
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname;
    if (name.endsWith('/music/music.json')) {
      request.respond({ status: 200, contentType: 'application/json', body: JSON.stringify(listing) });
    } else if (name.endsWith('/music/Broken.ogg')) {
      request.respond({ status: 200, contentType: 'audio/ogg', body: 'OggS, but not really' });
    } else {
      request.continue();
    }
  });
  await page.goto(url + 'index.html?fixed', { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.zarnothFirstFrameMs >= 0,
                             { timeout: 20000 });
  const sizes = await page.evaluate(() => ['/user/zarnoth/Evil.wav', '/zarnoth/Data/Stage1.wav',
                                           '/zarnoth/Data/Boss.wav'].map((file) => {
    try {
      return FS.stat(file).size;
    } catch (error) {
      return -1;
    }
  }));
  // Only the good entry's wave is written, cut to the length it gives.
  assert.deepStrictEqual(sizes, [-1, -1, 44 + 2000]);
  await page.close();
});

test('one replay gives the native frames at its frames 1, 300 and 1800', async ({ browser, url }) => {
  // Natively: zdc shots plays the replay and says which of the program's
  // frames played each of the replay's own frames (the load screen comes
  // first); the page, started on the same replay, is stepped to the same.
  const name = 'same-replay';
  const out = path.join(scratch, name);
  const said = execFileSync(zdc, ['shots', path.join(__dirname, name + '.txt'), data, out],
                            { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  const native = {};
  for (const file of fs.readdirSync(out)) native[file] = readRgbPng(path.join(out, file)).rgb;
  const at = [...said.matchAll(/^replay frame (\d+): program frame (\d+)$/gm)]
               .map((m) => ({ replay: Number(m[1]), program: Number(m[2]) }));
  assert.deepStrictEqual(at.map((a) => a.replay), [1, 300, 1800], 'the native frames: ' + said);

  // The page fetches the replay from its folder's replays/.
  const served = path.join(site, 'replays');
  fs.mkdirSync(served, { recursive: true });
  fs.copyFileSync(path.join(h.root, 'tests', 'data', 'replays', 'three_minutes.zrp'),
                  path.join(served, 'three_minutes.zrp'));
  try {
    const page = await h.openGame(browser, url, '?fixed&replay=three_minutes.zrp');
    const web = {};
    let stepped = 0;
    for (const { replay, program } of at) {
      await step(page, program - stepped);
      stepped = program;
      web['frame-' + String(replay).padStart(4, '0') + '.png'] = await h.frame565(page);
    }
    assertSamePixels(web, native, name);
    // Not the same still frame three times: the replay is being played.
    assertDiffer(web, 'frame-0300.png', 'frame-1800.png');
    assert.deepStrictEqual(page.zarnothErrors.filter((e) => !e.includes('404')), []);
    await page.close();
  } finally {
    fs.rmSync(served, { recursive: true, force: true });
  }
});

test('a replay named with a folder is refused, and the game starts without it', async ({ browser, url }) => {
  const page = await h.openGame(browser, url, '?fixed&replay=' + encodeURIComponent('../index.zrp'));
  assert.strictEqual(await page.evaluate(() => Module.arguments === undefined ||
                                               Module.arguments.length === 0), true);
  assert.ok(page.zarnothErrors.some((e) => e.includes('not a replay')), page.zarnothErrors.join('\n'));
  await step(page, 1);
  await page.close();
});

test('one input script gives the native frames at frames 1, 300 and 1800', async ({ browser, url }) => {
  const page = await h.openGame(browser, url, '?fixed');
  const web = await playDom(page, script('same-pixels.txt'), { screenshots: prefix('same-pixels') });
  assertSamePixels(web, nativeShots('same-pixels.txt'), 'same-pixels.txt');
  await screenshot(page, 'busy-stage.png');
  assert.deepStrictEqual(page.zarnothErrors.filter((e) => !e.includes('404')), []);
  await page.close();
});

test('Enter, the arrows and the mouse drive the menus; the ship moves; the quit menu quits',
     async ({ browser, url }) => {
  const page = await h.openGame(browser, url, '?fixed');
  const web = await playDom(page, script('menus.txt'), { screenshots: prefix('menus') });
  assertSamePixels(web, nativeShots('menus.txt'), 'menus.txt');
  assertDiffer(web, 'title.png', 'menu.png');
  assertDiffer(web, 'menu.png', 'menu-down.png');
  assertDiffer(web, 'stage.png', 'stage-right.png');
  assertDiffer(web, 'stage-right.png', 'quit-menu.png');
  await page.close();
});

test('a controller moves through the menu as the arrow keys do', async ({ browser, url }) => {
  // The same moves, once by a key held for one frame and once by a standard
  // controller's d-pad and then its stick, read through the Gamepad API.
  const run = async (press, release) => {
    const page = await h.openGame(browser, url, '?fixed');
    await page.evaluate(() => {
      const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard',
                    timestamp: 0, axes: [0, 0, 0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad];
    });
    const shots = {};
    await playDom(page, 'frames 300\nkey enter\nframes 60\n');
    for (const move of ['one', 'two']) {
      await page.evaluate(press[move]);
      await step(page, 1);
      await page.evaluate(release[move]);
      await step(page, 20);
      shots[move] = await h.frame565(page);
    }
    await page.close();
    return shots;
  };
  // Page code, run in the page.
  const arrow = (type) => "window.dispatchEvent(new KeyboardEvent('" + type +
                          "', { key: 'ArrowDown', code: 'ArrowDown' }))";
  const keys = await run({ one: arrow('keydown'), two: arrow('keydown') },
                         { one: arrow('keyup'), two: arrow('keyup') });
  const pad = await run(
    { one: 'testPad.buttons[13] = { pressed: true, value: 1 }', two: 'testPad.axes[1] = 0.9' },
    { one: 'testPad.buttons[13] = { pressed: false, value: 0 }', two: 'testPad.axes[1] = 0.1' });
  assert.notDeepStrictEqual(keys.one, keys.two, 'the arrow key did not move the cursor');
  assert.deepStrictEqual(pad.one, keys.one, 'the d-pad does not move as the arrow key');
  assert.deepStrictEqual(pad.two, keys.two, 'the stick does not move as the arrow key');
});

test('sound plays through Web Audio once a key is pressed', async ({ browser, url }) => {
  const page = await h.openGame(browser, url);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.zarnothAudioPeak > 0.01, { timeout: 15000 });
  await page.close();
});

test('a high score typed in, and what the page hid with, are still there after a reload', async ({ browser, url }) => {
  const page = await h.openGame(browser, url, '?fixed');
  // A name entry left pending (marker 2, the name "ACE", a score of 50000),
  // written into the player's folder the game has made.
  await page.evaluate(() => {
    FS.writeFile('/user/zarnoth/Continue.dat', new Uint8Array(
      [2, 0, 0, 0, 3, 0, 0, 0, 0x41, 0x43, 0x45, 0x50, 0xC3, 0, 0]));
  });
  await playDom(page, 'frames 300\nkey enter\nframes 60\ntap 120 121\nframes 6\ntap 120 121\n' +
                      'frames 75\nkey enter\nframes 90\n');
  await screenshot(page, 'name-entry.png');
  await playDom(page, 'key backspace\nkey backspace\nkey backspace\nframes 2\ntype ZWEB\n' +
                      'frames 10\nkey enter\nframes 90\n');
  await screenshot(page, 'high-scores.png');
  // The table is saved as its screen is left: here by the page going away
  // while it shows, as a player closing the tab.
  const beforeHide = await page.evaluate(() => {
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    return Module.zarnothSyncs;
  });
  // Every write asked for, the table's last, has ended.
  await page.waitForFunction((n) => Module.zarnothSyncs > n && !Module.zarnothSaving(),
                             { timeout: 10000 }, beforeHide);
  assert.strictEqual(await page.evaluate(() => Module.zarnothExitCode), 0);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.zarnothFirstFrameMs >= 0);
  // The table of the scoring rules in play (classic or arcade).
  const saved = await page.evaluate(() => {
    const bytes = [];
    for (const name of ['Highscore.dat', 'HighscoreArcade.dat']) {
      try {
        bytes.push(...FS.readFile('/user/zarnoth/' + name));
      } catch (error) {
        // not written under these rules
      }
    }
    return bytes;
  });
  assert.ok(Buffer.from(saved).toString('latin1').includes('ZWEB'),
            'the reloaded page has no high score named ZWEB');
  await playDom(page, 'frames 300\nkey enter\nframes 60\ntap 120 151\nframes 6\ntap 120 151\n' +
                      'frames 90\n');
  await screenshot(page, 'high-scores-after-reload.png');

  // A file written without a save's swap (the day's log grows so) is kept
  // when the page hides.
  const before = await page.evaluate(() => {
    FS.writeFile('/user/zarnoth/Log/kept.txt', 'kept');
    return Module.zarnothSyncs;
  });
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => Module.zarnothSyncs > n && !Module.zarnothSaving(),
                             { timeout: 10000 }, before);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.zarnothFirstFrameMs >= 0);
  assert.strictEqual(await page.evaluate(() =>
    FS.readFile('/user/zarnoth/Log/kept.txt', { encoding: 'utf8' })), 'kept');
  await page.close();
});

test('on a touch phone the buttons show and a finger steers the ship; the picture fits the window', async ({ browser, url }) => {
  const phone = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const page = await h.openGame(browser, url, '?fixed', phone);
  const boxes = await page.evaluate(() => ['#canvas', '#button-fire', '#button-bomb',
                                           '#button-menu'].map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width };
  }));
  const [canvas, ...buttons] = boxes;
  for (const button of buttons) {
    assert.ok(button.width >= 60 && button.top >= canvas.bottom && button.bottom <= 740,
              'an on-screen button is missing or not below the picture: ' + JSON.stringify(button));
  }
  assert.ok(canvas.right - canvas.left === 320, 'the picture is not 4 device pixels a pixel');
  const web = await playDom(page, script('touch.txt'), { touch: true, screenshots: prefix('touch') });
  await screenshot(page, 'touch-phone.png');
  assertSamePixels(web, nativeShots('touch.txt'), 'touch.txt');
  assertDiffer(web, 'stage.png', 'steered.png');
  await page.close();

  // Without touch the buttons stay hidden.
  const desk = await h.openGame(browser, url, '?fixed');
  assert.strictEqual(await desk.evaluate(() =>
    getComputedStyle(document.getElementById('pad')).display), 'none');
  // The picture follows the window: the largest whole enlargement that fits,
  // in device pixels.
  const width = () => desk.evaluate(() => Module.canvas.getBoundingClientRect().width);
  assert.strictEqual(await width(), 480);
  await desk.setViewport({ width: 1000, height: 1000 });
  await desk.waitForFunction(() => Module.canvas.getBoundingClientRect().width === 720);
  // 1500 device pixels square: 4 of them a pixel, 640 CSS pixels wide.
  await desk.setViewport({ width: 1000, height: 1000, deviceScaleFactor: 1.5 });
  await desk.waitForFunction(() => Module.canvas.getBoundingClientRect().width === 640);
  await desk.close();
});

(async () => {
  const server = await h.startServer(site);
  const browser = await h.launchBrowser();
  let failed = 0;
  try {
    for (const { name, run } of cases) {
      try {
        await run({ browser, url: server.url });
        console.log('ok   ' + name);
      } catch (error) {
        ++failed;
        console.log('FAIL ' + name + '\n     ' + (error.stack || error));
      }
      // A failed case may leave its pages open; the next starts clean.
      for (const page of (await browser.pages()).slice(1)) await page.close();
    }
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(failed ? failed + ' of ' + cases.length + ' web tests failed'
                     : 'all ' + cases.length + ' web tests passed');
  process.exit(failed ? 1 : 0);
})();
