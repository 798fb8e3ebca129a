// The frame of a browser test: headless Chromium on a profile of its own,
// the game's pages opened in it with their console kept, a tally of checks,
// and one closing line. Everything it made (the browser, the profile, what
// the test hands it) is gone at the end; the process exits 1 when a check
// failed, the test threw, or the console shows an error.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { GamePage, launch } = require('./GamePage');

class PageTest {
  // `shots`: the folder screenshots go to; `chromiumArgs`: Chromium's extra flags.
  constructor(name, { shots = null, chromiumArgs = [] } = {}) {
    this.name = name;
    this.shots = shots;
    this.chromiumArgs = chromiumArgs;
    this.log = [];
    this.failures = [];
    this.browser = null;
    this.endings = [];
    this.profile = this.folder('profile');
    if (shots) fs.mkdirSync(shots, { recursive: true });
  }

  check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) this.failures.push(what);
    return ok;
  };

  // Starts Chromium on the test's profile; one already running is closed
  // first, so that the new one opens what the last one left.
  async launch() {
    await this.closeBrowser();
    this.browser = await launch(this.profile, this.chromiumArgs);
    return this.browser;
  }

  async closeBrowser() {
    const browser = this.browser;
    this.browser = null;
    if (browser) await browser.close();
  }

  // The game at `url` in a new page of the running browser (GamePage.open's options).
  open(url, options = {}) {
    return GamePage.open(this.browser, url, { log: this.log, ...options });
  }

  async shot(game, file) {
    const where = path.join(this.shots, file);
    await game.screenshot(where);
    console.log(`     screenshot ${path.relative(process.cwd(), where)}`);
  }

  // `end()` runs once the browser is closed, the latest first.
  atEnd(end) {
    this.endings.push(end);
  }

  // A temporary folder of the test's own.
  folder(what) {
    const made = fs.mkdtempSync(path.join(os.tmpdir(), `quandel-${this.name.replace(/\W+/g, '-')}-${what}-`));
    this.atEnd(() => fs.rmSync(made, { recursive: true, force: true }));
    return made;
  }

  async finish() {
    await this.closeBrowser().catch((e) => this.failures.push(`closing the browser: ${e.message}`));
    for (const end of this.endings.reverse()) await end();
  }
}

// Runs `body(test)` and exits with its verdict. The page's console lines for
// which `consoleError(line)` holds fail the test.
async function runPageTest(name, body, { consoleError = (line) => line.startsWith('pageerror'), ...options } = {}) {
  const test = new PageTest(name, options);
  try {
    await body(test);
  } catch (e) {
    test.failures.push(String(e.stack || e));
    console.log(`FAIL ${e.stack || e}`);
  } finally {
    await test.finish();
  }
  const errors = test.log.filter(consoleError);
  test.check(errors.length === 0, `no errors on the console (${errors.join(' | ')})`);
  if (test.failures.length) console.log(`page log (last 40 lines):\n  ${test.log.slice(-40).join('\n  ')}`);
  const where = test.shots ? `; screenshots in ${test.shots}` : '';
  console.log(`${name}: ${test.failures.length ? `${test.failures.length} failed` : 'all passed'}${where}`);
  process.exit(test.failures.length ? 1 : 0);
}

module.exports = { runPageTest, PageTest };
