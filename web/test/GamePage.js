// Headless Chromium (Debian's, driven by puppeteer-core) showing the browser
// build as a phone does, and the few things the tests do with the game:
// read its dump, find an object or a pile on the canvas, and tap or drag
// there with real touch events.
'use strict';
const path = require('path');

const depsNode = process.env.QUANDEL_WEB_NODE ||
  path.resolve(__dirname, '../../build-web-deps/node/node_modules');
const puppeteer = require(path.join(depsNode, 'puppeteer-core'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const PHONE = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// `extraArgs` go to Chromium after its usual ones (an autoplay rule, say).
function launch(profile, extraArgs = []) {
  const args = ['--headless', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--mute-audio',
                `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: false, args, protocolTimeout: 120000 });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class GamePage {
  // Opens `url` in a phone viewport and waits for the game's first frame;
  // `args` go to the game's command line, the page's console goes to `log`.
  // `beforeLoad(page)` runs once the viewport is set, before the page is
  // asked for (what a test must set up before the game starts: safe-area
  // insets, the network's counters).
  static async open(browser, url, { args = [], viewport = PHONE, log = [], beforeLoad = null } = {}) {
    const page = await browser.newPage();
    page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`pageerror: ${e.stack || e.message}`));
    await page.setViewport(viewport);
    if (beforeLoad) await beforeLoad(page);
    await page.evaluateOnNewDocument((a) => { window.quandelArguments = a; }, args);
    const game = new GamePage(page, log);
    await game.load(url);
    return game;
  }

  constructor(page, log) {
    this.page = page;
    this.log = log;
  }

  async load(url) {
    await this.page.goto(url, { waitUntil: 'load' });
    await this.firstFrame();
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
    await this.firstFrame();
  }

  // The page may load itself again before the game starts (a new build
  // taking over): its first frame is the one after the last navigation.
  async firstFrame() {
    for (let attempt = 0; ; attempt++) {
      try {
        await this.page.waitForFunction(() => window.quandelFirstFrameMs || document.querySelector('#loading.failed'),
                                        { timeout: 60000 });
        break;
      } catch (e) {
        if (attempt >= 3 || !/context was destroyed|navigat/i.test(e.message)) throw e;
        await this.page.waitForNavigation({ waitUntil: 'load', timeout: 30000 }).catch(() => {});
      }
    }
    const failed = await this.page.evaluate(() => document.querySelector('#loading.failed') &&
                                            document.getElementById('loading-text').textContent);
    if (failed) throw new Error(failed);
  }

  // The main menu, ready for a touch.
  menu(what = 'the menu') {
    return this.until((x) => x.scene === 'menuScene' && x.objects.btn_play && x.objects.btn_play.visible, what);
  }

  // From the menu, Play: the new-game popup, open and at rest.
  async newGame(what = 'the new-game popup') {
    await this.tap('btn_play');
    await this.until((x) => x.objects.newGame && x.objects.newGame.visible && x.objects['newGame/img_newGameBox/btn_solo'], what);
    await sleep(400);
  }

  async call(fn, arg) {
    const text = await this.page.evaluate((f, a) => Module.UTF8ToString(a === undefined ? Module[f]() :
      Module.ccall(f.slice(1), 'number', ['string'], [a])), fn, arg);
    return JSON.parse(text);
  }

  dump() { return this.call('_quandel_dump'); }
  prefs() { return this.call('_quandel_prefs'); }

  // Runs headless-driver lines in the page, in order (all within one task, so
  // no frame of the page's own loop falls between them); returns what they
  // printed. A refused line throws, naming it.
  async script(lines) {
    const answers = await this.page.evaluate((ls) => ls.map((l) =>
      Module.UTF8ToString(Module.ccall('quandel_script', 'number', ['string'], [l]))), lines);
    return answers.flatMap((text, i) => {
      const a = JSON.parse(text);
      if (a.error) throw new Error(`${lines[i]}: ${a.error}`);
      return a.output;
    });
  }

  // Where `target` (an object name, a path, @handler, or pile:NAME) is, in
  // the page's CSS pixels.
  async locate(target) {
    const at = await this.call('_quandel_locate', target);
    if (at.error) throw new Error(`locate ${target}: ${at.error}`);
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return { x: box.left + at.x * box.width / at.width, y: box.top + at.y * box.height / at.height };
  }

  async tap(target) {
    const p = await this.locate(target);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // Presses the top card of pile `from`, moves the finger in steps onto pile
  // `to` and lifts it, one animation frame per step; `beforeLift` runs while
  // the finger still holds the card over `to`.
  async drag(from, to, { steps = 8, beforeLift = null } = {}) {
    const a = await this.locate(`pile:${from}`);
    const b = await this.locate(`pile:${to}`);
    const frame = () => this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    await this.page.touchscreen.touchStart(a.x, a.y);
    await frame();
    for (let i = 1; i <= steps; i++) {
      await this.page.touchscreen.touchMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      await frame();
    }
    if (beforeLift) await beforeLift();
    await this.page.touchscreen.touchEnd();
  }

  // Polls the dump until `ok(dump)` holds; returns that dump.
  async until(ok, what, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let d;
    while (Date.now() < end) {
      d = await this.dump();
      if (ok(d)) return d;
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}; scene ${d && d.scene}`);
  }

  // Resolves once IndexedDB holds everything the game has written.
  async saved(timeoutMs = 10000) {
    await this.page.waitForFunction(() => Module.dataSaved(), { timeout: timeoutMs, polling: 50 });
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }
}

module.exports = { GamePage, launch, sleep, PHONE };
