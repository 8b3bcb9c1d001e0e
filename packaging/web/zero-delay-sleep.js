// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Emscripten library, browser build only. SDL gives control back to the
// page after every present with emscripten_sleep(0), which Emscripten
// answers with setTimeout(…, 0). Browsers clamp such nested timers to 4 ms
// (Firefox and WebKit do): 720 rows would then wait about three seconds
// for nothing. Here a zero-delay sleep is answered so:
// - Within sliceMs of the page's last turn, it ends at once: a row takes
//   about a millisecond, and a turn of the page's event loop for every one
//   costs about as much again (WebKit) for nothing the page needs. The
//   page so gets a turn at least every sliceMs and a row.
// - Otherwise the page gets its turn, and the program goes on in a message
//   posted to the window, a task of its own that no engine delays (a
//   MessageChannel's goes through another process in WebKit, a millisecond
//   a turn).
// - Engines may run such tasks ahead of painting, though: a sleep that
//   finds the animation frame late (none for a frame's time and lateMs)
//   waits for it, and goes on in a message posted from it, once it is
//   painted.
// Longer sleeps (the idle wait's 16 ms) keep their real timers.
/* global mergeInto, LibraryManager, Asyncify -- Emscripten's, where it places a library */
/* global safeSetTimeout, callUserCallback, runtimeKeepalivePush, runtimeKeepalivePop, zeroDelaySleep
   -- the functions named in __deps below, and this library's own state */
mergeInto(LibraryManager.library, {
  $zeroDelaySleep: {
    post: null,
    wakeUps: [],
    sliceMs: 4,
    // When the page last had its turn.
    lastTurn: 0,
    // Whether an animation frame is asked for, and when the last one came.
    frameAsked: false,
    lastFrame: 0,
    frameMs: 1000 / 60,
    lateMs: 4,
    // How many wait for the frame, to be woken after it is painted.
    frameWaiting: 0,
  },
  emscripten_sleep__deps: ['$safeSetTimeout', '$callUserCallback', '$runtimeKeepalivePush',
    '$runtimeKeepalivePop', '$zeroDelaySleep'],
  emscripten_sleep: function (ms) {
    if (ms > 0) {
      Asyncify.handleSleep((wakeUp) => safeSetTimeout(wakeUp, ms));
      return;
    }
    const sleep = zeroDelaySleep;
    // Not while the program's stack is being rewound into this sleep: that
    // is its own wake-up, which handleSleep ends.
    if (Asyncify.state === Asyncify.State.Normal && performance.now() - sleep.lastTurn < sleep.sliceMs)
      return;
    Asyncify.handleSleep((wakeUp) => {
      // Made on first use: the tests under node never sleep.
      if (!sleep.post) {
        const tag = 'zero-delay-sleep';
        addEventListener('message', (event) => {
          if (event.source !== window || event.data !== tag)
            return;
          event.stopImmediatePropagation();
          sleep.lastTurn = performance.now();
          runtimeKeepalivePop();
          callUserCallback(sleep.wakeUps.shift());
        });
        sleep.post = () => window.postMessage(tag, '*');
      }
      runtimeKeepalivePush();
      sleep.wakeUps.push(wakeUp);
      const now = performance.now();
      // The program's first turns count from now: until a frame has come,
      // Chromium runs the posted turns ahead of painting for as long as
      // they come (a quarter of a second here), with rows drawn but unseen.
      if (!sleep.lastFrame)
        sleep.lastFrame = now;
      if (!sleep.frameAsked) {
        sleep.frameAsked = true;
        requestAnimationFrame(() => {
          sleep.frameAsked = false;
          sleep.lastFrame = performance.now();
          // Posted from the frame's callback: handled once it is painted.
          for (; sleep.frameWaiting > 0; sleep.frameWaiting--)
            sleep.post();
        });
      }
      if (now - sleep.lastFrame > sleep.frameMs + sleep.lateMs)
        sleep.frameWaiting++;
      else
        sleep.post();
    });
  },
});
