// After Ruffle: one player, and the calls of the program. report() gives the program the state of the movie it
// last gave (its number, "loading", "started" with its frame count and rate, or "refused") and the highest frame
// the movie reported since the last report() (0 before its first). A movie the program gave with its frame
// reports traces them as it enters each frame; of what Ruffle traces only a line of that form is read, and only
// as a number (the movie's own scripts may trace such a line too: it moves nothing but the movie's count). Ruffle
// reads one movie
// at a time: a movie given while Ruffle still reads another waits until that one is read or refused, and of
// several given meanwhile only the last is read (Ruffle started over in the middle of a read could leave a player
// that nothing stopped, or fail to read the movie it was given). A movie Ruffle refused leaves its error screen
// in its player, over every later movie's pictures: the next movie gets a new player (Ruffle's compiled code stays
// with the page).
'use strict';
(() => {
  const own = location.protocol + '//' + location.host + '/';
  let player = null;
  let shown = {serial: 0, state: 'none', frames: 0, rate: 0};
  let playing = true;
  let reading = 0;  // the movie Ruffle was given last
  let busy = false;  // Ruffle has neither read nor refused it yet
  let since = 0;  // when Ruffle, started, had it
  let spoilt = false;  // Ruffle refused a movie in the player
  let waiting = 0;  // the movie to give Ruffle once it has read or refused the one it reads
  const reported = {serial: 0, latest: 0, highest: 0};  // the frames the movie last shown reported
  const reportLine = /^amberfall-frame:([0-9]{1,5})$/;
  const observe = (serial) => (line) => {
    const match = typeof line === 'string' ? reportLine.exec(line) : null;
    if (!match || serial !== shown.serial) { return; }
    if (reported.serial !== serial) { Object.assign(reported, {serial, latest: 0, highest: 0}); }
    reported.latest = Number(match[1]);
    reported.highest = Math.max(reported.highest, reported.latest);
  };
  // A stopped movie holds its picture, as the Flash control's does: Ruffle's pause would lay its play button over
  // it (and a click there would run the movie on behind the program's back).
  const hold = () => {
    player.ruffle().suspend();
    const button = player.shadowRoot && player.shadowRoot.getElementById('play-button');
    if (button) { button.style.display = 'none'; }
    window.amberfallSound.hold(true);
  };
  // The end of a read: the figures Ruffle read, or null for a movie it refused.
  const done = (serial, data) => {
    if (serial !== reading || !busy) { return; }
    busy = false;
    spoilt = spoilt || !data;
    if (waiting !== 0) {
      read();
      return;
    }
    if (shown.serial !== serial || shown.state !== 'loading') { return; }
    if (!data) {
      shown.state = 'refused';
      return;
    }
    shown = {serial, state: 'started', frames: data.numFrames, rate: data.frameRate};
    // Held only once its first frame is drawn.
    if (!playing) { setTimeout(() => { if (!playing) { hold(); } }, 100); }
  };
  const makePlayer = () => {
    if (player) { player.remove(); }
    player = window.RufflePlayer.newest().createPlayer();
    player.style.width = '550px';
    player.style.height = '400px';
    player.addEventListener('loadedmetadata', () => { done(reading, player.ruffle().metadata || null); });
    document.getElementById('movie').appendChild(player);
    spoilt = false;
  };
  const read = () => {
    const serial = waiting;
    waiting = 0;
    reading = serial;
    busy = true;
    since = 0;
    if (spoilt) { makePlayer(); }
    window.amberfallSound.hold(false);
    const path = '/movie/' + serial + '.swf';
    window.amberfallMovies.keep(path).then(() => player.ruffle().load({url: own + path.slice(1)})).then(() => {
      // Ruffle's instance for this movie is there now, before the movie's first frame runs.
      player.ruffle().traceObserver = observe(serial);
      since = Date.now();
    }).catch(() => { done(serial, null); });
  };
  makePlayer();
  window.amberfallMovie = {
    show(serial, play) {
      playing = play;
      shown = {serial, state: 'loading', frames: 0, rate: 0};
      waiting = serial;
      if (!busy) { read(); }
    },
    setPlaying(play) {
      playing = play;
      if (play) {
        window.amberfallSound.hold(false);
        player.ruffle().resume();
      } else {
        hold();
      }
    },
    report() {
      // Ruffle may take 4 seconds to read a movie once it has it, unless it shows its error screen before.
      const error = player.shadowRoot && player.shadowRoot.getElementById('panic');
      if (busy && since > 0 && (error || Date.now() - since > 4000)) { done(reading, null); }
      if (reported.serial !== shown.serial) { return {...shown, frame: 0}; }
      const frame = reported.highest;
      reported.highest = reported.latest;
      return {...shown, frame};
    },
  };
})();
