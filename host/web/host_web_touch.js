// Touch screens, the page's side: a drag on the picture moves the mouse by
// its motion (the editor's mouse follows the finger), a tap is a click of
// the left button, and the page's touch buttons (.pad button, shown only
// on touch devices) hold a key, the right button or the pause. A button's
// data-code and data-key are KeyboardEvent.code and .key; data-hold is the
// least time in milliseconds a press lasts, so that play, which looks at
// the held keys once a frame and steps a held arrow every few frames,
// sees a quick tap as one step.
(function (host) {
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var pads = Array.prototype.slice.call(document.querySelectorAll('.pad'));
  var typing = document.getElementById('typing');
  var Sensitivity = 1;   // driver units per picture unit of the finger's motion
  var TapMoves = 12;     // CSS pixels a tap may wander
  var TapLasts = 350;    // milliseconds a tap may last
  var finger = null;     // the touch on the picture: its id, start, last place

  function showPads() {
    if (pads.length === 0 || document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    pads.forEach(function (pad) { pad.hidden = false; });
    host.layout();
  }

  // The picture's room beside the buttons in landscape, above them in portrait.
  host.pictureRoom = function () {
    var width = stage.clientWidth, height = stage.clientHeight;
    if (!document.body.classList.contains('touch')) return [width, height];
    var portrait = height > width;
    pads.forEach(function (pad) {
      if (portrait) height = Math.min(height, stage.clientHeight - pad.offsetHeight);
      else width -= pad.offsetWidth;
    });
    return [Math.max(1, width), Math.max(1, height)];
  };

  function touchOf(event) {
    for (var i = 0; i < event.changedTouches.length; ++i) {
      if (finger !== null && event.changedTouches[i].identifier === finger.id) return event.changedTouches[i];
    }
    return null;
  }

  function driverPlace(touch) {
    var area = canvas.getBoundingClientRect();
    return [Math.floor((touch.clientX - area.left) * 640 / area.width),
            Math.floor((touch.clientY - area.top) * 200 / area.height)];
  }

  function onTouchStart(event) {
    event.preventDefault();
    host.gesture();
    showPads();
    if (finger !== null) return;
    var touch = event.changedTouches[0];
    finger = { id: touch.identifier, x: touch.clientX, y: touch.clientY, startX: touch.clientX,
               startY: touch.clientY, at: performance.now(), rest: [0, 0] };
    if (host.isAbsolute()) {
      var place = driverPlace(touch);
      host.send(function () {
        Module._WebMouseAt(place[0], place[1]);
        Module._WebMouseButton(0, 1);
      });
    }
  }

  function onTouchMove(event) {
    var touch = touchOf(event);
    if (touch === null) return;
    event.preventDefault();
    var area = canvas.getBoundingClientRect();
    var dx = (touch.clientX - finger.x) * 640 / area.width, dy = (touch.clientY - finger.y) * 200 / area.height;
    finger.x = touch.clientX;
    finger.y = touch.clientY;
    if (host.isAbsolute()) {
      var place = driverPlace(touch);
      host.send(function () { Module._WebMouseAt(place[0], place[1]); });
    } else {
      host.send(function () { Module._WebMouseMotion(dx * Sensitivity, dy * Sensitivity); });
    }
  }

  function onTouchEnd(event) {
    var touch = touchOf(event);
    if (touch === null) return;
    event.preventDefault();
    var tap = Math.hypot(touch.clientX - finger.startX, touch.clientY - finger.startY) <= TapMoves &&
              performance.now() - finger.at <= TapLasts;
    finger = null;
    if (host.isAbsolute()) host.send(function () { Module._WebMouseButton(0, 0); });
    else if (tap) host.send(function () { Module._WebMouseButton(0, 1); Module._WebMouseButton(0, 0); });
  }

  function press(button, down) {
    var data = button.dataset;
    if (data.action === 'pause') {
      if (down) host.togglePause();
    } else if (data.action === 'type') {
      if (down && typing) typing.focus();
    } else if (data.action === 'speed') {
      host.send(function () { Module._WebMouseButton(1, down ? 1 : 0); });
    } else {
      host.sendKey(data.code, data.key, false, down);
    }
  }

  function onButtonDown(event) {
    var button = event.currentTarget;
    event.preventDefault();
    host.gesture();
    if (button.pressedAt) return;
    button.pressedAt = performance.now();
    button.classList.add('held');
    press(button, true);
  }

  function onButtonUp(event) {
    var button = event.currentTarget;
    if (!button.pressedAt) return;
    var left = Number(button.dataset.hold || 0) - (performance.now() - button.pressedAt);
    button.pressedAt = 0;
    setTimeout(function () {
      button.classList.remove('held');
      press(button, false);
    }, Math.max(0, left));
  }

  // Text typed on a screen keyboard: what its key events leave out arrives
  // as input, one character (or a deletion) at a time.
  function onTyping(event) {
    var text = event.data || '';
    if (event.inputType === 'deleteContentBackward') text = '\b';
    if (event.inputType === 'insertLineBreak') text = '\r';
    for (var i = 0; i < text.length; ++i) {
      var c = text[i], upper = c.toUpperCase();
      var code = c === '\b' ? 'Backspace' : c === '\r' ? 'Enter' : c === ' ' ? 'Space' :
                 /[A-Z]/.test(upper) ? 'Key' + upper : /[0-9]/.test(c) ? 'Digit' + c : '';
      var key = c === '\b' ? 'Backspace' : c === '\r' ? 'Enter' : c;
      if (code === '') continue;
      host.sendKey(code, key, false, true);
      host.sendKey(code, key, false, false);
    }
    typing.value = '';
  }

  canvas.addEventListener('touchstart', onTouchStart, { passive: false });
  canvas.addEventListener('touchmove', onTouchMove, { passive: false });
  canvas.addEventListener('touchend', onTouchEnd, { passive: false });
  canvas.addEventListener('touchcancel', onTouchEnd, { passive: false });
  pads.forEach(function (pad) {
    Array.prototype.forEach.call(pad.querySelectorAll('button'), function (button) {
      button.addEventListener('pointerdown', onButtonDown);
      button.addEventListener('pointerup', onButtonUp);
      button.addEventListener('pointercancel', onButtonUp);
      button.addEventListener('pointerleave', onButtonUp);
      button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    });
  });
  if (typing) typing.addEventListener('input', onTyping);
  window.addEventListener('touchstart', showPads, { passive: true });
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) showPads();
})(WebHost);
