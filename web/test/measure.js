// `make web-measure`: the browser build's download and start-up.
//   - sizes of the page's files, raw and gzip-compressed (levels 6 and 9);
//   - what the page transfers when served gzip-compressed, as Chromium counts it;
//   - what a first visit costs in all, once the service worker has kept the
//     build for offline play (it asks again for each file: 304s, no bodies);
//   - time from navigation to the first frame the game draws (the end of the
//     first animation frame in which it presented, window.quandelFirstFrameMs),
//     in headless Chromium with a 390 x 844 phone viewport and an empty
//     profile each time (so nothing comes from a cache), median of 5 loads,
//     at full speed and with the CPU slowed down 4 times as a phone's is.
// Usage: node measure.js DIR [LOADS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { GamePage, launch } = require('./GamePage');
const { serve } = require('./StaticServer');

const dir = path.resolve(process.argv[2] || 'build-web');
const loads = Number(process.argv[3] || 5);
const MiB = 1024 * 1024;
const mib = (n) => `${(n / MiB).toFixed(2)} MiB`;
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

function fileSizes() {
  const names = fs.readdirSync(dir).filter((n) => /\.(html|js|wasm|data|svg|png|webmanifest)$/.test(n));
  return names.map((name) => {
    const body = fs.readFileSync(path.join(dir, name));
    return { name, raw: body.length, gzip6: zlib.gzipSync(body, { level: 6 }).length,
             gzip9: zlib.gzipSync(body, { level: 9 }).length };
  });
}

// One load on a fresh profile: the bytes that came over the wire and the
// time of the first drawn frame.
async function load(url, { cpuSlowdown = 1, sent = null } = {}) {
  const before = sent && { ...sent };
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quandel-measure-'));
  const browser = await launch(profile);
  try {
    let transferred = 0;
    const { page } = await GamePage.open(browser, url, { args: ['--offline'], beforeLoad: async (p) => {
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      if (cpuSlowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
      cdp.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });
    } });
    const firstFrameMs = await page.evaluate(() => window.quandelFirstFrameMs);
    let kept = null;
    if (sent) {
      await page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('quandel-')) &&
                                 navigator.serviceWorker.controller, { timeout: 60000, polling: 200 });
      kept = { bytes: sent.bytes - before.bytes, notModified: sent.notModified - before.notModified };
    }
    return { firstFrameMs, transferred, kept };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const sizes = fileSizes();
  const total = sizes.reduce((t, f) => ({ raw: t.raw + f.raw, gzip6: t.gzip6 + f.gzip6, gzip9: t.gzip9 + f.gzip9 }),
                             { raw: 0, gzip6: 0, gzip9: 0 });
  console.log('file                 raw        gzip -6        gzip -9');
  for (const f of [...sizes, { name: 'total', ...total }])
    console.log(`${f.name.padEnd(12)} ${kib(f.raw).padStart(12)}  ${kib(f.gzip6).padStart(12)}  ${kib(f.gzip9).padStart(12)}`);
  console.log(`total, gzip -9: ${mib(total.gzip9)}`);

  const sent = { bytes: 0, notModified: 0 };
  const server = await serve(dir, { gzip: true, sent });
  const url = `http://127.0.0.1:${server.address().port}/`;
  // The server compresses each file once; a first load keeps that out of the figures.
  await load(url);
  const runs = [], slowed = [];
  let visit;
  try {
    visit = await load(url, { sent });
    for (let i = 0; i < loads; i++) runs.push(await load(url));
    for (let i = 0; i < loads; i++) slowed.push(await load(url, { cpuSlowdown: 4 }));
  } finally {
    server.close();
  }
  console.log(`page transfer, gzip-compressed: ${mib(median(runs.map((r) => r.transferred)))} ` +
              `(goal under 3 MiB)`);
  console.log(`a first visit in all, with the worker's copy for offline play: ${mib(visit.kept.bytes)} served, ` +
              `${visit.kept.notModified} files answered "not modified"`);
  for (const [what, set] of [['full speed', runs], ['CPU 4x slower', slowed]]) {
    const frames = set.map((r) => r.firstFrameMs);
    console.log(`first frame after navigation, ${what}: median ${median(frames).toFixed(0)} ms of ${loads} ` +
                `(${frames.map((f) => f.toFixed(0)).join(', ')} ms; goal under 1500 ms)`);
  }
}

main().catch((e) => { console.error(`web-measure: ${e.stack || e}`); process.exit(1); });
