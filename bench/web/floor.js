// The floor the page is timed against: one canvas, painted black in the
// first animation frame and again in the frame after every key. Lighthouse
// gets it with ?line, which adds one line of text: a page with nothing but a
// canvas has no first contentful paint for it.
'use strict';
(function () {
  const canvas = document.getElementById('game');
  if (window.location.search === '?line') {
    const line = document.createElement('p');
    line.textContent = 'floor';
    document.body.appendChild(line);
  }
  const context = canvas.getContext('2d', { alpha: false });
  let shade = 0;
  function paint() {
    context.fillStyle = shade ? '#000001' : '#000000';
    context.fillRect(0, 0, canvas.width, canvas.height);
  }
  requestAnimationFrame(paint);
  window.addEventListener('keydown', function (event) {
    event.preventDefault();
    shade ^= 1;
    requestAnimationFrame(paint);
  });
  canvas.focus();
})();
