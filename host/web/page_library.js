// The page's side of the web host (web_host.cpp): the canvas, the title
// panel's picture, the sprite and the game-over dialog. Linked into the
// program's glue with --js-library; the page (page.js) hands in the canvas,
// the dialog and the font families through Module.page.
mergeInto(LibraryManager.library, {
  $snoutsumPage: {
    scale: 1,
    width: 0, // of the window's drawing area, in layout pixels
    height: 0,
    context: null,
    panel: null, // the title panel's picture, the size of the canvas
    panelContext: null,
    sprite: null,
    colour: function (rgb) {
      return '#' + (rgb | 0x1000000).toString(16).slice(1);
    },
    font: function (face, pixels, bold, italic) {
      const family = face === 1 ? Module.page.titleFamily : Module.page.tileFamily;
      return (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + pixels + 'px ' + family;
    },
    // A blank canvas of the given size, its context set up to draw pixel
    // art: no smoothing when a picture is scaled.
    canvas: function (width, height) {
      const c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      return c;
    },
  },

  snoutsum_page_device_ratio: function () {
    return window.devicePixelRatio || 1;
  },

  // The backing store: scale device pixels to a layout pixel, shown at the
  // layout's own size in CSS pixels.
  snoutsum_page_set_scale__deps: ['$snoutsumPage'],
  snoutsum_page_set_scale: function (scale, width, height) {
    const page = snoutsumPage;
    const canvas = Module.page.canvas;
    page.scale = scale;
    page.width = width;
    page.height = height;
    canvas.width = width * scale;
    canvas.height = height * scale;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    page.context = canvas.getContext('2d', { alpha: false });
    page.context.imageSmoothingEnabled = false;
    page.context.setTransform(scale, 0, 0, scale, 0, 0);
    page.panel = page.canvas(canvas.width, canvas.height);
    // The letters are read back from it: kept in memory, not on the GPU.
    page.panelContext = page.panel.getContext('2d', { willReadFrequently: true });
  },

  snoutsum_page_set_sprite__deps: ['$snoutsumPage'],
  snoutsum_page_set_sprite: function (rgba, width, height) {
    const sprite = snoutsumPage.canvas(width, height);
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4)), width, height);
    sprite.getContext('2d').putImageData(pixels, 0, 0);
    snoutsumPage.sprite = sprite;
  },

  snoutsum_page_fill__deps: ['$snoutsumPage'],
  snoutsum_page_fill: function (left, top, width, height, rgb) {
    const context = snoutsumPage.context;
    context.fillStyle = snoutsumPage.colour(rgb);
    context.fillRect(left, top, width, height);
  },

  // One line of text in a box, centred on the box's height, at the canvas's
  // full resolution (the context's scale applies to the outlines).
  snoutsum_page_text__deps: ['$snoutsumPage'],
  snoutsum_page_text: function (text, face, pixels, rgb, left, top, width, height, align) {
    const page = snoutsumPage;
    const context = page.context;
    const line = UTF8ToString(text);
    if (line === '') return;
    context.font = page.font(face, pixels, false, false);
    context.fillStyle = page.colour(rgb);
    context.textBaseline = 'alphabetic';
    context.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
    const metrics = context.measureText(line);
    const ascent = metrics.fontBoundingBoxAscent;
    const descent = metrics.fontBoundingBoxDescent;
    const x = align === 1 ? left + width / 2 : align === 2 ? left + width : left;
    context.fillText(line, x, top + (height - ascent - descent) / 2 + ascent);
  },

  snoutsum_page_sprite__deps: ['$snoutsumPage'],
  snoutsum_page_sprite: function (left, top) {
    const sprite = snoutsumPage.sprite;
    snoutsumPage.context.drawImage(sprite, left, top, sprite.width, sprite.height);
  },

  snoutsum_page_panel_clear__deps: ['$snoutsumPage'],
  snoutsum_page_panel_clear: function (rgb) {
    const panel = snoutsumPage.panel;
    const context = snoutsumPage.panelContext;
    context.fillStyle = snoutsumPage.colour(rgb);
    context.fillRect(0, 0, panel.width, panel.height);
  },

  // Text on the title panel, in device pixels, with hard edges: a pixel of
  // a letter is painted in full where the outline covers at least half of
  // it and not at all elsewhere, so only the letters are painted, the
  // background shows between them, and the name's shadow is a clean offset.
  // (x, y) is the top of the line in the window's layout pixels.
  snoutsum_page_panel_text__deps: ['$snoutsumPage'],
  snoutsum_page_panel_text: function (text, pixels, bold, italic, rgb, x, y) {
    const page = snoutsumPage;
    const line = UTF8ToString(text);
    const scale = page.scale;
    const font = page.font(1, pixels * scale, bold, italic);
    const probe = page.canvas(1, 1).getContext('2d');
    probe.font = font;
    const metrics = probe.measureText(line);
    const ascent = Math.ceil(metrics.fontBoundingBoxAscent);
    // Room for an italic's lean and a bold's thickening past the advance.
    const slack = pixels * scale;
    const width = Math.ceil(metrics.width) + 2 * slack;
    const height = ascent + Math.ceil(metrics.fontBoundingBoxDescent) + slack;
    const letters = page.canvas(width, height).getContext('2d', { willReadFrequently: true });
    letters.font = font;
    letters.fillStyle = '#fff';
    letters.textBaseline = 'alphabetic';
    letters.fillText(line, slack, ascent);
    const coverage = letters.getImageData(0, 0, width, height).data;

    const panel = page.panelContext;
    const left = x * scale - slack;
    const top = y * scale;
    const target = panel.getImageData(left, top, width, height);
    const r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    for (let i = 0; i < width * height; ++i) {
      if (coverage[4 * i + 3] < 128) continue;
      target.data[4 * i] = r;
      target.data[4 * i + 1] = g;
      target.data[4 * i + 2] = b;
      target.data[4 * i + 3] = 255;
    }
    panel.putImageData(target, left, top);
  },

  // The panel's picture where the panel's drawing area lies, in layout pixels.
  snoutsum_page_panel_paint__deps: ['$snoutsumPage'],
  snoutsum_page_panel_paint: function (left, top, width, height) {
    const page = snoutsumPage;
    const s = page.scale;
    const x0 = Math.max(left, 0), y0 = Math.max(top, 0);
    const x1 = Math.min(left + width, page.width), y1 = Math.min(top + height, page.height);
    if (x1 <= x0 || y1 <= y0) return;
    page.context.drawImage(page.panel, x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s, x0, y0, x1 - x0, y1 - y0);
  },

  snoutsum_page_show_message: function (prompt, title) {
    const dialog = Module.page.dialog;
    dialog.querySelector('.dialog-title').textContent = UTF8ToString(title);
    dialog.querySelector('.dialog-text').textContent = UTF8ToString(prompt);
    dialog.showModal();
    dialog.querySelector('button').focus();
  },

  // The device pixel ratio changes with a zoom or a move to another screen;
  // a media query on the present ratio says when it stops holding.
  snoutsum_page_watch_ratio: function () {
    const watch = function () {
      const query = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      query.addEventListener(
        'change',
        function () {
          _snoutsum_ratio_changed();
          watch();
        },
        { once: true }
      );
    };
    watch();
  },

  // However the dialog goes (OK, Enter, Space, Escape), the game hears of it.
  snoutsum_page_listen_message: function () {
    Module.page.dialog.addEventListener('close', function () {
      _snoutsum_message_closed();
    });
  },
});
