// The page's start-up: hands the game its canvas, window, touch keys, dialog
// and faces, measures the viewport for the game to fit (screen/fit.h), holds
// the program back until the faces are loaded (so its first frame has them),
// and registers the service worker that keeps the site for offline play.
'use strict';
(function () {
  const canvas = document.getElementById('game');
  const dialog = document.getElementById('message');
  const touchKeys = document.getElementById('touch-keys');
  const tileFamily = '"Snoutsum PGothic"';
  const titleFamily = '"Snoutsum Gothic"';

  function showError(line) {
    page.onViewport = null;
    document.getElementById('window').hidden = true;
    touchKeys.hidden = true;
    const error = document.getElementById('error');
    error.textContent = line;
    error.hidden = false;
  }

  document.getElementById('message-ok').addEventListener('click', function () {
    dialog.close();
  });

  const page = {
    canvas: canvas,
    dialog: dialog,
    window: document.getElementById('window'),
    caption: document.getElementById('caption'),
    touchKeys: touchKeys,
    cross: document.getElementById('cross'),
    keyZ: document.getElementById('key-z'),
    tileFamily: tileFamily,
    titleFamily: titleFamily,
    showError: showError,
    // The viewport in CSS pixels, 0 until measured; the program reads it
    // with the ratio, and hears of every change through onViewport once it
    // runs.
    viewport: { width: 0, height: 0 },
    onViewport: null,
    coarsePointer: window.matchMedia('(pointer: coarse)'),
  };
  window.Module = {
    // The program could not start or stopped on an error of its own.
    onAbort: function () {
      showError('The game stopped on an error.');
    },
    page: page,
  };

  function viewportChanged() {
    if (page.onViewport) page.onViewport();
  }
  // The viewport as the browser lays it out, from the start, so that the
  // program finds it measured: the element fixed over it that holds the
  // game, whose size a ResizeObserver reports after each layout the browser
  // makes anyway, never forcing one of its own. The program places
  // everything in it, on whole device pixels, and reads no layout back.
  new ResizeObserver(function (entries) {
    const box = entries[entries.length - 1].contentRect;
    page.viewport.width = box.width;
    page.viewport.height = box.height;
    viewportChanged();
  }).observe(document.getElementById('viewport'));
  // The ratio changes with a zoom or a move to another screen, where the
  // CSS size may stay as it was: a media query on the present ratio says
  // when it stops holding.
  (function watchRatio() {
    window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener(
      'change',
      function () {
        viewportChanged();
        watchRatio();
      },
      { once: true }
    );
  })();
  page.coarsePointer.addEventListener('change', viewportChanged);

  // No long-press menu on the game or its keys.
  for (const part of [page.window, touchKeys]) {
    part.addEventListener('contextmenu', function (event) {
      event.preventDefault();
    });
  }

  // The canvas takes the keys' focus by its autofocus (index.html), when
  // the browser next lays the page out: focus() here would make it lay the
  // page out at once, before the program and its faces are in.

  if (typeof WebAssembly !== 'object') {
    showError('This browser cannot run the game: it has no WebAssembly.');
  }
  document.querySelector('script[src="snoutsum.js"]').addEventListener('error', function () {
    showError('The game could not be loaded.');
  });

  // The program (snoutsum.js, the next script of the page) and its faces
  // load side by side; the program starts only once the faces are in, so its
  // first frame has them.
  const faces = Promise.all(
    [tileFamily, titleFamily].map(function (family) {
      return document.fonts.load('16px ' + family).then(function (found) {
        if (found.length === 0) throw new Error(family);
      });
    })
  );
  window.Module.preRun = [
    function () {
      window.Module.addRunDependency('faces');
      faces.then(
        function () {
          window.Module.removeRunDependency('faces');
        },
        function () {
          showError('The game could not load its fonts.');
        }
      );
    },
  ];

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function () {
      // Without it the game still plays; it only needs the network next time.
    });
  }
})();
