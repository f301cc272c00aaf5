// Both pages: the service worker that keeps the site for offline play, and
// the notice when a newer version of the site is ready; its button lets the
// new worker take over and loads the new version.
(function () {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  var notice = document.getElementById('update');
  function offer(worker) {
    if (!notice || !navigator.serviceWorker.controller) return;  // the first visit: nothing older runs
    notice.hidden = false;
    notice.querySelector('button').onclick = function () { worker.postMessage('take over'); };
  }
  // Not before the page shows its first picture: the worker fetches every
  // file of the site, which would slow the first visit's start.
  var waiting = setInterval(function () {
    if (window.WebHost && WebHost.firstFrameAt === null) return;
    clearInterval(waiting);
    register();
  }, 200);
  function register() {
    navigator.serviceWorker.register('service-worker.js').then(function (registration) {
      // A new worker may be found before the page asks, or later.
      function watch(worker) {
        if (worker === null) return;
        if (worker.state === 'installed') offer(worker);
        else worker.addEventListener('statechange', function () { if (worker.state === 'installed') offer(worker); });
      }
      watch(registration.waiting);
      watch(registration.installing);
      registration.addEventListener('updatefound', function () { watch(registration.installing); });
    }).catch(function (error) { console.warn('No offline play: ' + error); });
  }
  var reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (!notice || notice.hidden || reloading) return;
    reloading = true;
    location.reload();
  });
})();
