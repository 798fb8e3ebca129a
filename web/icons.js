// Draws the installed app's icons from the game's own SVG icon with the
// headless Chromium of the web toolchain:
//   icon-192.png, icon-512.png        the icon as it is (rounded tile, clear corners)
//   icon-maskable-192.png, -512.png   full bleed: the felt reaches every edge and
//                                     the cards sit in the middle 80 %, inside the
//                                     circle a launcher may cut the icon to
//   apple-touch-icon.png              180 px, full bleed (iOS rounds the corners itself)
// Usage: node icons.js ICON.svg OUTDIR
//
// With --desktop, draws instead the desktop's PNG icons, kept in the source
// tree (the desktop build has no SVG decoder): the icon theme's sizes under
// ROOT/packaging/icons/hicolor/NxN/apps/, and the window's icon (128 px) as
// ROOT/assets/icons/<name of ICON>.png. Run it after a change to the SVG:
//   node web/icons.js --desktop assets/icons/com.orvenne.quandel.svg .
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./test/GamePage');

const desktop = process.argv[2] === '--desktop';
const [svgFile, outDir] = process.argv.slice(desktop ? 3 : 2);
if (!svgFile || !outDir) {
  console.error('usage: node icons.js [--desktop] ICON.svg OUTDIR');
  process.exit(2);
}

const WEB_ICONS = [
  { name: 'icon-192.png', size: 192, fullBleed: false },
  { name: 'icon-512.png', size: 512, fullBleed: false },
  { name: 'icon-maskable-192.png', size: 192, fullBleed: true },
  { name: 'icon-maskable-512.png', size: 512, fullBleed: true },
  { name: 'apple-touch-icon.png', size: 180, fullBleed: true },
];
const iconName = path.basename(svgFile, '.svg') + '.png';
const DESKTOP_ICONS = [48, 64, 128, 256, 512]
  .map((size) => ({ name: path.join('packaging', 'icons', 'hicolor', `${size}x${size}`, 'apps', iconName), size, fullBleed: false }))
  .concat([{ name: path.join('assets', 'icons', iconName), size: 128, fullBleed: false }]);
const ICONS = desktop ? DESKTOP_ICONS : WEB_ICONS;

// The launcher's safe zone is a circle of 40 % of the side around the
// centre; the fanned cards reach 46 % of the side from it at full size.
const CARDS_SCALE = 0.8;

// Runs in the page: the SVG at `size` pixels, made full bleed when asked.
function drawIcon({ svg, size, fullBleed, cardsScale }) {
  document.body.innerHTML = svg.replace(/<\?xml[^>]*>/, '');
  const root = document.querySelector('svg');
  root.setAttribute('width', size);
  root.setAttribute('height', size);
  if (fullBleed) {
    const [, , w, h] = root.getAttribute('viewBox').split(/\s+/).map(Number);
    const tile = root.getElementById('tile');
    const cards = root.getElementById('cards');
    if (!tile || !cards) throw new Error('the icon needs elements with the ids "tile" and "cards"');
    Object.entries({ x: 0, y: 0, width: w, height: h, rx: 0, 'stroke-width': 0 })
      .forEach(([k, v]) => tile.setAttribute(k, v));
    cards.setAttribute('transform',
      `translate(${w / 2} ${h / 2}) scale(${cardsScale}) translate(${-w / 2} ${-h / 2})`);
  }
}

async function main() {
  const svg = fs.readFileSync(svgFile, 'utf8');
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quandel-icons-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setContent('<!doctype html><style>html,body{margin:0;background:transparent}svg{display:block}</style><body></body>');
    for (const icon of ICONS) {
      await page.setViewport({ width: icon.size, height: icon.size, deviceScaleFactor: 1 });
      await page.evaluate(drawIcon, { svg, size: icon.size, fullBleed: icon.fullBleed, cardsScale: CARDS_SCALE });
      const out = path.join(outDir, icon.name);
      fs.mkdirSync(path.dirname(out), { recursive: true });
      await page.screenshot({ path: out, omitBackground: !icon.fullBleed,
                              clip: { x: 0, y: 0, width: icon.size, height: icon.size } });
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(`icons: ${e.stack || e}`); process.exit(1); });
