// `make web-test`: a match between a desktop game (the headless binary) and
// the browser build in headless Chromium, through a real Prosody on loopback
// that speaks XMPP over WebSocket to the page. The browser hosts, the desktop
// types the code; both reach one deal, a move of each side reaches the other,
// then the page's socket is closed under it (a phone that sleeps) and the page
// reconnects and resumes the match where it was. Screenshots go to
// DIR/test-shots/match-*.png.
// Usage: node match.js DIR [DESKTOP_BINARY]
'use strict';
const fs = require('fs');
const os = require('os');
const net = require('net');
const path = require('path');
const readline = require('readline');
const { spawn } = require('child_process');
const { GamePage, launch, sleep } = require('./GamePage');
const { serve } = require('./StaticServer');

const dir = path.resolve(process.argv[2] || 'build-web');
const desktopBinary = path.resolve(process.argv[3] || process.env.QUANDEL_BIN || 'build/debug/quandel');
const shots = path.join(dir, 'test-shots');
const prosodyConfig = path.resolve(__dirname, '../../tests/match/prosody.cfg.lua');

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
class Desktop {
  constructor(server, dataDir) {
    this.stderr = '';
    this.proc = spawn(desktopBinary, ['--headless', '--offline', '--data-dir', dataDir, '--lang', 'en',
      '--match-server', `127.0.0.1:${server.port}/localhost`, '--script', '-'], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.proc.stderr.on('data', (d) => { this.stderr += d; });
    this.waiting = [];
    this.lines = [];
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
  close() {
    return new Promise((resolve) => {
      this.proc.on('exit', resolve);
      this.send('quit');
      setTimeout(() => this.proc.kill('SIGKILL'), 20000).unref();
    });
  }
}

const pageMatch = (game) => game.call('_quandel_match').then((m) => m.match);

// Runs desktop frames (its clock only moves with them) until `ok()` holds.
async function until(desktop, what, ok, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    desktop.send('frames 2');
    if (await ok()) return;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}: desktop ${JSON.stringify(await desktop.match())}, ` +
                  `page ${JSON.stringify(await pageMatch(page))}\n${desktop.stderr.slice(-2000)}`);
}

let page = null;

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
    page = await GamePage.open(browser, url, {
      args: ['--offline', '--lang', 'en', '--match-server', `127.0.0.1:${server.httpPort}/localhost`], log });

    // The browser invites.
    await page.tap('@_playButton');
    await sleep(400);
    await page.tap('@_playFriend');
    await sleep(400);
    await page.tap('@_friendHost');
    let code = '';
    await until(desktop, 'the browser\'s room', async () => {
      const m = await pageMatch(page);
      code = m.code;
      return m.phase === 'waiting' && code;
    });
    await page.screenshot(path.join(shots, 'match-invite.png'));

    // The desktop types the code.
    for (const line of ['load menuScene', 'tap @_playButton', 'wait 0.3', 'tap @_playFriend', 'wait 0.3',
                        'tap @_friendFocusCode', `type ${code}`, 'tap @_friendJoin']) desktop.send(line);
    await until(desktop, 'the deal on both sides', async () => {
      const [d, p] = [await desktop.match(), await pageMatch(page)];
      return d.dealt && d.peer && p.dealt && p.peer;
    });
    desktop.send('wait 3');
    await sleep(3000);
    const pageGame = (await page.dump()).game;
    const desktopGame = (await desktop.dump()).game;
    const count = (g, pile) => g.piles[pile].length;
    for (const g of [pageGame, desktopGame]) {
      if (count(g, 'hand1') !== 35 || count(g, 'reserve1') !== 13) throw new Error('a whole deal at each bottom');
    }
    const same = JSON.stringify(pageGame.piles.reserve1.slice(-1).map((c) => [c.value, c.suit])) ===
                 JSON.stringify(desktopGame.piles.reserve2.slice(-1).map((c) => [c.value, c.suit]));
    if (!same) throw new Error(`the two devices show different deals: ${JSON.stringify(pageGame.piles.reserve1.slice(-2))} ${JSON.stringify(desktopGame.piles.reserve2.slice(-2))} ${JSON.stringify(desktopGame.piles.reserve1.slice(-2))}`);
    await page.screenshot(path.join(shots, 'match-dealt.png'));

    // The browser (the host) moves by touch; the desktop sees it.
    const before = (await desktop.match()).received;
    await page.drag('hand1', 'waste1');
    await until(desktop, 'the browser\'s move on the desktop', async () => (await desktop.match()).received > before);
    desktop.send('wait 1');
    await sleep(1000);

    // The phone sleeps: its socket closes. It reconnects and resumes.
    await page.page.evaluate(() => window.quandelXmpp.dropSocket());
    await until(desktop, 'the page back in its match', async () => {
      const [d, p] = [await desktop.match(), await pageMatch(page)];
      return p.phase === 'playing' && p.peer && d.peer && d.phase === 'playing';
    }, 60000);
    await page.screenshot(path.join(shots, 'match-resumed.png'));
    const pm = await pageMatch(page);
    const dm = await desktop.match();
    if (pm.refused !== 0 || dm.refused !== 0) throw new Error(`messages refused: page ${pm.refused}, desktop ${dm.refused}`);
    if (/Match stopped/.test(desktop.stderr)) throw new Error(`the desktop stopped the match:\n${desktop.stderr.slice(-2000)}`);
    console.log(`match.js: desktop and browser met on one deal (code ${code}), a move crossed, ` +
                `the page reconnected after its socket closed; shots in ${shots}`);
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
