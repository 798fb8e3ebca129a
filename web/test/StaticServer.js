// A static file server for the browser build on loopback only: serves one
// folder with the types a browser needs for wasm, and optional extra routes
// (the tests' feed). Used by `make web-serve` and the browser tests.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Resolves with the listening server; `routes` maps a path to (req, res) => void.
// With `gzip`, files go out gzip-compressed (level 9, kept per file version)
// to a browser that accepts it, as a web server with precompressed files would.
// With `sent`, its `bytes` and `notModified` count the bodies and 304s served.
function serve(root, { port = 0, routes = {}, log = null, gzip = false, sent = null } = {}) {
  root = path.resolve(root);
  const compressed = new Map();  // file -> { mtimeMs, body }
  const gzipped = (file, body) => {
    const mtimeMs = fs.statSync(file).mtimeMs;
    const kept = compressed.get(file);
    if (kept && kept.mtimeMs === mtimeMs) return kept.body;
    const out = zlib.gzipSync(body, { level: 9 });
    compressed.set(file, { mtimeMs, body: out });
    return out;
  };
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://loopback').pathname);
    if (log) log(req.method, rel);
    if (routes[rel]) { routes[rel](req, res); return; }
    const file = path.join(root, rel === '/' ? 'index.html' : rel);
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      // Every use asks again; an unchanged file is answered with a 304, as a
      // web server does with validators (the service worker's install relies on it).
      const stat = fs.statSync(file);
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', ETag: etag };
      if (req.headers['if-none-match'] === etag) {
        if (sent) sent.notModified++;
        res.writeHead(304, headers);
        res.end();
        return;
      }
      if (gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = gzipped(file, body);
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      }
      if (sent) sent.bytes += body.length;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

// node StaticServer.js DIR [PORT]: serve DIR until interrupted.
if (require.main === module) {
  const dir = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`web-serve: ${dir}/index.html is missing; run make web first`);
    process.exit(1);
  }
  serve(dir, { port, gzip: true }).then((server) => {
    console.log(`Quandel is served on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, (e) => { console.error(`web-serve: ${e.message}`); process.exit(1); });
}
