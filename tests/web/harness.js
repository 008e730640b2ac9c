// What the browser tests share: the local server over the web build, the
// system's Chromium driven through the DevTools protocol, and helpers to
// wait for the game, press keys and read its frame.
'use strict';
const { spawn } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');

// Starts web/serve.py on a free port; resolves to { url, stop }.
function startServer(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'web', 'serve.py'), folder, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.once('data', (data) => {
      resolve({ url: data.toString().trim(), stop: () => server.kill() });
    });
  });
}

async function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.ZARNOTH_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--mute-audio',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

// Opens the page (query: '?fixed' for the test mode) and waits for the
// game's first frame.
async function openGame(browser, url, query = '', viewport = { width: 480, height: 700 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.zarnothErrors = errors;
  await page.goto(url + 'index.html' + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.zarnothFirstFrameMs >= 0,
                             { timeout: 20000 });
  return page;
}

// The last presented frame, 240 x 320 RGB565 values.
async function frame565(page) {
  return page.evaluate(() => {
    const pointer = Module._zarnoth_web_frame();
    return Array.from(HEAPU16.subarray(pointer >> 1, (pointer >> 1) + 240 * 320));
  });
}

module.exports = { root, startServer, launchBrowser, openGame, frame565 };
