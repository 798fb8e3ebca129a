// `make web-test`: the browser build played by touch in headless Chromium
// with a 390 x 844 phone viewport. It opens the menu (the carousel fed from
// a second loopback origin, through fetch and CORS), starts a solo game,
// drags a card by touch onto a pile that takes it and onto one that refuses
// it, shares from the side menu, then reloads the page and finds the same
// game again. Screenshots of each step go to DIR/test-shots/.
// Usage: node play.js DIR   (DIR holds index.html)
'use strict';
const path = require('path');
const zlib = require('zlib');
const { sleep } = require('./GamePage');
const { runPageTest } = require('./PageTest');
const { serve } = require('./StaticServer');
const { reserveMoves, board, stableTable, dealWithLegalMove } = require('./Table');

const dir = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(dir, 'test-shots');

// ---- a feed of three apps with their icons, on its own origin ------------

function png(side, rgb) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => { let c = ~0; for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8); return (~c) >>> 0; };
  const chunk = (kind, data) => {
    const body = Buffer.concat([Buffer.from(kind), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0); header.writeUInt32BE(side, 4); header[8] = 8; header[9] = 2;
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(side).fill(rgb).flat())]);
  return Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'binary'), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(Buffer.concat(Array(side).fill(row)))), chunk('IEND', Buffer.alloc(0))]);
}

const FEED_APPS = ['Webtest Alpha', 'Webtest Bravo', 'Webtest Charlie', 'Webtest Delta', 'Webtest Echo', 'Webtest Foxtrot'];

function feedRoutes(hits) {
  const keys = ['description', 'bundleIdI', 'productId', 'iconiOS', 'downloadiOS', 'mac', 'windows', 'steam',
                'playonline', 'gamesroom', 'points'];
  const entries = FEED_APPS.map((name, i) => Object.assign(Object.fromEntries(keys.map((k) => [k, ''])), {
    name, rank: '1', bundleIdA: `com.example.webtest${i}`, iconAndroid: `webtest${i}.png` }));
  const send = (type, body) => (req, res) => {
    hits[req.url] = (hits[req.url] || 0) + 1;
    res.writeHead(200, { 'Content-Type': type, 'Access-Control-Allow-Origin': '*' });
    res.end(body);
  };
  const routes = { '/Carousel/ranking.json': send('application/json', JSON.stringify({ EN: entries, FR: entries })) };
  entries.forEach((e, i) => { routes[`/Carousel/icons/${e.iconAndroid}`] = send('image/png', png(96, [60 * i, 120, 200])); });
  return routes;
}

// ---- the run ----------------------------------------------------------------

runPageTest('web-test', async (t) => {
  const hits = {};
  const site = await serve(dir);
  t.atEnd(() => site.close());
  const feed = await serve(dir, { routes: feedRoutes(hits) });
  t.atEnd(() => feed.close());
  const url = `http://127.0.0.1:${site.address().port}/`;
  const feedBase = `http://127.0.0.1:${feed.address().port}/Carousel/`;
  const { check } = t;
  let step = 0;
  let browser = await t.launch();
  await browser.defaultBrowserContext().overridePermissions(url, ['clipboard-read', 'clipboard-write']);
  const args = ['--lang', 'en', '--feed-url', `${feedBase}ranking.json`, '--icon-base-url', `${feedBase}icons/`];
  const game = await t.open(url, { args });
  const shot = (name) => t.shot(game, `${String(++step).padStart(2, '0')}-${name}.png`);

  // The page itself.
  const page = await game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const style = getComputedStyle(canvas);
    const r = canvas.getBoundingClientRect();
    return { title: document.title, icon: !!document.querySelector('link[rel=icon]'),
             scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
             w: innerWidth, h: innerHeight, canvas: [r.width, r.height], buffer: [canvas.width, canvas.height],
             select: style.userSelect || style.webkitUserSelect, touch: style.touchAction,
             loading: !!document.getElementById('loading') };
  });
  check(page.title === 'Quandel' && page.icon, `page has the title and an icon (${page.title})`);
  check(page.scrollW <= page.w && page.scrollH <= page.h, `no scrolling (${page.scrollW}x${page.scrollH} in ${page.w}x${page.h})`);
  check(page.canvas[0] === 390 && page.canvas[1] === 844 && page.buffer[0] === 390 && page.buffer[1] === 844,
        `canvas fills the viewport (css ${page.canvas}, pixels ${page.buffer})`);
  check(page.select === 'none' && page.touch === 'none', `no selection or browser gestures on the canvas (${page.select}, ${page.touch})`);
  check(!page.loading, 'loading indicator gone after the first frame');

  // The menu, with the carousel fed over fetch from the other origin.
  let d = await game.menu();
  const carousel = () => Object.entries(d.objects).filter(([p, o]) => p.startsWith('carousel/') && o.text).map(([, o]) => o.text);
  d = await game.until((x) => { d = x; return FEED_APPS.some((n) => carousel().join('|').includes(n)); }, 'the feed in the carousel', 15000)
    .catch(() => d);
  check(FEED_APPS.some((n) => carousel().join('|').includes(n)),
        `carousel shows the loopback feed's apps (${carousel().join(', ')})`);
  check(Object.keys(hits).some((u) => u.includes('/icons/')), `icons downloaded (${Object.keys(hits).join(' ')})`);
  await sleep(300);
  await shot('menu');

  // A carousel app opens its store page in a new tab, and this page stays.
  const opened = new Promise((resolve) => {
    browser.on('targetcreated', (t) => { if (t.type() === 'page') resolve(t); });
    setTimeout(() => resolve(null), 5000);
  });
  await game.tap('carousel/app_center');
  const tab = await opened;
  const tabUrl = tab && tab.url();
  check(tabUrl && /details\?id=com\.example\.webtest\d/.test(tabUrl),
        `the centre app's store page opens in a new tab (${tabUrl})`);
  const tabPage = tab && await tab.page();
  const opener = tabPage && await tabPage.evaluate(() => window.opener === null).catch((e) => `unknown: ${e.message}`);
  check(opener === true, `the new tab has no handle on the game's page (opener is null: ${opener})`);
  check(game.page.url() === url, 'the game stays on its own tab');
  for (const p of await browser.pages()) if (p !== game.page) await p.close();

  // Play, then solo.
  await game.newGame();
  await shot('new-game');
  await game.tap('btn_solo');
  const dealt = await dealWithLegalMove(game);
  d = dealt.d;
  check(d.game.isSolo === true, `a solo game is on the table (deal ${dealt.attempt})`);
  await shot('deal');

  // A legal drag by touch.
  let moves = reserveMoves(d.game);
  const before = d.game;
  const to = moves.legal[0];
  await game.drag('reserve1', to);
  d = await stableTable(game, 'the legal card to land');
  check(d.game.piles[to].length === before.piles[to].length + 1 &&
        d.game.piles.reserve1.length === before.piles.reserve1.length - 1,
        `reserve top dragged onto ${to} stays there (${to} ${before.piles[to].length} -> ${d.game.piles[to].length}, ` +
        `reserve ${before.piles.reserve1.length} -> ${d.game.piles.reserve1.length}, player ${d.game.playerNo})`);
  await shot('legal-move');

  // A refused drag: the card flies back.
  moves = reserveMoves(d.game);
  if (check(moves.refused.length > 0, 'a pile that refuses the reserve top')) {
    const to = moves.refused[0];
    const pileBefore = d.game.piles[to].length, reserveBefore = d.game.piles.reserve1.length;
    await game.drag('reserve1', to, { beforeLift: async () => {
      const held = await game.dump();
      check(held.game.held !== null, `the finger holds the card over ${to}`);
      await shot('refused-move-held');
    } });
    d = await stableTable(game, 'the refused card to fly back');
    check(d.game.piles[to].length === pileBefore && d.game.piles.reserve1.length === reserveBefore,
          `${to} refuses it and the card is back on the reserve`);
    await shot('refused-move');
  }

  // Share from the side menu: through a share sheet where the browser has
  // one (headless Chromium on Linux has none, so the page gets a stand-in
  // that records what it is given), else as a download with the text copied.
  d = await stableTable(game, "player 1's turn", { playerOne: true });
  await game.page.evaluate(() => {
    window.quandelShares = [];
    window.addEventListener('quandel-share', (e) => window.quandelShares.push(e.detail));
    window.sheet = [];
    navigator.canShare = (data) => !!(data && data.files && data.files.length);
    navigator.share = (data) => {
      window.sheet.push({ files: data.files.map((f) => [f.name, f.type, f.size]), text: data.text });
      return Promise.resolve();
    };
  });
  const share = async () => {
    const n = await game.page.evaluate(() => window.quandelShares.length);
    await game.tap('@_share');
    await game.page.waitForFunction((k) => window.quandelShares.length > k, { timeout: 10000 }, n).catch(() => {});
    return game.page.evaluate((k) => window.quandelShares[k] || null, n);
  };
  await game.tap('@_showSideMenu');
  await sleep(400);
  let shared = await share();
  const sheet = await game.page.evaluate(() => window.sheet[0] || null);
  check(shared && shared.via === 'share' && sheet && sheet.files.length === 1 && /^Quandel-.*\.png$/.test(sheet.files[0][0]) &&
        sheet.files[0][1] === 'image/png' && sheet.files[0][2] > 1000 && sheet.text.length > 0,
        `the share sheet gets the screenshot and the text (${JSON.stringify(sheet && sheet.files)})`);
  await game.page.evaluate(() => { delete navigator.canShare; delete navigator.share; });
  await sleep(300);
  shared = await share();
  check(shared && shared.via === 'download' && /^Quandel-.*\.png$/.test(shared.name) && shared.bytes > 1000,
        `without a share sheet the screenshot is downloaded (${shared ? `${shared.via} ${shared.name}, ${shared.bytes} bytes` : 'nothing'})`);
  const clipboard = await game.page.evaluate(() => navigator.clipboard.readText().catch((e) => `error: ${e}`));
  check(shared && clipboard === shared.text && clipboard.length > 0, `and the text is on the clipboard (${JSON.stringify(clipboard.slice(0, 60))})`);
  await sleep(300);
  await shot('share');
  d = await game.dump();
  const saved = board(d.game);

  // Reload: the same game comes back through Play and Solo.
  await game.saved();
  await game.reload();
  await game.menu('the menu after reloading');
  await game.newGame('the new-game popup after reloading');
  await game.tap('btn_solo');
  d = await stableTable(game, 'the table after reloading');
  await shot('resumed');
  check(board(d.game) === saved, 'after reloading the page, Solo brings back the same game');

  // Closing the browser and opening the page again in a new one, on the
  // same profile: the game is still there.
  await game.saved();
  browser = await t.launch();
  const again = await t.open(url, { args });
  await again.menu('the menu in a new browser');
  await again.newGame('the new-game popup in a new browser');
  await again.tap('btn_solo');
  d = await stableTable(again, 'the table in a new browser');
  check(board(d.game) === saved, 'after closing the browser, Solo still brings back the same game');
}, { shots });
