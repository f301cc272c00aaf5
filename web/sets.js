// The page's level sets. A set file opened with the page's button is
// handed to the program as --levels FILE, so the program checks and
// installs it in levels/ as it does natively (a file it refuses is refused
// here with its one line, and nothing is stored). Once the set plays, the
// page's address names it (?--levels&NAME): a reload plays it again from
// the browser's storage, where the set and its hall of fame are kept. The
// page lists the shipped sets and those kept in this browser, to play.
// Loaded after game.js and opened.js.
(function () {
  var Stored = 'bramboberry-set';           // the opened file and the address before it, in sessionStorage
  var Refused = 'bramboberry-set-refused';  // the program's line on a refused file, for the page loaded next
  var Opened = '/opened';                   // where the opened file waits for the program
  var Sets = '/brambo/levels';              // the sets the program finds
  var Largest = 1 << 20;                    // far beyond any set: such a file is not even read
  var args = location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent);
  if (args[0] === '--verify') return;
  var at = args.indexOf('--levels');
  var requested = at >= 0 && at + 1 < args.length ? args[at + 1] : 'BRAMBO';
  // The file this page load hands to the program, if it was opened for it.
  var opening = null;
  try {
    opening = JSON.parse(sessionStorage.getItem(Stored));
  } catch (e) {}
  if (opening !== null && requested !== Opened + '/' + opening.name + '.DAT') opening = null;

  // The file's name made a set's name: letters, digits, - and _ (any
  // other run of characters becomes one _), at most 32 of them, so that
  // it is a file name inside levels/ and never a path.
  function setName(fileName) {
    return fileName.replace(/\.dat$/i, '').replace(/[^A-Za-z0-9_-]+/g, '_').slice(0, 32) || 'OPENED';
  }

  function showRefusal(line) {
    var notice = document.getElementById('set-refused');
    notice.textContent = line;
    notice.hidden = false;
  }

  function openFile(file) {
    if (file.size > Largest) return showRefusal(file.name + ' is too large to be a level set.');
    OpenedFiles.read(file, function (text) {
      var name = setName(file.name);
      try {
        sessionStorage.setItem(Stored, JSON.stringify({ name: name, back: location.search, text: text }));
      } catch (e) {
        showRefusal(file.name + ' is too large to open here.');
        return;
      }
      location.search = '?--levels&' + encodeURIComponent(Opened + '/' + name + '.DAT');
    });
  }

  // The shipped set first, then the others of levels/ by name, each a link
  // that plays it; the set in play is named without one.
  function listSets() {
    var list = document.getElementById('sets');
    var names = [];
    try {
      names = FS.readdir(Sets).filter(function (file) { return /^[A-Za-z0-9_-]{1,32}\.DAT$/i.test(file); })
                .map(function (file) { return file.slice(0, -4); })
                .filter(function (name) { return name.toUpperCase() !== 'BRAMBO'; }).sort();
    } catch (e) {}  // no sets but the shipped one
    ['BRAMBO'].concat(names).forEach(function (name) {
      var playing = name.toUpperCase() === requested.toUpperCase();
      var item = document.createElement(playing ? 'strong' : 'a');
      item.textContent = name;
      if (!playing) item.href = name === 'BRAMBO' ? 'index.html' : '?--levels&' + encodeURIComponent(name);
      list.append(item);
    });
  }

  // The program's last line before it ended, the reason for a refusal.
  function lastLine() {
    var lines = document.getElementById('console').textContent.split('\n').filter(function (line) {
      return line !== '' && line.charAt(0) !== '[';
    });
    return lines.length > 0 ? lines[lines.length - 1] : 'The level set could not be opened.';
  }

  // The program shows its first picture once it plays the set, and ends
  // without one when it refuses the file: then the page goes back to the
  // address it had before, and says why there.
  function whenStarted() {
    if (WebHost.frames === 0 && WebHost.exitCode === null) return setTimeout(whenStarted, 100);
    if (opening !== null) {
      sessionStorage.removeItem(Stored);
      if (WebHost.frames === 0) {
        sessionStorage.setItem(Refused, lastLine());
        location.replace(location.pathname + opening.back);
        return;
      }
      requested = opening.name;
      history.replaceState(null, '', '?--levels&' + encodeURIComponent(requested));
    }
    listSets();
  }

  if (opening !== null) {
    Module.preRun.push(function () {
      FS.mkdir(Opened);
      FS.writeFile(Opened + '/' + opening.name + '.DAT', OpenedFiles.bytes(opening.text));
    });
  }

  window.addEventListener('DOMContentLoaded', function () {
    var refusal = sessionStorage.getItem(Refused);
    if (refusal !== null) {
      sessionStorage.removeItem(Refused);
      showRefusal(refusal);
    }
    var chooser = document.getElementById('set-file');
    chooser.onchange = function () { if (chooser.files.length) openFile(chooser.files[0]); };
    whenStarted();
  });
})();
