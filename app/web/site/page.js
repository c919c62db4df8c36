// The page's start-up: hands the game its canvas, dialog and faces, holds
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
    document.getElementById('window').hidden = true;
    touchKeys.hidden = true;
    const error = document.getElementById('error');
    error.textContent = line;
    error.hidden = false;
  }

  document.getElementById('message-ok').addEventListener('click', function () {
    dialog.close();
  });

  window.Module = {
    // The program could not start or stopped on an error of its own.
    onAbort: function () {
      showError('The game stopped on an error.');
    },
    page: {
      canvas: canvas,
      dialog: dialog,
      caption: document.getElementById('caption'),
      tileFamily: tileFamily,
      titleFamily: titleFamily,
      showError: showError,
    },
  };

  // Centring puts the canvas on half a pixel whenever the page's width and
  // the window's differ by an odd number. The window is moved (in layout,
  // not by a transform, which the browser would round again) onto whole CSS
  // pixels, which the browser paints on whole device pixels, so that each
  // pixel of the canvas is shown as it is.
  const gameWindow = document.getElementById('window');
  function snapToPixels() {
    gameWindow.style.left = '0px';
    gameWindow.style.top = '0px';
    const box = canvas.getBoundingClientRect();
    gameWindow.style.left = Math.round(box.left) - box.left + 'px';
    gameWindow.style.top = Math.round(box.top) - box.top + 'px';
  }
  snapToPixels();
  window.addEventListener('resize', snapToPixels);

  // Keys go to the game from the first moment, without a click.
  canvas.focus();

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
