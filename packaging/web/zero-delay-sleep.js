// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Emscripten library, browser build only. SDL gives control back to the
// page after every present with emscripten_sleep(0), which Emscripten
// answers with setTimeout(…, 0). Browsers clamp such nested timers to 4 ms
// (Firefox and WebKit do), 720 rows then wait about three seconds for
// nothing. A MessageChannel message is a task of its own that no engine
// delays: the browser still paints and takes input between two rows.
// Longer sleeps (the idle wait's 16 ms) keep their real timers.
mergeInto(LibraryManager.library, {
  $zeroDelaySleep: {
    port: null,
    wakeUps: [],
  },
  emscripten_sleep__deps: ['$safeSetTimeout', '$callUserCallback', '$runtimeKeepalivePush',
    '$runtimeKeepalivePop', '$zeroDelaySleep'],
  emscripten_sleep: function (ms) {
    if (ms > 0) {
      Asyncify.handleSleep((wakeUp) => safeSetTimeout(wakeUp, ms));
      return;
    }
    Asyncify.handleSleep((wakeUp) => {
      // Made on first use: a listening port keeps node running, and the
      // tests under node never sleep.
      if (!zeroDelaySleep.port) {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          runtimeKeepalivePop();
          callUserCallback(zeroDelaySleep.wakeUps.shift());
        };
        zeroDelaySleep.port = channel.port2;
      }
      runtimeKeepalivePush();
      zeroDelaySleep.wakeUps.push(wakeUp);
      zeroDelaySleep.port.postMessage(0);
    });
  },
});
