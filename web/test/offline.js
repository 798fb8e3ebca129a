// `make web-test`, the installed app: headless Chromium at 390 x 844 on a
// copy of the build, served on loopback.
//   - Chrome's install criteria hold (the manifest, its icons, the worker);
//   - after one visit the server is stopped: a reload starts the game from
//     the worker's cache, a solo game goes on, and a second reload without
//     network resumes it; the carousel's feed is never kept;
//   - a new build is served: the running page says an update is ready and
//     plays on, and the next start (the page closed and opened again) runs
//     the new build with the game intact.
// Usage: node offline.js DIR   (DIR holds index.html and sw.js)
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { sleep } = require('./GamePage');
const { runPageTest } = require('./PageTest');
const { serve } = require('./StaticServer');
const { reserveMoves, board, stableTable, dealWithLegalMove } = require('./Table');

const dir = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(dir, 'test-shots');
const webDir = path.resolve(__dirname, '..');

const stop = (server) => new Promise((resolve) => {
  server.close(() => resolve());
  server.closeAllConnections();
});

// What the page's worker and caches hold, from inside the page.
const workerState = (page) => page.evaluate(async () => {
  const controller = navigator.serviceWorker.controller;
  const build = controller && await new Promise((resolve) => {
    const onMessage = (e) => { navigator.serviceWorker.removeEventListener('message', onMessage); resolve(e.data.build); };
    navigator.serviceWorker.addEventListener('message', onMessage);
    controller.postMessage('build');
    setTimeout(() => resolve(null), 3000);
  });
  const keys = await caches.keys();
  const kept = [];
  for (const k of keys) for (const r of await (await caches.open(k)).keys()) kept.push(new URL(r.url).pathname);
  return { controlled: !!controller, build, caches: keys, kept,
           marker: document.querySelector('meta[name=quandel-test-build]')?.content || null,
           update: document.getElementById('update').hidden ? null : document.getElementById('update').textContent };
});

const buildOf = (site) => /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1];

runPageTest('web-test offline', async (t) => {
  const site = t.folder('site');
  for (const f of fs.readdirSync(dir)) if (fs.statSync(path.join(dir, f)).isFile()) fs.copyFileSync(path.join(dir, f), path.join(site, f));

  // The feed, on the game's own origin: the worker must leave it to the network.
  const hits = { feed: 0 };
  const routes = { '/Carousel/ranking.json': (req, res) => {
    hits.feed++;
    res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-cache' });
    res.end('{"EN": [], "FR": []}');
  } };
  let server = await serve(site, { routes });
  t.atEnd(() => stop(server));
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const feedUrl = `${url}Carousel/ranking.json`;
  const { check } = t;
  const browser = await t.launch();
  const args = ['--lang', 'en', '--feed-url', feedUrl, '--icon-base-url', `${url}Carousel/icons/`];
  let game = await t.open(url, { args });
  let page = game.page;
  const solo = async (what) => {
    await game.menu(`the menu ${what}`);
    await game.newGame(`the new-game popup ${what}`);
    await game.tap('btn_solo');
  };

  // ---- install criteria -------------------------------------------------
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `Chrome's install criteria are met (${JSON.stringify(installabilityErrors)})`);
  const { url: manifestUrl, errors, data } = await cdp.send('Page.getAppManifest');
  const manifest = JSON.parse(data || '{}');
  check(manifestUrl.endsWith('/manifest.webmanifest') && errors.length === 0,
        `the page links its manifest (${manifestUrl}, errors ${JSON.stringify(errors)})`);
  const icons = manifest.icons || [];
  check(manifest.name === 'Quandel' && manifest.short_name === 'Quandel' && manifest.display === 'standalone' &&
        manifest.orientation === 'any' && /^#0B4D2C$/i.test(manifest.theme_color) && /^#0B4D2C$/i.test(manifest.background_color),
        `the manifest names the app, standalone, any orientation, the felt's colours (${manifest.display}, ${manifest.orientation})`);
  for (const [sizes, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['192x192', 'maskable'], ['512x512', 'maskable']]) {
    const icon = icons.find((i) => i.sizes === sizes && i.purpose === purpose);
    const got = icon && await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, icon.src).catch((e) => e.message);
    check(icon && JSON.stringify(got) === JSON.stringify(sizes.split('x').map(Number)),
          `a ${purpose} icon of ${sizes} is drawn at that size (${JSON.stringify(got)})`);
  }
  const head = await page.evaluate(() => ({
    apple: document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'),
    capable: document.querySelector('meta[name=apple-mobile-web-app-capable]')?.content,
    title: document.querySelector('meta[name=apple-mobile-web-app-title]')?.content,
    viewport: document.querySelector('meta[name=viewport]')?.content,
  }));
  check(head.apple && head.capable === 'yes' && head.title === 'Quandel' && /viewport-fit=cover/.test(head.viewport),
        `the page has the iOS home-screen tags (${JSON.stringify(head)})`);

  // ---- the first visit: the worker keeps this build -----------------------
  const firstBuild = buildOf(site);
  await page.waitForFunction((b) => caches.has(`quandel-${b}`), { timeout: 30000 }, firstBuild);
  let w = await workerState(page);
  check(w.build === firstBuild && w.caches.length === 1, `the page runs build ${firstBuild} with one cache (${w.caches})`);
  const needed = ['/index.html', '/index.js', '/index.wasm', '/index.data', '/manifest.webmanifest', '/icon-192.png'];
  check(needed.every((f) => w.kept.includes(f)), `the cache keeps page, script, wasm and data (${w.kept.join(' ')})`);
  await game.menu('on the first visit');
  check(hits.feed > 0, `online, the carousel asks the server for its feed (${hits.feed} requests)`);

  await solo('on the first visit');
  let d = (await dealWithLegalMove(game)).d;
  let moves = reserveMoves(d.game);
  await game.drag('reserve1', moves.legal[0]);
  d = await stableTable(game, 'the first move', { playerOne: true });
  const afterFirstVisit = board(d.game);
  await game.saved();

  // ---- the network cut ----------------------------------------------------
  await stop(server);
  const feedOffline = await page.evaluate((u) => fetch(u).then((r) => `answered ${r.status}`, (e) => `failed: ${e.message}`), feedUrl);
  check(/^failed/.test(feedOffline), `with the server stopped, the feed fails as it does with no worker (${feedOffline})`);
  await game.reload();
  w = await workerState(page);
  check(w.controlled && w.build === firstBuild, `with no server, a reload starts build ${w.build} from the cache`);
  await solo('offline');
  d = await stableTable(game, 'the table offline');
  check(board(d.game) === afterFirstVisit, 'offline, Solo brings back the game of the first visit');
  d = await stableTable(game, "player 1's turn offline", { playerOne: true });
  moves = reserveMoves(d.game);
  const before = d.game;
  let played = false;
  if (moves.legal.length) {
    await game.drag('reserve1', moves.legal[0]);
    d = await stableTable(game, 'a move offline');
    played = board(d.game) !== board(before);
  } else {
    // No card for the reserve top: the hand's top card, turned, goes to the waste.
    await game.tap('pile:hand1');
    await stableTable(game, 'the hand card turned');
    await game.drag('hand1', 'waste1');
    d = await stableTable(game, 'a hand card offline');
    played = d.game.piles.hand1.length === before.piles.hand1.length - 1;
  }
  check(played, 'offline, the game plays on (a card moves)');
  await t.shot(game, 'offline-table.png');
  const afterOffline = board((await stableTable(game, 'the offline table at rest', { playerOne: true })).game);
  await game.saved();
  await game.reload();
  await solo('after the second offline reload');
  d = await stableTable(game, 'the table after the second offline reload');
  check(board(d.game) === afterOffline, 'a second reload with no network resumes the game as it was left');
  check(hits.feed > 0 && !w.kept.some((f) => f.includes('Carousel')), 'the worker never kept the feed');

  // ---- a new build --------------------------------------------------------
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(site, 'index.html'),
                   html.replace('<title>', '<meta name="quandel-test-build" content="2">\n<title>'));
  execFileSync('cmake', [`-DDIR=${site}`, `-DTEMPLATE=${path.join(webDir, 'sw.js.in')}`, '-P', path.join(webDir, 'ServiceWorker.cmake')]);
  const secondBuild = buildOf(site);
  check(secondBuild !== firstBuild, `the changed page makes a new build version (${firstBuild} -> ${secondBuild})`);
  server = await serve(site, { port, routes });
  await game.reload();
  await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30000 }).catch(() => {});
  w = await workerState(page);
  check(w.update && /update/i.test(w.update) && w.marker === null && w.build === firstBuild,
        `the running page says an update is ready and plays its own build on (${JSON.stringify(w.update)}, build ${w.build})`);
  await game.menu('while the update waits');
  await t.shot(game, 'update-ready.png');
  // The next start, as a phone's: the app is closed, then opened again.
  await game.saved();
  const keep = await browser.newPage();  // the browser stays open
  await page.close();
  await sleep(2000);
  game = await t.open(url, { args });
  page = game.page;
  await keep.close();
  w = await workerState(page);
  check(w.marker === '2' && w.build === secondBuild && w.caches.length === 1 && w.caches[0] === `quandel-${secondBuild}`,
        `the next start runs the new build, and only its cache is left (${w.marker}, ${w.build}, ${w.caches})`);
  await solo('on the new build');
  d = await stableTable(game, 'the table on the new build');
  check(board(d.game) === afterOffline, 'the new build resumes the same game');
}, {
  shots,
  // The browser's own line for each request the stopped server refused is not the game's.
  consoleError: (l) => /^(pageerror|error)/.test(l) && !/^error: Failed to load resource: net::ERR_CONNECTION_REFUSED/.test(l),
});
