// Before Ruffle: its settings, the engine's fetch (which does not reach a scheme of the program's own) done over
// XMLHttpRequest for the page's own origin only, and the page's sound contexts kept, so that stopping the movie
// silences every one of them (those closed with Ruffle's players are let go). The request's answer is a blob,
// which the response reads as a stream: made into an array of bytes on the page's thread and copied into the
// response, Ruffle's 14 MB of WebAssembly took up to a second there (four and a half beside six busy processes)
// before their compiling could begin. The page keeps the bytes of the movie it gives Ruffle, which Ruffle then
// reads even after the program, given the next movie, let them go.
'use strict';
(() => {
  const own = location.protocol + '//' + location.host + '/';
  const get = (url) => new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('GET', url.href);
    request.responseType = 'blob';
    request.onload = () => {
      const ok = request.status >= 200 && request.status < 300;
      ok ? resolve(request.response) : reject(new TypeError('not found'));
    };
    request.onerror = () => reject(new TypeError('failed'));
    request.send();
  });
  let kept = {path: '', blob: null};
  window.amberfallMovies = {
    keep(path) { return get(new URL(path, own)).then(blob => { kept = {path, blob}; }); },
  };
  window.fetch = (input, init) => {
    const url = new URL(typeof input === 'string' ? input : (input && input.url) || String(input), location.href);
    if (url.protocol !== location.protocol || url.host !== location.host) {
      return Promise.reject(new TypeError('not the page\'s own'));
    }
    const answer = (blob) => new Response(blob, {headers: {'Content-Type': blob.type || 'application/octet-stream'}});
    return url.pathname === kept.path ? Promise.resolve(answer(kept.blob)) : get(url).then(answer);
  };
  const contexts = [];
  const Plain = window.AudioContext;
  if (Plain) {
    window.AudioContext = function (...args) {
      const context = new Plain(...args);
      contexts.splice(0, contexts.length, ...contexts.filter(c => c.state !== 'closed'), context);
      return context;
    };
    window.AudioContext.prototype = Plain.prototype;
    window.webkitAudioContext = window.AudioContext;
  }
  window.amberfallSound = {
    contexts,
    hold(held) { for (const c of contexts) { if (c.state !== 'closed') { held ? c.suspend() : c.resume(); } } },
  };
  window.RufflePlayer = {config: {
    publicPath: own + 'ruffle/', polyfills: false, autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false,
    letterbox: 'on', contextMenu: 'off', menu: false, allowScriptAccess: false, allowNetworking: 'none',
    openUrlMode: 'deny', allowFullscreen: false, warnOnUnsupportedContent: false, showSwfDownload: false,
    upgradeToHttps: false, socketProxy: [], credentialAllowList: [], logLevel: 'error', maxExecutionDuration: 15,
  }};
})();
