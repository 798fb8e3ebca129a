// Runs the FetchHttpClient checks (web/test/fetch/FetchClientChecks.cpp) in
// headless Chromium against two loopback origins and compares each outcome
// with what it must be. Usage: node fetch.js DIR   (DIR holds their index.html)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./GamePage');
const { serve } = require('./StaticServer');

const dir = path.resolve(process.argv[2]);
const bytes = Buffer.from(Array.from({ length: 256 }, (_, i) => i));

function routes(cors) {
  const send = (status, body, headers = {}) => (req, res) => {
    res.writeHead(status, Object.assign({ 'Content-Type': 'application/octet-stream' },
                                        cors ? { 'Access-Control-Allow-Origin': '*' } : {}, headers));
    res.end(body);
  };
  return {
    '/text': send(200, 'hello'),
    '/cors-text': send(200, 'hello', { 'Access-Control-Allow-Origin': '*' }),
    '/bytes': send(200, bytes),
    '/missing': send(404, 'not here'),
    '/stall': () => {},  // never answers
    '/drip': (req, res) => {  // headers at once, then a byte every 200 ms
      res.writeHead(200, cors ? { 'Access-Control-Allow-Origin': '*' } : {});
      const timer = setInterval(() => res.write('x'), 200);
      res.on('close', () => clearInterval(timer));
    },
    '/big': send(200, Buffer.alloc(2000, 1), { 'Content-Length': '2000' }),
    '/big-chunked': (req, res) => {
      res.writeHead(200, cors ? { 'Access-Control-Allow-Origin': '*' } : {});
      res.write(Buffer.alloc(600, 2));
      setTimeout(() => res.end(Buffer.alloc(1400, 3)), 50);
    },
    '/slow': (req, res) => setTimeout(() => send(200, 'late')(req, res), 300),
  };
}

// name -> what the outcome must show
const expected = {
  text: (r) => r.ok && r.status === 200 && r.text === 'hello',
  notFound: (r) => r.ok && r.status === 404 && r.text === 'not here',
  bytes: (r) => r.ok && r.size === 256 && r.head.join() === '0,1,2,3,4,5,6,7',
  noAnswer: (r) => !r.ok && r.status === 0 && /no response within 300 ms/.test(r.error),
  slowBody: (r) => !r.ok && /not complete within 600 ms/.test(r.error) && r.size === 0,
  declaredTooLarge: (r) => !r.ok && /body larger than 1000 bytes/.test(r.error),
  streamedTooLarge: (r) => !r.ok && /body larger than 1000 bytes/.test(r.error),
  otherOriginRefused: (r) => !r.ok && /CORS/.test(r.error),
  otherOriginAllowed: (r) => r.ok && r.text === 'hello',
  cancelled: (r) => !r.called,
  chained: (r) => r.ok && r.size === 256,
};

async function main() {
  const site = await serve(dir, { routes: routes(true) });
  const other = await serve(dir, { routes: routes(false) });
  const base = `http://127.0.0.1:${site.address().port}/`;
  const otherBase = `http://127.0.0.1:${other.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quandel-fetch-checks-'));
  const browser = await launch(profile);
  let failed = 0;
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((a) => { window.fetchArguments = a; }, [base, otherBase]);
    await page.goto(base, { waitUntil: 'load' });
    await page.waitForFunction(() => window.fetchResults, { timeout: 30000 });
    const all = await page.evaluate(() => window.fetchResults);
    for (const [name, ok] of Object.entries(expected)) {
      const r = all.results.find((x) => x.name === name);
      const pass = !!r && ok(r);
      if (!pass) failed++;
      console.log(`${pass ? 'ok  ' : 'FAIL'} fetch ${name}: ${r ? JSON.stringify({ ok: r.ok, status: r.status, size: r.size, error: r.error }) : 'missing'}`);
    }
    const pendingOk = all.pending === 0;
    if (!pendingOk) failed++;
    console.log(`${pendingOk ? 'ok  ' : 'FAIL'} fetch: nothing left pending (${all.pending})`);
    const logged = all.log.filter((l) => /^HTTP GET .* failed: /.test(l)).length;
    const logOk = logged === 5;  // the five failed transfers, one line each
    if (!logOk) failed++;
    console.log(`${logOk ? 'ok  ' : 'FAIL'} fetch: one log line per failed transfer (${logged})`);
  } finally {
    await browser.close();
    site.close();
    other.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`fetch checks: ${failed ? `${failed} failed` : 'all passed'}`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(`fetch checks: ${e.stack || e}`); process.exit(1); });
