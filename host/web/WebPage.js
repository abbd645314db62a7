// The page's side of the web host (linked with --js-library): notices, clipboard, downloads,
// published figures, the page's size and language, and the writable directory's storage.
mergeInto(LibraryManager.library, {
  reversi_notice: function(kind, title, text) {
    var k = UTF8ToString(kind), t = UTF8ToString(title), m = UTF8ToString(text);
    if (Module['reversiNotice']) Module['reversiNotice'](k, t, m);
    else console.log(k + ': ' + t + ': ' + m);
  },

  reversi_copy_text: function(text) {
    var value = UTF8ToString(text);
    try {
      // The asynchronous clipboard needs a secure page (localhost is one); the old command
      // answers at once where that is missing.
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(value).catch(function(e) { console.log('clipboard: ' + e); });
        Module['reversiClipboard'] = value;
        return 1;
      }
      var area = document.createElement('textarea');
      area.value = value;
      document.body.appendChild(area);
      area.select();
      var done = document.execCommand('copy');
      area.remove();
      if (done) Module['reversiClipboard'] = value;
      return done ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  // Hands a picture's bytes to the browser as a download named `file`.
  $reversiDownloadBytes__postset: 'var DOWNLOAD_KEPT_MS = 60000;',
  $reversiDownloadBytes: function(data, file) {
    var url = URL.createObjectURL(new Blob([data], {type: 'image/jpeg'}));
    var link = document.createElement('a');
    link.href = url;
    link.download = file;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has fetched a download long before this.
    setTimeout(function() { URL.revokeObjectURL(url); }, DOWNLOAD_KEPT_MS);
    (Module['reversiDownloads'] = Module['reversiDownloads'] || []).push(file);
  },

  reversi_download__deps: ['$FS', '$reversiDownloadBytes'],
  reversi_download: function(path, name) {
    try {
      reversiDownloadBytes(FS.readFile(UTF8ToString(path)), UTF8ToString(name));
      return 1;
    } catch (e) {
      console.log('download: ' + e);
      return 0;
    }
  },

  // The system's share sheet (Web Share with files), where the browser has one. A sheet the
  // player closes shares nothing; one the browser refuses leaves the picture as a download.
  reversi_share__deps: ['$FS', '$reversiDownloadBytes'],
  reversi_share: function(text, path, name) {
    if (!navigator.share || !navigator.canShare || typeof File === 'undefined') return 0;
    try {
      var value = UTF8ToString(text), file = UTF8ToString(name);
      var data = FS.readFile(UTF8ToString(path));
      var shared = {files: [new File([data], file, {type: 'image/jpeg'})], text: value};
      if (!navigator.canShare(shared)) return 0;
      Module['reversiShared'] = {text: value, file: file};
      navigator.share(shared).catch(function(e) {
        console.log('share: ' + e);
        if (e && e.name !== 'AbortError') reversiDownloadBytes(data, file);
      });
      return 1;
    } catch (e) {
      console.log('share: ' + e);
      return 0;
    }
  },

  reversi_publish: function(key, value) {
    (Module['reversiState'] = Module['reversiState'] || {})[UTF8ToString(key)] = value;
  },

  reversi_language: function(buffer, capacity) {
    var lang = new URLSearchParams(location.search).get('lang') || navigator.language || 'en';
    stringToUTF8(lang, buffer, capacity);
  },

  // SDL2's JavaScript calls these runtime functions, which emcc adds by itself only for the
  // SDL2 it downloads; the host asks for the page's size first thing, so they come with it.
  reversi_page_width__deps: ['$autoResumeAudioContext', '$dynCall'],
  reversi_page_width: function() {
    return document.documentElement.clientWidth || window.innerWidth;
  },
  reversi_page_height: function() {
    return document.documentElement.clientHeight || window.innerHeight;
  },

  // 0 loading, 1 ready, 2 refused by the browser.
  reversi_storage_mount__deps: ['$FS', '$IDBFS'],
  // How long IndexedDB may take to answer before the player is told; the lock and the
  // generation that tabs of the page share; what other tabs are told by.
  reversi_storage_mount__postset:
      'var STORAGE_ANSWER_MS = 2000; var STORAGE_LOCK = "reversi-storage";' +
      'var STORAGE_GENERATION = "reversi-storage-generation";',
  reversi_storage_mount: function(dir, texts) {
    var path = UTF8ToString(dir);
    var said = JSON.parse(UTF8ToString(texts));
    var storage = Module['reversiStorage'] = {state: 0, writing: false, writes: 0, failures: 0,
                                              replaced: 0, lasted: 0, generation: null};
    // The page's tests read the kept files back through it.
    Module['reversiFS'] = FS;
    var refused = function(why, e) {
      storage.state = 2;
      console.log('storage: ' + why + ': ' + e);
      var text = said[why] + (why === 'refused' && e ? '\n(' + e + ')' : '');
      Module['reversiNotice']('warning', said.refusedTitle, text);
    };
    try { FS.mkdir(path); } catch (e) { /* there already */ }
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      refused('refused', e);
      return;
    }
    // Another tab of the page writes the same storage: the generation in localStorage tells
    // whether it did since this tab last read or wrote, and its change is the signal.
    var generation = storage.readGeneration = function() {
      try { return localStorage.getItem(STORAGE_GENERATION) || '0'; } catch (e) { return null; }
    };
    // One tab at a time reads or writes the storage, where the browser can say so.
    storage.exclusive = function(task) {
      if (navigator.locks && navigator.locks.request) {
        navigator.locks.request(STORAGE_LOCK, function() {
          return new Promise(function(resolve) { task(resolve); });
        }).catch(function(e) { console.log('storage lock: ' + e); });
      } else {
        task(function() {});
      }
    };
    // Reads in what another tab wrote; the game then merges it with its own progress.
    storage.pull = function(done) {
      var now = generation();
      FS.syncfs(true, function(error) {
        if (error) console.log('storage: ' + error);
        else { storage.generation = now; storage.replaced++; }
        done(error);
      });
    };
    window.addEventListener('storage', function(event) {
      if (event.key !== STORAGE_GENERATION || storage.state !== 1 ||
          Module['reversiStorageDeaf']) return;
      storage.exclusive(function(done) {
        if (generation() === storage.generation || storage.writing) { done(); return; }
        storage.pull(done);
      });
    });
    // IndexedDB waits without a word while another tab holds the database open at an older
    // version; say so, as it happens, rather than blame private mode later.
    var open = indexedDB.open;
    var openWatched = function() {
      var request = open.apply(indexedDB, arguments);
      try {
        request.addEventListener('blocked', function() {
          if (storage.state === 0) refused('blocked', 'blocked by another tab');
        });
        // And this tab does not block a newer page in another tab.
        request.addEventListener('success', function() {
          request.result.onversionchange = function() {
            request.result.close();
            IDBFS.dbs = {};
          };
        });
      } catch (e) { /* a stand-in without events */ }
      return request;
    };
    try { indexedDB.open = openWatched; } catch (e) { /* read-only: nothing to watch with */ }
    // Some browsers never answer in private mode: after a while the game starts without the
    // storage, and a late answer is ignored, so nothing fresh is written over kept progress.
    var timer = setTimeout(function() {
      if (storage.state === 0) refused('silent', 'no answer from IndexedDB');
    }, STORAGE_ANSWER_MS);
    storage.exclusive(function(done) {
      storage.generation = generation();
      FS.syncfs(true, function(error) {
        clearTimeout(timer);
        done();
        if (storage.state !== 0) return;
        if (error) refused('refused', error);
        else storage.state = 1;
      });
    });
  },
  reversi_storage_state: function() {
    return Module['reversiStorage'] ? Module['reversiStorage'].state : 0;
  },
  reversi_storage_writing: function() {
    return Module['reversiStorage'] && Module['reversiStorage'].writing ? 1 : 0;
  },
  // Counters the host watches: stores read in from another tab, writes that reached storage.
  reversi_storage_replaced: function() {
    return Module['reversiStorage'] ? Module['reversiStorage'].replaced : 0;
  },
  reversi_storage_lasted: function() {
    return Module['reversiStorage'] ? Module['reversiStorage'].lasted : 0;
  },
  reversi_storage_write__deps: ['$FS'],
  reversi_storage_write: function(title, text) {
    var storage = Module['reversiStorage'];
    var failedTitle = UTF8ToString(title), failedText = UTF8ToString(text);
    storage.writing = true;
    storage.exclusive(function(done) {
      var now = storage.readGeneration();
      // Another tab wrote since this one read: writing now would replace its progress. Read
      // it in instead; the game merges and writes again.
      var failed = function(error) {
        storage.failures++;
        console.log('storage: ' + error);
        // Told once a run: the game goes on, and each later change tries again.
        if (storage.failures == 1) Module['reversiNotice']('warning', failedTitle, failedText);
      };
      if (now !== null && storage.generation !== null && now !== storage.generation) {
        storage.pull(function(error) {
          storage.writing = false;
          done();
          if (error) failed(error);
        });
        return;
      }
      FS.syncfs(false, function(error) {
        storage.writing = false;
        if (!error) {
          storage.writes++;
          storage.lasted++;
          if (now !== null) {
            var next = String(Number(now) + 1);
            try { localStorage.setItem(STORAGE_GENERATION, next); } catch (e) { next = now; }
            storage.generation = next;
          }
          done();
          return;
        }
        done();
        failed(error);
      });
    });
  },
});
