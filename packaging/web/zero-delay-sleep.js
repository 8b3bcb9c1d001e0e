// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Emscripten library, browser build only. SDL gives control back to the
// page after every present with emscripten_sleep(0), which Emscripten
// answers with setTimeout(…, 0). Browsers clamp such nested timers to 4 ms
// (Firefox and WebKit do), 720 rows then wait about three seconds for
// nothing. A MessageChannel message is a task of its own that no engine
// delays. But an engine may put such tasks ahead of painting: a row that
// finds the browser's next animation frame overdue waits for it, so that
// the page paints and answers at least every frameWaitMs and a row.
// Longer sleeps (the idle wait's 16 ms) keep their real timers.
/* global mergeInto, LibraryManager, Asyncify -- Emscripten's, where it places a library */
/* global safeSetTimeout, callUserCallback, runtimeKeepalivePush, runtimeKeepalivePop, zeroDelaySleep
   -- the functions named in __deps below, and this library's own state */
mergeInto(LibraryManager.library, {
  $zeroDelaySleep: {
    port: null,
    wakeUps: [],
    // When the animation frame now awaited was asked for; 0 when none is.
    frameAsked: 0,
    frameWaitMs: 40,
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
    Asyncify.handleSleep((wakeUp) => {
      const sleep = zeroDelaySleep;
      // Made on first use: a listening port keeps node running, and the
      // tests under node never sleep.
      if (!sleep.port) {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          runtimeKeepalivePop();
          callUserCallback(sleep.wakeUps.shift());
        };
        sleep.port = channel.port2;
      }
      runtimeKeepalivePush();
      sleep.wakeUps.push(wakeUp);
      const now = performance.now();
      if (!sleep.frameAsked) {
        sleep.frameAsked = now;
        requestAnimationFrame(() => {
          sleep.frameAsked = 0;
          // Posted from the frame's callback: handled once it is painted.
          for (; sleep.frameWaiting > 0; sleep.frameWaiting--)
            sleep.port.postMessage(0);
        });
      }
      if (now - sleep.frameAsked > sleep.frameWaitMs)
        sleep.frameWaiting++;
      else
        sleep.port.postMessage(0);
    });
  },
});
