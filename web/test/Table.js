// The card table as the browser tests read it from the game's dump: the
// few rules they need to find a legal and a refused move, a comparable
// picture of the board, and waits for a table at rest.
'use strict';
const { sleep } = require('./GamePage');

const red = (card) => card.suit < 2;
// slotsAces[i] is the foundation of this suit and owner (table/FoundationAssignment.h).
const FOUNDATION_SUITS = [1, 1, 2, 2, 3, 3, 0, 0];
const FOUNDATION_OWNERS = [2, 1, 2, 1, 2, 1, 2, 1];

// The piles the top of player 1's reserve may go to, and ones that refuse it.
function reserveMoves(game) {
  const top = game.piles.reserve1[game.piles.reserve1.length - 1];
  const legal = [], refused = [];
  game.slotsExtra.forEach((name) => {
    const pile = game.piles[name];
    if (!pile.length) return;
    const k = pile[pile.length - 1];
    (red(k) !== red(top) && k.value === top.value + 1 ? legal : refused).push(name);
  });
  if (top.value === 0) {
    const home = FOUNDATION_SUITS.findIndex((s, i) => s === top.suit && FOUNDATION_OWNERS[i] === 1);
    legal.unshift(game.slotsAces[home]);
  }
  return { top, legal, refused };
}

const board = (game) => JSON.stringify([game.playerNo, game.turnNo,
  Object.entries(game.piles).map(([n, cards]) => [n, cards.map((c) => [c.value, c.suit, c.owner, c.up])])]);

// The table once nothing has moved for a second: the deal and the computer's
// turn move cards one after another, with moments when none is in the air.
async function stableTable(game, what, { playerOne = false, timeoutMs = 120000 } = {}) {
  let last = null, since = 0;
  return game.until((d) => {
    const still = d.scene === 'gameScene' && d.game && !d.game.flying.length && d.game.held === null &&
                  (!playerOne || d.game.playerNo === 1);
    const now = still ? board(d.game) : null;
    if (now !== last) { last = now; since = Date.now(); }
    return still && Date.now() - since >= 1000;
  }, what, timeoutMs);
}

// An ace on top of an extra slot must go to its foundation first: any other
// move is called out ("Quandel!").
const aceOnExtraSlot = (game) => game.slotsExtra.some((name) => {
  const pile = game.piles[name];
  return pile.length && pile[pile.length - 1].value === 0;
});

// Player 1 to play, with a card on the reserve that some pile takes and no
// move owed to a foundation: otherwise the side menu's Restart deals again.
async function dealWithLegalMove(game) {
  for (let attempt = 1; attempt <= 20; attempt++) {
    const d = await stableTable(game, 'the deal');
    if (d.game.playerNo === 1 && d.game.piles.reserve1.length && reserveMoves(d.game).legal.length &&
        !aceOnExtraSlot(d.game))
      return { d, attempt };
    await game.tap('@_showSideMenu');
    await sleep(400);
    await game.tap('@_replayTheGame');
    await sleep(400);
    await game.tap('btn_txt_yes');
    await sleep(500);
  }
  throw new Error('twenty deals without a legal move for the reserve top');
}

module.exports = { reserveMoves, board, stableTable, dealWithLegalMove, aceOnExtraSlot };
