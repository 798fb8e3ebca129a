// Opens the smoke page in Debian's headless Chromium as a phone would show
// it, screenshots the canvas, and checks what the page reports:
//   1. the frame is drawn (felt colour, white text) and the SQLite row written;
//   2. after closing and reopening the browser on the same profile, the
//      IndexedDB-backed database still holds the first run's row.
// Usage: node shot.js DIR   (DIR holds index.html; the shot goes to DIR/shot.png)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const dir = path.resolve(process.argv[2] || '.');
const depsNode = process.env.QUANDEL_WEB_NODE ||
  path.resolve(__dirname, '../../../build-web-deps/node/node_modules');
const puppeteer = require(path.join(depsNode, 'puppeteer-core'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const loadTimeoutMs = 60000;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(root) {  // a static file server on loopback, on a free port
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, rel === '/' ? 'index.html' : rel);
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function launch(profile) {
  const args = ['--headless', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: false, args });
}

// Loads the page in a 390x844 touch viewport and waits for window.smokeResult.
async function run(browser, url, log) {
  const page = await browser.newPage();
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.smokeResult, { timeout: loadTimeoutMs });
  const result = await page.evaluate(() => window.smokeResult);
  return { page, result };
}

// Samples the screenshot in the page itself: the corner must be the felt
// colour, and the middle band must hold light (text) pixels.
async function inspect(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const corner = Array.from(g.getImageData(5, 5, 1, 1).data.slice(0, 3));
    const band = g.getImageData(0, Math.floor(img.height / 2) - 20, img.width, 40).data;
    let light = 0;
    for (let i = 0; i < band.length; i += 4) if (band[i] > 200 && band[i + 1] > 200 && band[i + 2] > 200) light++;
    return { width: img.width, height: img.height, corner, lightPixels: light };
  }, png.toString('base64'));
}

async function main() {
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quandel-smoke-profile-'));
  const log = [];
  const failures = [];
  let passed = 0;
  const check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (ok) passed++; else failures.push(what);
  };
  try {
    let browser = await launch(profile);
    const first = await run(browser, url, log);
    const canvas = await first.page.$('canvas');
    const shot = path.join(dir, 'shot.png');
    const png = Buffer.from(await canvas.screenshot({ path: shot }));
    const seen = await inspect(first.page, png);
    console.log('first run:', JSON.stringify(first.result));
    console.log('screenshot:', shot, JSON.stringify(seen));
    check(!first.result.error, `page started (${first.result.error || 'no error'})`);
    check(first.result.runs === 1, 'first run wrote row 1 to /data/smoke.db');
    check(first.result.syncError === null, 'FS.syncfs flushed /data to IndexedDB');
    check(seen.width === 390 && seen.height === 844, 'canvas fills the 390x844 viewport');
    check(seen.corner.every((v, i) => Math.abs(v - [20, 110, 60][i]) <= 2), 'canvas filled with the felt colour');
    check(seen.lightPixels > 200, 'SDL_ttf text drawn');
    await browser.close();

    browser = await launch(profile);  // a new browser process on the same profile
    const second = await run(browser, url, log);
    console.log('after reopening:', JSON.stringify(second.result));
    check(second.result.runs === 2, 'database survived closing and reopening the browser');
    await browser.close();
  } catch (e) {
    failures.push(String(e));
    console.log(`FAIL ${e}`);
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) console.log(`page log:\n  ${log.join('\n  ')}`);
  console.log(`smoke: ${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main();
