// `make web-test`: a match between a desktop game (the headless binary) and
// the browser build in headless Chromium, through a real Prosody on loopback
// that speaks XMPP over WebSocket to the page, played to its end. The browser
// hosts, the desktop types the code; both reach one deal. Then both devices
// leave and come back to a near-end position written into their match slots
// (tests/e2e/near_end_match.py, the desktop tests' own), and play it out by
// touch on the phone: a fault the desktop calls, the panel closed; the phone
// sleeps (its socket closes, the page is frozen) while the desktop shows that
// it waits and passes; the phone wakes, reconnects, gets the pass, and wins.
// Each side checks at once that the other's device answers pings (a live
// device never counts as gone). Then two more phones are refused: one joins a code no room has, one the
// code of the finished match, whose room still holds both players.
// Screenshots go to DIR/test-shots/match-*.png.
// Usage: node match.js DIR [DESKTOP_BINARY]
'use strict';
const fs = require('fs');
const os = require('os');
const net = require('net');
const path = require('path');
const readline = require('readline');
const { execFileSync, spawn } = require('child_process');
const { GamePage, launch, sleep } = require('./GamePage');
const { serve } = require('./StaticServer');

const dir = path.resolve(process.argv[2] || 'build-web');
const desktopBinary = path.resolve(process.argv[3] || process.env.QUANDEL_BIN || 'build/debug/quandel');
const shots = path.join(dir, 'test-shots');
const prosodyConfig = path.resolve(__dirname, '../../tests/match/prosody.cfg.lua');
const nearEndScript = path.resolve(__dirname, '../../tests/e2e/near_end_match.py');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

async function accepting(port) {
  return new Promise((resolve) => {
    const c = net.connect(port, '127.0.0.1', () => { c.destroy(); resolve(true); });
    c.on('error', () => resolve(false));
  });
}

async function startProsody(tmp) {
  const port = await freePort();
  const httpPort = await freePort();
  const out = fs.openSync(path.join(tmp, 'prosody.out'), 'a');
  const proc = spawn('prosody', ['--config', prosodyConfig, '-F'], {
    cwd: tmp, stdio: ['ignore', out, out],
    env: { ...process.env, QUANDEL_XMPP_PORT: String(port), QUANDEL_XMPP_DATA: tmp,
           QUANDEL_XMPP_HTTP_PORT: String(httpPort) },
  });
  for (let i = 0; i < 200; i++) {
    if (await accepting(port) && await accepting(httpPort)) return { proc, port, httpPort };
    await sleep(50);
  }
  proc.kill('SIGKILL');
  throw new Error('prosody did not start:\n' + fs.readFileSync(path.join(tmp, 'prosody.out'), 'utf8'));
}

// The desktop game, fed line by line; its JSON answers come back in order.
// Its data folder outlives a restart of the process.
class Desktop {
  constructor(server, dataDir) {
    this.server = server;
    this.dataDir = dataDir;
    this.stderr = '';
    this.start();
  }
  start() {
    this.proc = spawn(desktopBinary, ['--headless', '--offline', '--verbose', '--data-dir', this.dataDir, '--lang', 'en',
      '--match-server', `127.0.0.1:${this.server.port}/localhost`, '--script', '-'], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.proc.stderr.on('data', (d) => { this.stderr += d; });
    this.waiting = [];
    readline.createInterface({ input: this.proc.stdout }).on('line', (line) => {
      if (line.startsWith('error:')) throw new Error(`desktop: ${line}`);
      if (!line.startsWith('{')) return;
      const obj = JSON.parse(line);
      const i = this.waiting.findIndex((w) => w.key in obj);
      if (i >= 0) this.waiting.splice(i, 1)[0].resolve(obj);
    });
  }
  send(line) { this.proc.stdin.write(line + '\n'); }
  answer(command, key) {
    return new Promise((resolve) => { this.waiting.push({ key, resolve }); this.send(command); });
  }
  async match() { return (await this.answer('match', 'match')).match; }
  async dump() { return this.answer('dump', 'scene'); }
  async game() { return (await this.dump()).game; }
  async prefs() { return this.answer('prefs', 'MatchActive'); }
  close() {
    if (!this.proc) return Promise.resolve();
    const proc = this.proc;
    this.proc = null;
    return new Promise((resolve) => {
      if (proc.exitCode !== null) { resolve(); return; }
      proc.on('exit', resolve);
      proc.stdin.write('quit\n');
      setTimeout(() => proc.kill('SIGKILL'), 20000).unref();
    });
  }
}

const pageMatch = (game) => game.call('_quandel_match').then((m) => m.match);

let page = null;
let pageAsleep = false;

// Runs desktop frames (its clock only moves with them) until `ok()` holds.
async function until(desktop, what, ok, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    desktop.send('frames 2');
    if (await ok()) return;
    await sleep(50);
  }
  const pageSide = pageAsleep ? 'asleep' : JSON.stringify(await pageMatch(page));
  throw new Error(`timed out waiting for ${what}: desktop ${JSON.stringify(await desktop.match())}, ` +
                  `page ${pageSide}\n${desktop.stderr.slice(-2000)}`);
}

// Lets both clocks run a moment (the page's runs by itself).
async function settle(desktop) {
  desktop.send('wait 0.5');
  await sleep(500);
}

const shown = (dump, path) => dump.objects[path] && dump.objects[path].active && dump.objects[path].visible;
const top = (game, pile) => {
  const c = game.piles[pile][game.piles[pile].length - 1];
  return c ? [c.value, c.suit, c.owner] : null;
};
const DIAMOND = 0, CLUBS = 2;

// A table as the other device holds it: own side and opponent's swapped, the
// middle turned round, the owners swapped (tests/e2e/matchplay.py mirrored()).
function mirrored(game) {
  const cards = (name) => game.piles[name].map((c) => [c.value, c.suit, 3 - c.owner]);
  const out = {};
  for (const [a, b] of [['hand1', 'hand2'], ['waste1', 'waste2'], ['reserve1', 'reserve2']]) {
    out[a] = cards(b);
    out[b] = cards(a);
  }
  for (let i = 0; i < 8; i++) {
    out[game.slotsAces[i]] = cards(game.slotsAces[i ^ 1]);
    out[game.slotsExtra[i]] = cards(game.slotsExtra[7 - i]);
  }
  return out;
}

function own(game) {
  const names = ['hand1', 'waste1', 'reserve1', 'hand2', 'waste2', 'reserve2', ...game.slotsAces, ...game.slotsExtra];
  return Object.fromEntries(names.map((n) => [n, game.piles[n].map((c) => [c.value, c.suit, c.owner])]));
}

async function expectSameTable(desktop, what) {
  const [p, d] = [(await page.dump()).game, await desktop.game()];
  const text = (piles) => JSON.stringify(Object.keys(piles).sort().map((n) => [n, piles[n]]));
  if (text(own(p)) !== text(mirrored(d))) {
    throw new Error(`${what}: the desktop's table is not the page's turned round:\n` +
                    `${text(own(p))}\n${text(mirrored(d))}`);
  }
  return [p, d];
}

async function bothInMatch(desktop, what, timeoutMs = 60000) {
  await until(desktop, what, async () => {
    const [d, p] = [await desktop.match(), await pageMatch(page)];
    return p.phase === 'playing' && p.peer && d.peer && d.phase === 'playing';
  }, timeoutMs);
  await settle(desktop);
}

async function openFriendPanel(game = page) {
  await game.until((d) => d.scene === 'menuScene', 'the menu', 60000);
  await game.tap('@_playButton');
  await sleep(400);
  await game.tap('@_playFriend');
  await sleep(400);
}

const FRIEND_PANEL = ['load menuScene', 'tap @_playButton', 'wait 0.3', 'tap @_playFriend', 'wait 0.3'];

// Both devices leave (the page is loaded again, the desktop restarted), their
// match slots are set to the near-end position, and both resume the match.
async function layOut(desktop) {
  const lines = JSON.parse(execFileSync('python3', [nearEndScript], { encoding: 'utf8' }));
  await page.saved();
  await desktop.close();
  await page.reload();
  await page.script(lines.host);
  await openFriendPanel();
  await page.tap('@_friendResume');
  desktop.start();
  for (const line of [...lines.guest, ...FRIEND_PANEL, 'tap @_friendResume']) desktop.send(line);
  await bothInMatch(desktop, 'both devices back in the match at the near-end position');
}

// The phone sleeps: its socket closes and the page stops running, until wake().
async function sleepPhone(cdp) {
  await page.page.evaluate(() => window.quandelXmpp.dropSocket());
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  pageAsleep = true;
}

// A frozen page is hidden, and unfreezing alone leaves it so (no frames run):
// it is shown again as a tab is, by bringing it in front of another one.
async function wakePhone(browser, cdp) {
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  const other = await browser.newPage();
  await page.page.bringToFront();
  await other.close();
  pageAsleep = false;
}

// Joins the page's transport refuses, each from a phone of its own (a fresh
// browser profile): the game ends the attempt and the friend panel says why.
async function refusedJoins(browser, url, args, log, playedCode) {
  const cases = [
    { what: 'a code no room has', code: playedCode === 'ZZZZZZ' ? 'ZZZZZY' : 'ZZZZZZ', problem: 'no-such-code',
      text: 'No match has this code.' },
    { what: 'the code of a match with both players in its room', code: playedCode, problem: 'full',
      text: 'This match already has two players.' },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      const other = await GamePage.open(context, url, { args, log });
      await openFriendPanel(other);
      await other.tap('@_friendFocusCode');
      await other.script([`type ${c.code}`]);
      await other.tap('@_friendJoin');
      const end = Date.now() + 30000;
      let m;
      while (Date.now() < end && (m = await pageMatch(other)).phase !== 'ended') await sleep(100);
      const objects = (await other.dump()).objects;
      const status = Object.entries(objects).find(([n]) => n.endsWith('txt_friendStatus'))[1].text;
      if (m.phase !== 'ended' || m.problem !== c.problem || status !== c.text) {
        throw new Error(`${c.what}: ${JSON.stringify(m)}, the panel says "${status}"`);
      }
      console.log(`ok   joining ${c.what} (${c.code}): ${c.problem}, "${status}"`);
      if (c.problem === 'full') await other.screenshot(path.join(shots, 'match-full.png'));
    } finally {
      await context.close();
    }
  }
}

async function main() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'quandel-webmatch-'));
  const server = await startProsody(tmp);
  const site = await serve(dir);
  const browser = await launch(path.join(tmp, 'profile'));
  const log = [];
  const desktopDir = path.join(tmp, 'desktop');
  fs.mkdirSync(desktopDir);
  const desktop = new Desktop(server, desktopDir);
  fs.mkdirSync(shots, { recursive: true });
  try {
    const url = `http://127.0.0.1:${site.address().port}/index.html`;
    const args = ['--offline', '--verbose', '--lang', 'en', '--match-server', `127.0.0.1:${server.httpPort}/localhost`];
    page = await GamePage.open(browser, url, { args, log });
    const cdp = await page.page.target().createCDPSession();

    // The browser invites.
    await openFriendPanel();
    await page.tap('@_friendHost');
    let code = '';
    await until(desktop, 'the browser\'s room', async () => {
      const m = await pageMatch(page);
      code = m.code;
      return m.phase === 'waiting' && code;
    });
    await page.screenshot(path.join(shots, 'match-invite.png'));

    // The desktop types the code.
    for (const line of [...FRIEND_PANEL, 'tap @_friendFocusCode', `type ${code}`, 'tap @_friendJoin']) desktop.send(line);
    await until(desktop, 'the deal on both sides', async () => {
      const [d, p] = [await desktop.match(), await pageMatch(page)];
      return d.dealt && d.peer && p.dealt && p.peer;
    });
    desktop.send('wait 3');
    await sleep(3000);
    const [pageGame, desktopGame] = await expectSameTable(desktop, 'the deal');
    for (const g of [pageGame, desktopGame]) {
      if (g.piles.hand1.length !== 35 || g.piles.reserve1.length !== 13) throw new Error('a whole deal at each bottom');
    }
    if (pageGame.playerNo !== 1 || desktopGame.playerNo !== 2) throw new Error('the host (the browser) begins, on both');
    // Each side asks the other's device at once whether it is there: the page
    // answers the desktop's ping, and the desktop the page's.
    const answered = /the other device answers pings/;
    if (!answered.test(desktop.stderr)) throw new Error('the page did not answer the desktop\'s ping');
    if (!log.some((l) => answered.test(l))) throw new Error('the desktop did not answer the page\'s ping');
    await page.screenshot(path.join(shots, 'match-dealt.png'));

    await layOut(desktop);
    let [p, d] = await expectSameTable(desktop, 'the near-end position');
    if (String(top(p, 'reserve1')) !== String([8, CLUBS, 1]) || p.playerNo !== 1) {
      throw new Error(`the position on the page: ${JSON.stringify(p.piles.reserve1)}, player ${p.playerNo}`);
    }

    // The phone lays its hand card on the desktop's waste while its reserve
    // card could go up: a fault, which the desktop calls.
    let base = (await desktop.match()).received;
    await page.drag('hand1', 'waste2');
    await until(desktop, 'the page\'s move on the desktop', async () => (await desktop.match()).received > base);
    await settle(desktop);
    let dd = await desktop.dump();
    if (String(top(dd.game, 'waste1')) !== String([4, DIAMOND, 2])) throw new Error(`desktop's waste ${JSON.stringify(dd.game.piles.waste1)}`);
    if (!dd.objects['callArea1/quandelPlayer1'].interactable) throw new Error('the desktop may call');
    desktop.send('tap quandelPlayer1');
    await until(desktop, 'the call shown on both', async () =>
      shown(await page.dump(), 'panel_quandel') && shown(await desktop.dump(), 'panel_quandel'));
    await settle(desktop);
    [p] = await expectSameTable(desktop, 'after the call');
    if (String(top(p, 'hand1')) !== String([4, DIAMOND, 1])) throw new Error('the faulty move taken back on the page');
    await page.screenshot(path.join(shots, 'match-called.png'));

    // The called player (the phone) closes the panel; the desktop is on turn.
    await page.tap('btn_closeQuandel');
    await until(desktop, 'the panel closed and the turn passed on both', async () => {
      const [pd, dg] = [await page.dump(), await desktop.dump()];
      return !shown(pd, 'panel_quandel') && !shown(dg, 'panel_quandel') && pd.game.playerNo === 2 && dg.game.playerNo === 1;
    });
    await settle(desktop);
    await expectSameTable(desktop, 'the desktop on turn');

    // The phone sleeps. The desktop shows that it waits, and passes meanwhile.
    const pageBefore = await pageMatch(page);
    await sleepPhone(cdp);
    await until(desktop, 'the desktop seeing the phone gone', async () => !(await desktop.match()).peer);
    dd = await desktop.dump();
    const status = dd.objects['matchBanner/txt_matchStatus'];
    if (!shown(dd, 'matchBanner') || status.text !== 'Waiting for your opponent…') {
      throw new Error(`the desktop's banner while the phone sleeps: ${JSON.stringify(status)}`);
    }
    desktop.send(`screenshot ${path.join(shots, 'match-desktop-waiting.png')}`);
    const sentBefore = (await desktop.match()).sent;
    desktop.send('tap passPlayer1');
    await until(desktop, 'the desktop\'s pass kept for the phone', async () => (await desktop.match()).sent > sentBefore);
    desktop.send('wait 2');
    await sleep(2000);
    if ((await desktop.match()).peer) throw new Error('the phone came back while its page was frozen');

    // It wakes: it reconnects, the pass made meanwhile reaches it.
    await wakePhone(browser, cdp);
    await bothInMatch(desktop, 'the phone back in its match after it woke');
    await until(desktop, 'the pass on the page', async () => (await page.dump()).game.playerNo === 1);
    await settle(desktop);
    [p, d] = await expectSameTable(desktop, 'after the phone woke');
    const pageAfter = await pageMatch(page);
    if (pageAfter.received <= pageBefore.received) throw new Error('the pass made while the phone slept was lost');
    await page.screenshot(path.join(shots, 'match-woken.png'));

    // The phone plays its last two cards up and wins.
    await page.drag('reserve1', 'slotsAces[3]');
    await page.drag('hand1', 'slotsAces[7]');
    await until(desktop, 'the win on both', async () =>
      (await page.dump()).game.winner !== 0 && (await desktop.game()).winner !== 0);
    await settle(desktop);
    await sleep(1500);
    desktop.send('wait 1.5');
    [p, d] = await expectSameTable(desktop, 'the end of the match');
    if (p.winner !== 1 || d.winner !== 2) throw new Error(`winners: page ${p.winner}, desktop ${d.winner}`);
    const [pd, dg] = [await page.dump(), await desktop.dump()];
    for (const [who, dump] of [['page', pd], ['desktop', dg]]) {
      if (!shown(dump, 'panel_winner')) throw new Error(`no win panel on the ${who}`);
    }
    for (const [who, prefs] of [['page', await page.prefs()], ['desktop', await desktop.prefs()]]) {
      if (prefs.MatchActive !== 0) throw new Error(`the ${who} would resume a won match`);
    }
    await page.screenshot(path.join(shots, 'match-won.png'));
    desktop.send(`screenshot ${path.join(shots, 'match-desktop-won.png')}`);

    await refusedJoins(browser, url, args, log, code);
    await until(desktop, 'both still in the finished match', async () =>
      (await desktop.match()).peer && (await pageMatch(page)).peer);

    const [pm, dm] = [await pageMatch(page), await desktop.match()];
    if (pm.refused !== 0 || dm.refused !== 0) throw new Error(`messages refused: page ${pm.refused}, desktop ${dm.refused}`);
    const removed = /its old connection is removed/;
    if (removed.test(desktop.stderr) || log.some((l) => removed.test(l))) throw new Error('a live device was removed as gone');
    if (/Match stopped/.test(desktop.stderr)) throw new Error(`the desktop stopped the match:\n${desktop.stderr.slice(-2000)}`);
    console.log(`match.js: desktop and browser played a match to the phone's win (code ${code}): the deal, ` +
                `a near-end position, a called fault, the phone asleep while the desktop waited and passed, ` +
                `its return; shots in ${shots}`);
  } catch (e) {
    console.error(log.slice(-40).join('\n'));
    console.error(desktop.stderr.slice(-3000));
    throw e;
  } finally {
    await desktop.close();
    await browser.close();
    site.close();
    server.proc.kill('SIGTERM');
    await new Promise((r) => { server.proc.on('exit', r); setTimeout(r, 5000).unref(); });
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(`match.js: ${e.stack || e}`); process.exit(1); });
