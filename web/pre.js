// Runs inside the game's module before it starts (emcc --pre-js).
//
// The saved games, statistics and settings are an SQLite file in /data, an
// in-memory folder that IndexedDB keeps across visits: its copy is loaded
// before main() runs, and written back after each frame in which the store
// wrote something (the game calls Module.persistData) and whenever the page
// is hidden or left.
(function () {
  var dataDir = '/data';
  var loaded = false;             // copying back before the load would erase the saved copy
  var copying = false, again = false;

  // The command line. A test page may add options (a seed, a language,
  // --offline) through window.quandelArguments before the script loads.
  var extra = typeof window !== 'undefined' && Array.isArray(window.quandelArguments) ? window.quandelArguments : [];
  Module['arguments'] = ['--data-dir', dataDir].concat(extra);

  Module['preRun'] = [].concat(Module['preRun'] || [], function loadDataFolder() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    // Where a desktop keeps its pictures: a shared screenshot stays in
    // memory and goes on to the share sheet or the downloads.
    FS.mkdirTree('/home/web_user/Pictures');
    addRunDependency('quandel-data');
    FS.syncfs(true, function (err) {
      // Without IndexedDB (some private modes) the game still runs, unsaved.
      if (err) console.error('saved data could not be loaded, playing without saving: ' + err);
      loaded = !err;
      removeRunDependency('quandel-data');
    });
  });

  // One copy at a time; a request during a copy runs once it is done.
  var requested = 0, copyStarted = 0, copied = 0;  // performance.now() of each
  function persist() {
    if (!loaded) return;
    requested = performance.now();
    if (copying) { again = true; return; }
    copying = true;
    copyStarted = performance.now();
    FS.syncfs(false, function (err) {
      if (err) console.error('saved data could not be written: ' + err);
      copying = false;
      copied = copyStarted;
      if (again) { again = false; persist(); }
    });
  }
  Module['persistData'] = persist;
  // Whether IndexedDB holds everything written so far (for tests).
  Module['dataSaved'] = function () { return !copying && copied >= requested; };

  if (typeof document === 'undefined') return;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
})();
