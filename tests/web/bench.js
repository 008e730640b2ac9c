// The web build's benchmark (scripts/web --bench): how soon the first
// frame shows after the page starts loading, and the game's frame (update
// and render, performance.now() around each pass) in the browser against
// the native game's in the same run, both playing same-pixels.txt (the
// middle of three plays each).
//
//   node tests/web/bench.js BUILD_WEB ZDC DATA
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const h = require('./harness');
const { playDom } = require('./dom');

const [site, zdc, data] = process.argv.slice(2);
if (!site || !zdc || !data) {
  console.error('usage: node bench.js BUILD_WEB ZDC DATA');
  process.exit(2);
}
const play = fs.readFileSync(path.join(__dirname, 'same-pixels.txt'), 'utf8')
  .split('\n').filter((line) => !line.startsWith('shot')).join('\n');

function native() {
  const script = path.join(fs.mkdtempSync('/tmp/zarnoth-bench-'), 'play.txt');
  fs.writeFileSync(script, play + '\nreport-frames\n');
  const out = execFileSync(zdc, ['shots', script, data, path.dirname(script)]).toString();
  fs.rmSync(path.dirname(script), { recursive: true, force: true });
  const m = /native frames (\d+) mean ([\d.]+) ms max ([\d.]+) ms/.exec(out);
  return { frames: Number(m[1]), mean: Number(m[2]), max: Number(m[3]) };
}

(async () => {
  const server = await h.startServer(site);
  const browser = await h.launchBrowser();
  try {
    const firsts = [];
    const musics = [];  // when the music was decoded, before main
    for (let i = 0; i < 3; ++i) {
      const page = await h.openGame(browser, server.url);
      firsts.push(await page.evaluate(() => Module.zarnothFirstFrameMs));
      musics.push(await page.evaluate(() => Module.zarnothMusicMs));
      await page.close();
    }
    // Three plays each, taken in turns, and the middle one's mean: the
    // machine is shared, so a single play may land on a busy moment.
    const webs = [];
    const bases = [];
    for (let i = 0; i < 3; ++i) {
      const page = await h.openGame(browser, server.url, '?fixed');
      await page.evaluate(() => Module._zarnoth_web_pass_reset());
      await playDom(page, play);
      webs.push(await page.evaluate(() => ({ frames: Module._zarnoth_web_passes(),
                                             mean: Module._zarnoth_web_pass_mean_ms(),
                                             max: Module._zarnoth_web_pass_max_ms() })));
      await page.close();
      bases.push(native());
    }
    const middle = (runs) => runs.slice().sort((a, b) => a.mean - b.mean)[1];
    const web = middle(webs);
    const base = middle(bases);
    const first = Math.min(...firsts);
    const ratio = web.mean / base.mean;
    console.log('first frame after the page starts loading: ' + firsts.map((t) => t.toFixed(0))
                .join(', ') + ' ms (budget 2000) ' + (first <= 2000 ? 'ok' : 'OVER'));
    console.log('music decoded into its waves by: ' + musics.map((t) => t.toFixed(0))
                .join(', ') + ' ms');
    console.log('frame in the browser: ' + web.frames + ' frames, mean ' + web.mean.toFixed(3) +
                ' ms, max ' + web.max.toFixed(2) + ' ms');
    console.log('frame natively:       ' + base.frames + ' frames, mean ' + base.mean.toFixed(3) +
                ' ms, max ' + base.max.toFixed(2) + ' ms');
    console.log('browser / native: ' + ratio.toFixed(2) + 'x (budget 2x) ' +
                (ratio <= 2 ? 'ok' : 'OVER'));
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((error) => { console.error(error); process.exit(1); });
