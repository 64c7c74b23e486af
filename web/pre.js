// Runs inside the game's module, before the game starts (emscripten's --pre-js).
//
// Saves. The game keeps its store in the data folder /saves, a folder in memory. Its files are
// copied from the browser's IndexedDB before the game starts, and back after every write the
// game asks to keep (Module.orrowenKeepStore): the game tells the player "saved" only when the
// browser has committed that copy. A browser that refuses storage (IndexedDB missing or blocked)
// gets no data folder at all, and the game keeps the run's saves in memory and says so on the
// title, as it does on the desktop for a folder it cannot write.

var orrowenSaves = {
  folder: '/saves',
  dbName: 'orrowen-saves',
  store: 'files',
  db: null,
  queue: Promise.resolve(),

  open: function () {
    return new Promise(function (resolve, reject) {
      var req;
      try {
        req = indexedDB.open(orrowenSaves.dbName, 1);
      } catch (e) {
        return reject(e);
      }
      req.onupgradeneeded = function () { req.result.createObjectStore(orrowenSaves.store); };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
      req.onblocked = function () { reject(new Error('blocked')); };
    });
  },

  // Files of the data folder from IndexedDB into memory.
  load: function (db) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction(orrowenSaves.store, 'readonly');
      var req = tx.objectStore(orrowenSaves.store).openCursor();
      req.onsuccess = function () {
        var c = req.result;
        if (!c) return;
        FS.writeFile(orrowenSaves.folder + '/' + c.key, c.value);
        c.continue();
      };
      tx.oncomplete = function () { resolve(); };
      tx.onerror = tx.onabort = function () { reject(tx.error); };
    });
  },

  // Every file of the data folder into IndexedDB, and the ones gone out of it, in one transaction.
  keep: function () {
    var db = orrowenSaves.db;
    return new Promise(function (resolve, reject) {
      if (!db) return reject(new Error('no storage'));
      var names = FS.readdir(orrowenSaves.folder).filter(function (n) {
        return n !== '.' && n !== '..' && FS.isFile(FS.stat(orrowenSaves.folder + '/' + n).mode);
      });
      var tx;
      try {
        tx = db.transaction(orrowenSaves.store, 'readwrite');
      } catch (e) {
        return reject(e);
      }
      var files = tx.objectStore(orrowenSaves.store);
      var keys = files.getAllKeys();
      var refused = null;
      keys.onsuccess = function () {
        try {
          keys.result.forEach(function (k) { if (names.indexOf(k) < 0) files.delete(k); });
          names.forEach(function (n) {
            files.put(FS.readFile(orrowenSaves.folder + '/' + n), n);
          });
        } catch (e) {
          refused = e;  // a quota the browser enforces at once
          tx.abort();
        }
      };
      tx.oncomplete = function () { resolve(); };
      tx.onerror = function (e) { e.preventDefault(); };
      tx.onabort = function () { reject(refused || tx.error || new Error('aborted')); };
    });
  },
};

Module.orrowenKeepStore = function (id) {
  orrowenSaves.queue = orrowenSaves.queue.then(function () {
    return orrowenSaves.keep().then(function () {
      Module._orrowen_persisted(id, 1, 0);
    }, function (err) {
      var full = !!err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err && err.message)));
      console.warn('orrowen: the saves could not be kept in the browser: ' + err);
      Module._orrowen_persisted(id, 0, full ? 1 : 0);
    });
  });
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.ORROWEN_DATA_DIR = orrowenSaves.folder;
  // The browser's WebGL, whatever draws it (the desktop's test for a real GPU does not apply).
  ENV.SDL_RENDER_DRIVER = 'opengles2';
  // The game's trace, one JSON object a line, to the console (the page's tests read it).
  if (Module.orrowenTrace) ENV.ORROWEN_TRACE = '/dev/stdout';
  var refuse = function (why) {
    console.warn('orrowen: the browser keeps no saves (' + why + '); this run keeps them in memory only');
    try { FS.rmdir(orrowenSaves.folder); } catch (e) {}
    FS.writeFile(orrowenSaves.folder, '');  // a data folder that cannot be made
    orrowenSaves.db = null;
  };
  FS.mkdir(orrowenSaves.folder);
  addRunDependency('orrowen-saves');
  var opened;
  try {
    opened = (typeof indexedDB === 'undefined' || !indexedDB) ? Promise.reject(new Error('no IndexedDB'))
                                                              : orrowenSaves.open();
  } catch (e) {
    opened = Promise.reject(e);  // the browser forbids the page its storage
  }
  opened.then(function (db) {
    orrowenSaves.db = db;
    return orrowenSaves.load(db);
  }).catch(function (err) {
    refuse(String(err && (err.name || err.message) || err));
  }).then(function () {
    removeRunDependency('orrowen-saves');
  });
});

