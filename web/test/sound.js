// `make web-test`: the game's audio runs from the player's first touch on
// (before it, a browser that enforces its autoplay rule keeps it suspended
// and the game drops its sounds; headless Chromium here does not enforce
// it), and sounds played on the table raise no error.
// Usage: node sound.js DIR   (DIR holds index.html)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { GamePage, sleep } = require('./GamePage');
const { serve } = require('./StaticServer');

const dir = path.resolve(process.argv[2] || 'build-web');
const depsNode = process.env.QUANDEL_WEB_NODE || path.resolve(__dirname, '../../build-web-deps/node/node_modules');
const puppeteer = require(path.join(depsNode, 'puppeteer-core'));

// As a phone's browser does: no sound before a gesture on the page.
function launchWithAutoplayRule(profile) {
  const args = ['--headless', '--enable-unsafe-swiftshader', '--disable-background-networking', '--no-first-run',
                '--mute-audio', '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: false, args,
                            protocolTimeout: 120000 });
}

const audioState = (game) =>
  game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

async function main() {
  const site = await serve(dir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quandel-web-sound-'));
  const log = [];
  const failures = [];
  const check = (ok, what) => { if (!ok) failures.push(what); console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); };
  let browser;
  try {
    browser = await launchWithAutoplayRule(profile);
    const game = await GamePage.open(browser, `http://127.0.0.1:${site.address().port}/`, { args: ['--lang', 'en'], log });
    await game.until((d) => d.scene === 'menuScene' && d.objects.btn_play && d.objects.btn_play.visible, 'the menu');
    const before = await audioState(game);
    check(before === 'suspended' || before === 'running', `the audio is open before the first touch (${before})`);
    await game.tap('btn_play');
    await game.until((d) => d.objects.newGame && d.objects.newGame.visible, 'the new-game popup');
    await sleep(300);
    check(await audioState(game) === 'running', 'the first touch starts the audio');
    await game.tap('btn_solo');
    await game.until((d) => d.scene === 'gameScene', 'the table');
    await sleep(1500);
    check(await audioState(game) === 'running', 'the audio keeps running through a scene change');
    await game.tap('passPlayer1');  // a card turned and laid down, the turn passing: three sounds
    await game.until((d) => d.game && d.game.playerNo === 2, 'the computer on turn');
    await sleep(1500);
  } catch (e) {
    failures.push(String(e.stack || e));
    console.log(`FAIL ${e.stack || e}`);
  } finally {
    if (browser) await browser.close();
    site.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const errors = log.filter((l) => l.startsWith('pageerror'));
  if (errors.length) failures.push(...errors);
  if (failures.length) console.log(`page log (last 20 lines):\n  ${log.slice(-20).join('\n  ')}`);
  console.log(`web sound: ${failures.length ? `${failures.length} failed` : 'all passed'}`);
  process.exit(failures.length ? 1 : 0);
}

main();
