// `make web-test`, the phone's screen: headless Chromium as a 390 x 844
// phone at device pixel ratio 3 with a notch and a home indicator (safe-area
// insets), then turned sideways (844 x 390).
//   - the canvas keeps clear of the insets and draws at the device's pixels;
//   - the page around it shows the letterbox colour, and dims with a popup;
//   - screenshots of the menu, the table and a popup, upright and sideways.
// Usage: node phone.js DIR   (DIR holds index.html)
'use strict';
const path = require('path');
const { sleep } = require('./GamePage');
const { runPageTest } = require('./PageTest');
const { serve } = require('./StaticServer');
const { stableTable } = require('./Table');

const dir = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(dir, 'test-shots');
const UPRIGHT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SIDEWAYS = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
// A notched phone's insets, in CSS pixels.
const NOTCH_UPRIGHT = { top: 47, right: 0, bottom: 34, left: 0 };
const NOTCH_SIDEWAYS = { top: 0, right: 47, bottom: 21, left: 47 };

runPageTest('web-test phone', async (t) => {
  const server = await serve(dir);
  t.atEnd(() => server.close());
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { check } = t;
  await t.launch();
  let cdp;
  const insets = async (i) => cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: i });
  const game = await t.open(url, { args: ['--lang', 'en', '--offline'], viewport: UPRIGHT, beforeLoad: async (page) => {
    cdp = await page.createCDPSession();
    await insets(NOTCH_UPRIGHT);
  } });
  const { page } = game;
  const shot = (name) => t.shot(game, `phone-${name}.png`);

  // Where the canvas lies, and what colour the page shows around it.
  const layout = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { rect: [r.left, r.top, r.width, r.height], pixels: [c.width, c.height],
             around: getComputedStyle(document.documentElement).backgroundColor, w: innerWidth, h: innerHeight };
  });

  await game.menu();
  await sleep(400);
  let l = await layout();
  const [left, top, width, height] = l.rect;
  check(top === NOTCH_UPRIGHT.top && left === 0 && width === 390 && height === 844 - NOTCH_UPRIGHT.top - NOTCH_UPRIGHT.bottom,
        `upright, the canvas keeps clear of the notch and the home indicator (${l.rect})`);
  check(l.pixels[0] === width * 3 && l.pixels[1] === height * 3, `and draws at the device's pixels (${l.pixels})`);
  const bright = l.around;
  check(/^rgb\(11, 77, 44\)$/.test(bright), `the page around it shows the felt (${bright})`);
  await shot('menu');

  await game.newGame();
  l = await layout();
  const dim = (c) => c.match(/\d+/g).slice(0, 3).reduce((a, b) => a + Number(b), 0);
  check(dim(l.around) < dim(bright), `with a popup open the page around the canvas dims too (${bright} -> ${l.around})`);
  await shot('popup-dimmed');
  await game.tap('btn_solo');
  await stableTable(game, 'the deal');
  l = await layout();
  check(l.around !== undefined, `on the table the page around the canvas is ${l.around}`);
  await shot('table');
  await game.tap('@_showSideMenu');
  await sleep(500);
  await shot('side-menu');
  await game.tap('@_showSideMenu');
  await sleep(500);

  // Turned sideways: the window follows, and the game with it; the insets
  // move after the turn, which resizes the canvas but not the window.
  await page.setViewport(SIDEWAYS);
  await sleep(500);
  await insets(NOTCH_SIDEWAYS);
  await sleep(800);
  l = await layout();
  check(l.rect[0] === NOTCH_SIDEWAYS.left && l.rect[2] === 844 - NOTCH_SIDEWAYS.left - NOTCH_SIDEWAYS.right &&
        l.rect[3] === 390 - NOTCH_SIDEWAYS.bottom,
        `sideways, the canvas keeps clear of the notch and the home indicator (${l.rect})`);
  const d = await game.dump();
  check(d.canvas && d.canvas.window && d.canvas.window[0] === l.rect[2] * 3 && d.canvas.window[1] === l.rect[3] * 3,
        `the game's window follows the turn (${JSON.stringify(d.canvas)})`);
  await shot('table-sideways');
  await game.tap('@_showSideMenu');
  await sleep(500);
  await game.tap('@_mainMenu');
  await sleep(500);
  await game.until((x) => x.scene === 'menuScene' || (x.objects && Object.keys(x.objects).some((k) => /areYouSure/.test(k))), 'the quit question or the menu')
    .catch(() => {});
  await game.tap('btn_txt_yes').catch(() => {});
  await game.menu('the menu sideways');
  await sleep(400);
  await shot('menu-sideways');
}, { shots, consoleError: (l) => /^(pageerror|error)/.test(l) });
