// The page's demos. A demo file opened (the button, or dropped on the
// picture) is replayed with the viewer's keys, and --verify checks it in a
// hidden frame whose report is shown beside the picture. The games the page
// plays are kept in demos/ as the program keeps them, in the browser's
// storage, listed to watch or download. Loaded after game.js, so that
// its start-up step follows the host's.
(function () {
  var Opened = '/opened.dem';       // a file opened on the page, for this tab
  var Kept = '/saved/demos';        // the kept games, in the browser's storage
  var Stored = 'bramboberry-demo';  // the opened file, in sessionStorage
  var args = location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent);
  var verifying = args[0] === '--verify';

  function replay(path) {
    location.search = '?--playdemo&' + encodeURIComponent(path);
  }

  function openFile(file) {
    OpenedFiles.read(file, function (text) {
      try {
        sessionStorage.setItem(Stored, text);
      } catch (e) {
        alert(file.name + ' is too large to open here.');
        return;
      }
      replay(Opened);
    });
  }

  function download(name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(Kept + '/' + name)]));
    link.download = name;
    link.click();
    URL.revokeObjectURL(link.href);
  }

  function button(text, action) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.onclick = action;
    return b;
  }

  function listKept() {
    var list = document.getElementById('kept');
    if (!list) return;
    list.textContent = '';
    var names = [];
    try {
      names = FS.readdir(Kept).filter(function (n) { return /\.dem$/.test(n); }).sort().reverse();
    } catch (e) {}  // no storage
    names.forEach(function (name) {
      var item = document.createElement('li');
      item.append(name + ' ', button('Watch', function () { replay(Kept + '/' + name); }),
                  ' ', button('Download', function () { download(name); }));
      list.appendChild(item);
    });
    document.getElementById('kept-none').hidden = names.length > 0;
  }

  // A game written or removed in demos/ goes into the browser's storage.
  var waiting = false;
  function storeKept() {
    if (waiting) return;
    waiting = true;
    (function tryNow() {
      if (FS.syncFSRequests > 0) return setTimeout(tryNow, 200);  // the page's own files first
      FS.syncfs(false, function () {
        waiting = false;
        listKept();
      });
    })();
  }

  function watchKept() {
    ['rename', 'unlink'].forEach(function (call) {
      var original = FS[call];
      FS[call] = function (path, to) {
        var result = original.apply(FS, arguments);
        if (PATH_FS.resolve(to || path).indexOf('/demos/') >= 0) storeKept();
        return result;
      };
    });
  }

  function showReport(text) {
    var verdict = document.getElementById('verdict');
    var line = text.split('\n').filter(function (l) { return l.charAt(0) === '{'; })[0];
    if (!line) {
      verdict.textContent = 'The demo could not be checked.';
      return;
    }
    var report = JSON.parse(line);
    var lines = [report.verified ? 'Verified: these inputs give this result.' : 'Not verified: ' + report.reason];
    report.players.forEach(function (p) {
      lines.push(p.name + ': ' + p.score + ' (level ' + p.level + ', lives ' + p.lives + ')');
    });
    report.halloffame.forEach(function (h) { lines.push('Hall of fame place ' + h.place + ': ' + h.name); });
    lines.push('Level set ' + report.set + ', rules ' + report.rules + ', ' + report.seconds + ' s of play.');
    verdict.textContent = lines.join('\n');
    verdict.dataset.verified = report.verified;
  }

  // --verify in a frame of its own: the program runs once a page.
  function verify(path) {
    var frame = document.createElement('iframe');
    frame.hidden = true;
    frame.src = 'index.html?--verify&--json&' + encodeURIComponent(path);
    document.body.appendChild(frame);
    var timer = setInterval(function () {
      var host = frame.contentWindow && frame.contentWindow.WebHost;
      if (!host || host.exitCode === null) return;
      clearInterval(timer);
      showReport(frame.contentDocument.getElementById('console').textContent);
    }, 200);
  }

  // First in the list: the start-up steps run in the reverse order, so this
  // one follows the host's, which brings back the stored files.
  (Module.preRun = Module.preRun || []).unshift(function () {
    var stored = sessionStorage.getItem(Stored);
    if (stored !== null) FS.writeFile(Opened, OpenedFiles.bytes(stored));
    // Once the host has the stored files back: demos/ in the play
    // directory is the stored folder.
    addRunDependency('kept games');
    (function whenStored() {
      if (FS.syncFSRequests > 0) return setTimeout(whenStored, 20);
      try { FS.mkdir(Kept); } catch (e) {}
      try { FS.mkdir('/brambo'); } catch (e) {}
      try { FS.symlink(Kept, '/brambo/demos'); } catch (e) {}
      watchKept();
      if (!verifying) listKept();
      removeRunDependency('kept games');
    })();
  });

  window.addEventListener('DOMContentLoaded', function () {
    if (verifying) return;
    var chooser = document.getElementById('demo-file');
    chooser.onchange = function () { if (chooser.files.length) openFile(chooser.files[0]); };
    var stage = document.getElementById('stage');
    stage.addEventListener('dragover', function (event) { event.preventDefault(); });
    stage.addEventListener('drop', function (event) {
      event.preventDefault();
      if (event.dataTransfer.files.length) openFile(event.dataTransfer.files[0]);
    });
    if (args[0] === '--playdemo' && args[1]) {
      document.getElementById('viewer').hidden = false;
      verify(args[1]);
    }
  });
})();
