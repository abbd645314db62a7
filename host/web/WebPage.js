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

  reversi_download__deps: ['$FS'],
  // The browser has fetched a download long before this.
  reversi_download__postset: 'var DOWNLOAD_KEPT_MS = 60000;',
  reversi_download: function(path, name) {
    try {
      var data = FS.readFile(UTF8ToString(path));
      var file = UTF8ToString(name);
      var url = URL.createObjectURL(new Blob([data], {type: 'image/jpeg'}));
      var link = document.createElement('a');
      link.href = url;
      link.download = file;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, DOWNLOAD_KEPT_MS);
      (Module['reversiDownloads'] = Module['reversiDownloads'] || []).push(file);
      return 1;
    } catch (e) {
      console.log('download: ' + e);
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
  // How long IndexedDB may take to answer.
  reversi_storage_mount__postset: 'var STORAGE_ANSWER_MS = 15000;',
  reversi_storage_mount: function(dir, title, text) {
    var path = UTF8ToString(dir);
    var refusedTitle = UTF8ToString(title), refusedText = UTF8ToString(text);
    var storage = Module['reversiStorage'] = {state: 0, writing: false, writes: 0, failures: 0};
    // The page's tests read the kept files back through it.
    Module['reversiFS'] = FS;
    var refused = function(e) {
      storage.state = 2;
      console.log('storage: ' + e);
      Module['reversiNotice']('warning', refusedTitle, refusedText);
    };
    try { FS.mkdir(path); } catch (e) { /* there already */ }
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      refused(e);
      return;
    }
    // Some browsers never answer in private mode: after a while the game starts without the
    // storage, and a late answer is ignored, so nothing fresh is written over kept progress.
    var timer = setTimeout(function() {
      if (storage.state === 0) refused(new Error('no answer from IndexedDB'));
    }, STORAGE_ANSWER_MS);
    FS.syncfs(true, function(error) {
      clearTimeout(timer);
      if (storage.state !== 0) return;
      if (error) refused(error);
      else storage.state = 1;
    });
  },
  reversi_storage_state: function() {
    return Module['reversiStorage'] ? Module['reversiStorage'].state : 0;
  },
  reversi_storage_writing: function() {
    return Module['reversiStorage'] && Module['reversiStorage'].writing ? 1 : 0;
  },
  reversi_storage_write__deps: ['$FS'],
  reversi_storage_write: function(title, text) {
    var storage = Module['reversiStorage'];
    var failedTitle = UTF8ToString(title), failedText = UTF8ToString(text);
    storage.writing = true;
    FS.syncfs(false, function(error) {
      storage.writing = false;
      if (!error) {
        storage.writes++;
        return;
      }
      storage.failures++;
      console.log('storage: ' + error);
      // Told once a run: the game goes on, and each later change tries again.
      if (storage.failures == 1) Module['reversiNotice']('warning', failedTitle, failedText);
    });
  },
});
