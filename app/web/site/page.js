// The page's start-up: hands the game its canvas, dialog and faces, loads
// the faces before the program (so its first frame has them), then the
// program itself, and registers the service worker that keeps the site for
// offline play.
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
  // the window's differ by an odd number; it is moved onto whole device
  // pixels, so that the browser draws each of its pixels as it is.
  const gameWindow = document.getElementById('window');
  function snapToPixels() {
    gameWindow.style.transform = '';
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const dx = Math.round(box.left * ratio) / ratio - box.left;
    const dy = Math.round(box.top * ratio) / ratio - box.top;
    if (dx !== 0 || dy !== 0) gameWindow.style.transform = 'translate(' + dx + 'px, ' + dy + 'px)';
  }
  snapToPixels();
  window.addEventListener('resize', snapToPixels);

  // Keys go to the game from the first moment, without a click.
  canvas.focus();

  const faces = [tileFamily, titleFamily].map(function (family) {
    return document.fonts.load('16px ' + family).then(function (found) {
      if (found.length === 0) throw new Error(family);
    });
  });
  Promise.all(faces).then(
    function () {
      const program = document.createElement('script');
      program.src = 'snoutsum.js';
      program.onerror = function () {
        showError('The game could not be loaded.');
      };
      document.body.appendChild(program);
    },
    function () {
      showError('The game could not load its fonts.');
    }
  );

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function () {
      // Without it the game still plays; it only needs the network next time.
    });
  }
})();
