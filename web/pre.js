// Runs in the game's script before main: the save folder kept in the browser's storage
// (IndexedDB), read in before the game opens its save, written back when the page asks.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The save, its log and the settings live under /save, as under the desktop's XDG folders.
  ENV.XDG_DATA_HOME = '/save';
  ENV.XDG_CONFIG_HOME = '/save';
  ENV.HOME = '/save';
  ENV.VILAREJO_DATA = '/data';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    if (err) {
      Module.storageProblem = String(err && err.message || err);
      if (Module.storageFailed) Module.storageFailed(Module.storageProblem);
    } else if (Module.phoneSized) {
      // A phone's first run draws at the lowest quality; the player's own choice, once made in
      // the settings, holds from then on.
      var settings = '/save/vilarejo/settings.json';
      if (!FS.analyzePath(settings).exists) {
        FS.mkdirTree('/save/vilarejo');
        FS.writeFile(settings, '{"qualityPreset": "0"}\n');
      }
    }
    removeRunDependency('saves');
  });
});

// Writes the save folder back to IndexedDB; one write at a time, the next one asked for
// while one runs is made when it ends.
(function () {
  var busy = false, again = false;
  Module.savesWritten = 0;
  Module.syncSaves = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        Module.storageProblem = String(err && err.message || err);
        if (Module.storageFailed) Module.storageFailed(Module.storageProblem);
      } else {
        Module.savesWritten++;
      }
      if (again) { again = false; Module.syncSaves(); }
    });
  };
})();
