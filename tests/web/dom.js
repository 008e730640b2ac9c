// Plays a zdc shots script (tools/runner/Shots.h) on the page in its test
// mode with the browser's own input: keys through the keyboard, the stylus
// as the mouse or, with touch, as a finger, pad buttons as the page's
// on-screen buttons. Frames are stepped 16 ms each, as on the headless
// machine, so every shot can be compared with the native one.
'use strict';

const kFrameMs = 16;
// The handheld's key names on their default keys, as the browser names them.
const kKeys = { enter: 'Enter', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft',
                right: 'ArrowRight', a: 'Escape', b: 'x', c: 'z', app1: 'Escape', app2: 'x',
                app3: 'z', app4: 'Space', escape: 'Escape', space: 'Space',
                backspace: 'Backspace' };
// The on-screen button that presses each pad button.
const kButtons = { a: '#button-fire', b: '#button-bomb', start: '#button-menu' };

async function step(page, count) {
  const ran = await page.evaluate((n, ms) => {
    for (let i = 0; i < n; ++i) {
      if (!Module._zarnoth_web_step(ms)) return false;
    }
    return true;
  }, count, kFrameMs);
  if (!ran) throw new Error('the game ended');
}

// The page point (CSS pixels) of a game pixel's centre.
async function pagePoint(page, x, y) {
  return page.evaluate((gx, gy) => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + (gx + 0.5) * r.width / 240, y: r.top + (gy + 0.5) * r.height / 320 };
  }, x, y);
}

// screenshots: where a PNG of the page goes at every shot, as this prefix
// followed by the shot's name (none when empty).
async function playDom(page, script, { touch = false, screenshots = '' } = {}) {
  const shots = {};
  // The browser may hand an input event to the page after the call that
  // sent it has returned: each command waits until the messages it makes
  // are queued, so they reach the same frame as on the headless machine.
  let queued = await page.evaluate(() => Module._zarnoth_web_queued());
  const expect = async (count) => {
    queued += count;
    await page.waitForFunction((n) => Module._zarnoth_web_queued() >= n, { timeout: 5000 }, queued);
  };
  const lines = script.split('\n');
  for (let number = 1; number <= lines.length; ++number) {
    const line = lines[number - 1].replace(/#.*/, '').trim();
    if (!line) continue;
    const [command, ...words] = line.split(/\s+/);
    const fail = (message) => { throw new Error('line ' + number + ': ' + message); };
    const key = () => kKeys[words[0]] || fail('no browser key for ' + words[0]);
    if (command === 'frames' || command === 'wait') {
      const count = command === 'frames' ? Math.trunc(Number(words[0]))
                                         : Math.floor(Number(words[0]) * 1000 / kFrameMs + 0.5);
      if (count > 0) {
        await step(page, count);
        queued = 0;
      }
    } else if (command === 'key') {
      await page.keyboard.press(key());
      await expect(2);
    } else if (command === 'hold') {
      await page.keyboard.down(key());
      await expect(1);
    } else if (command === 'release') {
      await page.keyboard.up(key());
      await expect(1);
    } else if (command === 'type') {
      const text = line.slice(4).trim();
      await page.keyboard.type(text);
      await expect(2 * text.length);
    } else if (command === 'tap' || command === 'down' || command === 'move' || command === 'up') {
      const point = await pagePoint(page, Number(words[0]), Number(words[1]));
      if (touch) {
        const finger = { tap: 'tap', down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
        if (command === 'up') await page.touchscreen.touchEnd();
        else await page.touchscreen[finger[command]](point.x, point.y);
      } else if (command === 'tap') {
        await page.mouse.click(point.x, point.y);
      } else {
        await page.mouse.move(point.x, point.y);
        if (command === 'down') await page.mouse.down();
        if (command === 'up') await page.mouse.up();
      }
      await expect(command === 'tap' ? 2 : 1);
    } else if (command === 'button') {
      const selector = kButtons[words[0]] || fail('no on-screen button for ' + words[0]);
      const box = await (await page.$(selector)).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await expect(2);
    } else if (command === 'shot') {
      if (screenshots) await page.screenshot({ path: screenshots + words[0] });
      shots[words[0]] = await page.evaluate(() => {
        const pointer = Module._zarnoth_web_frame();
        return Array.from(HEAPU16.subarray(pointer >> 1, (pointer >> 1) + 240 * 320));
      });
    } else {
      fail('not a command the page plays: ' + command);
    }
  }
  return shots;
}

module.exports = { playDom, step };
