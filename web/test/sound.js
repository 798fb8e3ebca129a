// `make web-test`: the game's audio runs from the player's first touch on
// (before it, a browser that enforces its autoplay rule keeps it suspended
// and the game drops its sounds; headless Chromium here does not enforce
// it), and sounds played on the table raise no error.
// Usage: node sound.js DIR   (DIR holds index.html)
'use strict';
const path = require('path');
const { sleep } = require('./GamePage');
const { runPageTest } = require('./PageTest');
const { serve } = require('./StaticServer');

const dir = path.resolve(process.argv[2] || 'build-web');

const audioState = (game) =>
  game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

runPageTest('web sound', async (t) => {
  const site = await serve(dir);
  t.atEnd(() => site.close());
  const { check } = t;
  await t.launch();
  const game = await t.open(`http://127.0.0.1:${site.address().port}/`, { args: ['--lang', 'en'] });
  await game.menu();
  const before = await audioState(game);
  check(before === 'suspended' || before === 'running', `the audio is open before the first touch (${before})`);
  await game.newGame();
  check(await audioState(game) === 'running', 'the first touch starts the audio');
  await game.tap('btn_solo');
  await game.until((d) => d.scene === 'gameScene', 'the table');
  await sleep(1500);
  check(await audioState(game) === 'running', 'the audio keeps running through a scene change');
  await game.tap('passPlayer1');  // a card turned and laid down, the turn passing: three sounds
  await game.until((d) => d.game && d.game.playerNo === 2, 'the computer on turn');
  await sleep(1500);
}, {
  // As a phone's browser does: no sound before a gesture on the page.
  chromiumArgs: ['--autoplay-policy=user-gesture-required'],
});
