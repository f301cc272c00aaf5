// Game controllers, the page's side: while the Gamepad API knows a pad the
// page reads every pad 60 times a second and hands their states to the
// program (host_web_pad.cpp), buttons renumbered from the API's standard
// layout to the pad's. host.gamepads gives the pads (a test may put its
// own there and announce them with a gamepadconnected event).
(function (host) {
  // The standard layout's buttons 0 to 16; 6 and 7 are the triggers.
  var PadButtonOf = [0, 1, 2, 3, 9, 10, -1, -1, 4, 6, 7, 8, 11, 12, 13, 14, 5];
  var MaxPads = 4, Full = 32767;
  var timer = null, seen = [];

  host.gamepads = function () { return navigator.getGamepads ? Array.from(navigator.getGamepads()) : []; };

  function pressed(button) { return typeof button === 'object' ? button.pressed : button > 0.5; }
  function value(button) { return typeof button === 'object' ? button.value : button; }

  function poll() {
    if (host.exitCode !== null) {
      clearInterval(timer);
      return;
    }
    var pads = host.gamepads().filter(function (pad) { return pad && pad.connected !== false; }).slice(0, MaxPads);
    var queued = 0;
    if (!host.isAbsolute()) {  // the editor follows the pointer only, as natively
      for (var p = 0; p < MaxPads; ++p) {
        var pad = pads[p];
        if (!pad) {
          if (seen[p]) queued |= Module._WebPadState(p, 0, 0, 0, 0);
          seen[p] = false;
          continue;
        }
        seen[p] = true;
        var bits = 0;
        PadButtonOf.forEach(function (to, from) {
          if (to >= 0 && pad.buttons[from] && pressed(pad.buttons[from])) bits |= 1 << to;
        });
        var trigger = function (n) { return pad.buttons[n] ? Math.round(value(pad.buttons[n]) * Full) : 0; };
        queued |= Module._WebPadState(p, bits, trigger(6), trigger(7), Math.round((pad.axes[0] || 0) * Full));
      }
      queued |= Module._WebPadMotion();
    }
    if (queued) host.send(function () {});  // wakes a key wait
    if (pads.length === 0) {
      clearInterval(timer);
      timer = null;
    }
  }

  window.addEventListener('gamepadconnected', function () {
    if (timer === null && host.exitCode === null) timer = setInterval(poll, 1000 / 60);
  });
})(WebHost);
