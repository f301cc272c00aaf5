// The page's side of the web host, put in front of the program's script:
// the canvas, the page's keys and mouse, Web Audio, and the files that
// outlive the page. The page has a canvas#screen inside a #stage and a
// pre#console, and may have a #status line and an #ended notice; the rest
// is the page's own business.
var WebHost = (function () {
  var PlayDirectory = '/brambo';   // the shipped files, and the program's working directory
  var SavedDirectory = '/saved';   // the browser's storage: every file the program replaced

  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var consoleArea = document.getElementById('console');
  var picture = canvas.getContext('2d');

  var host = {
    firstFrameAt: null,  // performance.now() of the first frame shown
    frames: 0,           // frames drawn
    exitCode: null,      // set when the program has ended
    audio: null,         // the AudioContext while the program has sound
    audioTap: null,      // an AnalyserNode on the sound the page plays
    audioNode: null,     // the node that pulls the sound from the mixer
    syncs: 0             // completed writes to the browser's storage
  };
  var absoluteMouse = false;
  var screenOpen = false;
  var sleeper = null;
  var gestured = false;
  var pictureNumber = 0;

  function write(line) {
    consoleArea.textContent += line + '\n';
    consoleArea.scrollTop = consoleArea.scrollHeight;
  }

  function warn(line) {
    console.warn(line);
    write(line);
  }

  // The canvas holds the 320 x 200 picture; the page shows it in the
  // largest 4:3 rectangle of the stage, with sharp pixels (page.css).
  // host.pictureRoom may leave room for more in the stage (the touch buttons).
  function layout() {
    var room = host.pictureRoom ? host.pictureRoom() : [stage.clientWidth, stage.clientHeight];
    var width = room[0], height = room[1];
    canvas.style.width = Math.max(1, Math.min(width, Math.floor(height * 4 / 3))) + 'px';
    canvas.style.height = Math.max(1, Math.min(height, Math.floor(width * 3 / 4))) + 'px';
  }

  function wake() {
    var waiting = sleeper;
    if (waiting === null) return;
    sleeper = null;
    clearTimeout(waiting.timer);
    try {
      waiting.wakeUp();
    } catch (e) {
      if (!(e instanceof ExitStatus)) throw e;  // the program ended before its next wait
    }
  }

  // A page event for the program: queued by the call, then a key wait
  // wakes (while paused the events wait for the end of the pause).
  function send(call) {
    if (host.exitCode !== null) return 0;
    var taken = call();
    if (sleeper !== null && sleeper.onEvent && pausedAt === null) wake();
    return taken;
  }

  // A key as KeyboardEvent.code and .key give it; whether the PC has it.
  function sendKey(code, key, ctrl, down) {
    return send(function () {
      var text = Module._WebKeyText();
      stringToUTF8(code, text, 32);
      stringToUTF8(key, text + 32, 32);
      return Module._WebKeyEvent(ctrl ? 1 : 0, down ? 1 : 0);
    });
  }

  // The pause stops the PC's clock (host.clock) and its sound; the program
  // sleeps on until the pause ends. A hidden page is paused too.
  var pausedAt = null, pausedFor = 0, pausedBy = {};
  function setPaused(reason, on) {
    if (on) pausedBy[reason] = true;
    else delete pausedBy[reason];
    var paused = Object.keys(pausedBy).length > 0;
    if (paused === (pausedAt !== null)) return;
    var notice = document.getElementById('paused');
    if (notice) notice.hidden = !paused;
    if (paused) {
      pausedAt = performance.now();
      if (sleeper !== null) clearTimeout(sleeper.timer);
      if (host.audio !== null) host.audio.suspend().catch(function () {});
      return;
    }
    pausedFor += performance.now() - pausedAt;
    pausedAt = null;
    if (host.audio !== null && gestured) host.audio.resume().catch(function () {});
    wake();  // the program looks at the clock again
  }
  host.clock = function () { return (pausedAt !== null ? pausedAt : performance.now()) - pausedFor; };
  host.togglePause = function () { setPaused('player', !pausedBy.player); };
  document.addEventListener('visibilitychange', function () { setPaused('hidden', document.hidden); });

  // Browsers start sound only after a click or a key.
  function gesture() {
    gestured = true;
    if (host.audio !== null && host.audio.state === 'suspended' && pausedAt === null) {
      host.audio.resume().catch(function () {});
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen();
  }

  function savePicture() {
    pictureNumber += 1;
    var name = 'SHOT' + String(pictureNumber).padStart(4, '0') + '.PNG';
    canvas.toBlob(function (blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      URL.revokeObjectURL(link.href);
    }, 'image/png');
  }

  function onKey(event) {
    var down = event.type === 'keydown';
    if (down) gesture();
    if (down && event.code === 'Enter' && event.altKey) {
      if (!event.repeat) toggleFullscreen();
      event.preventDefault();
      return;
    }
    // PrintScreen, or F12 for desktops that keep PrintScreen to themselves
    // (the browser may keep F12 for its own tools).
    if (event.code === 'PrintScreen' || event.code === 'F12') {
      if (down && !event.repeat) savePicture();
      if (event.code === 'PrintScreen') event.preventDefault();
      return;
    }
    var taken = sendKey(event.code, event.key, event.ctrlKey, down);
    // The browser keeps its own shortcuts: F keys, and Ctrl, Alt or Meta with a key.
    var browsers = /^F\d+$/.test(event.code) || event.ctrlKey || event.altKey || event.metaKey;
    if (taken && !browsers) event.preventDefault();
  }

  function onMouseButton(event) {
    if (event.button !== 0 && event.button !== 2) return;
    var down = event.type === 'mousedown';
    if (down && event.target !== canvas) return;
    if (down) {
      event.preventDefault();
      // The click that starts a game also takes the pointer.
      if (!absoluteMouse && document.pointerLockElement !== canvas && canvas.requestPointerLock) {
        var asked = canvas.requestPointerLock();
        if (asked && asked.catch) asked.catch(function () {});
      }
    }
    send(function () { Module._WebMouseButton(event.button === 0 ? 0 : 1, down ? 1 : 0); });
  }

  // With the pointer taken the game moves by relative motion, anywhere;
  // without, the mouse driver follows the pointer over the picture, as the
  // editor's always does.
  function onMouseMove(event) {
    var locked = document.pointerLockElement === canvas;
    if (!locked && event.target !== canvas) return;
    var area = canvas.getBoundingClientRect();
    if (locked) {
      send(function () {
        Module._WebMouseMotion(event.movementX * 640 / area.width, event.movementY * 200 / area.height);
      });
    } else {
      send(function () {
        Module._WebMouseAt(Math.floor((event.clientX - area.left) * 640 / area.width),
                           Math.floor((event.clientY - area.top) * 200 / area.height));
      });
    }
  }

  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);
  window.addEventListener('mousedown', gesture);
  window.addEventListener('mousedown', onMouseButton);
  window.addEventListener('mouseup', onMouseButton);
  document.addEventListener('mousemove', onMouseMove);
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
  layout();

  host.toggleFullscreen = toggleFullscreen;
  host.savePicture = savePicture;

  host.sleep = function (ms, wakeOnEvent, wakeUp) {
    sleeper = { wakeUp: wakeUp, onEvent: wakeOnEvent !== 0, timer: pausedAt === null ? setTimeout(wake, ms) : null };
  };
  // For the page's other parts (touch, game controllers).
  host.send = send;
  host.sendKey = sendKey;
  host.gesture = gesture;
  host.layout = layout;
  host.isAbsolute = function () { return absoluteMouse; };

  // The window's title and icon become the page's.
  host.openScreen = function (absolute, title, icon, width, height) {
    absoluteMouse = absolute;
    screenOpen = true;
    if (title) document.title = title;
    if (icon) {
      var image = document.createElement('canvas');
      image.width = width;
      image.height = height;
      var pixels = image.getContext('2d').createImageData(width, height);
      for (var i = 0; i < width * height; ++i) {
        var argb = HEAPU32[(icon >> 2) + i];
        pixels.data.set([argb >>> 16 & 255, argb >>> 8 & 255, argb & 255, argb >>> 24], 4 * i);
      }
      image.getContext('2d').putImageData(pixels, 0, 0);
      var link = document.querySelector('link[rel="icon"]') || document.head.appendChild(document.createElement('link'));
      link.rel = 'icon';
      link.href = image.toDataURL('image/png');
    }
    return 1;
  };

  // Back to the text screen: what the program writes is in the console area.
  host.closeScreen = function () {
    screenOpen = false;
    if (document.pointerLockElement === canvas) document.exitPointerLock();
    picture.fillStyle = '#000';
    picture.fillRect(0, 0, 320, 200);
  };

  // The rectangles of the picture that changed, from the program's picture
  // in its memory (which moves when the memory grows).
  var frameImage = null;
  host.showFrame = function (rgba, rects, count) {
    if (!screenOpen) return;
    if (frameImage === null || frameImage.data.buffer !== HEAPU8.buffer || frameImage.at !== rgba) {
      frameImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4), 320, 200);
      frameImage.at = rgba;
    }
    for (var i = 0, at = rects >> 2; i < count; ++i, at += 4) {
      var left = HEAP32[at], top = HEAP32[at + 1];
      picture.putImageData(frameImage, 0, 0, left, top, HEAP32[at + 2] - left, HEAP32[at + 3] - top);
    }
    host.frames += 1;
    if (host.firstFrameAt === null) host.firstFrameAt = performance.now();
  };

  host.audioOpen = function (rate) {
    var audio;
    try {
      audio = new AudioContext({ sampleRate: rate, latencyHint: 'interactive' });
    } catch (e) {
      return 0;
    }
    var node = audio.createScriptProcessor(1024, 0, 2);
    node.onaudioprocess = function (event) {
      var left = event.outputBuffer.getChannelData(0), right = event.outputBuffer.getChannelData(1);
      var block = host.exitCode === null ? Module._WebAudioMix(left.length) : 0;
      if (!block) {
        left.fill(0);
        right.fill(0);
        return;
      }
      var samples = HEAP16, at = block >> 1;
      for (var i = 0; i < left.length; ++i, at += 2) {
        left[i] = samples[at] / 32768;
        right[i] = samples[at + 1] / 32768;
      }
    };
    var tap = audio.createAnalyser();
    tap.fftSize = 2048;
    node.connect(tap);
    tap.connect(audio.destination);
    host.audio = audio;
    host.audioTap = tap;
    host.audioNode = node;
    if (gestured) audio.resume().catch(function () {});
    return 1;
  };

  host.audioClose = function () {
    if (host.audio === null) return;
    host.audioNode.disconnect();
    host.audio.close().catch(function () {});
    host.audio = host.audioTap = host.audioNode = null;
  };

  // The files: the shipped ones are packaged into the play directory; what
  // the program replaced there last time comes back from the browser's
  // storage over them, and every file it replaces is stored again at once.
  var syncing = false, syncAgain = false;
  function storeSaved() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) warn('The browser could not store the files: settings and scores may not be kept (' + error + ').');
      else host.syncs += 1;
      if (syncAgain) {
        syncAgain = false;
        storeSaved();
      }
    });
  }

  // The program's files are in the play directory and its levels/ folder
  // (the level sets and their halls of fame); the storage holds them in
  // the same places.
  var StoredFolders = ['', '/levels'];

  function watchReplacedFiles() {
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename(from, to);
      var path = PATH_FS.resolve(to), folder = PATH.dirname(path).slice(PlayDirectory.length);
      if (PlayDirectory + folder !== PATH.dirname(path) || StoredFolders.indexOf(folder) < 0) return;
      try { FS.mkdir(SavedDirectory + folder); } catch (e) {}  // there already
      FS.writeFile(SavedDirectory + folder + '/' + PATH.basename(path), FS.readFile(path));
      storeSaved();
    };
  }

  (Module.preRun = Module.preRun || []).push(function () {
    FS.mkdir(SavedDirectory);
    FS.mount(IDBFS, {}, SavedDirectory);
    addRunDependency('saved files');
    FS.syncfs(true, function (error) {
      if (error) warn('The browser could not give back the stored files: the game starts afresh (' + error + ').');
      removeRunDependency('saved files');
    });
  });

  Module.onRuntimeInitialized = function () {
    StoredFolders.forEach(function (folder) {
      try { FS.mkdir(PlayDirectory + folder); } catch (e) {}  // there already when files were packaged
      var names = [];
      try { names = FS.readdir(SavedDirectory + folder); } catch (e) {}  // nothing stored there yet
      names.forEach(function (name) {
        var path = SavedDirectory + folder + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) FS.writeFile(PlayDirectory + folder + '/' + name, FS.readFile(path));
      });
    });
    FS.chdir(PlayDirectory);
    watchReplacedFiles();
  };

  // What the program writes goes to the console area and the browser's console.
  Module.print = function (text) {
    console.log(text);
    write(text);
  };
  Module.printErr = warn;
  var status = document.getElementById('status');
  Module.setStatus = function (text) {
    if (status) status.textContent = text;
  };
  // The page's address after '?' gives the program's arguments, as in
  // leveledit.html?/PLUNK. One of them may be demo=ADDRESS (the "Watch
  // it" link of the hall-of-fame server): the demo at that address is
  // fetched before the program starts, which then plays it as with
  // --playdemo.
  var programArguments = location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent);
  var demoAddress = null;
  programArguments = programArguments.filter(function (argument) {
    if (argument.indexOf('demo=') !== 0) return true;
    demoAddress = argument.slice(5);
    return false;
  });
  var WatchedDemo = '/watched.dem';
  Module.arguments = demoAddress === null ? programArguments : ['--playdemo', WatchedDemo];
  if (demoAddress !== null) {
    Module.preRun.push(function () {
      addRunDependency('demo');
      fetch(demoAddress)
        .then(function (answer) {
          if (!answer.ok) throw new Error('the server answered ' + answer.status);
          return answer.arrayBuffer();
        })
        .then(function (bytes) { FS.writeFile(WatchedDemo, new Uint8Array(bytes)); })
        .catch(function (error) { warn('The demo ' + demoAddress + ' could not be fetched (' + error.message + ').'); })
        .finally(function () { removeRunDependency('demo'); });
    });
  }

  Module.onExit = function (code) {
    host.exitCode = code;
    sleeper = null;
    if (document.pointerLockElement === canvas) document.exitPointerLock();
    write('[The program has ended with exit code ' + code + '. Reload the page to start it again.]');
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
  };

  return host;
})();
