// The page's side of the web host: the canvas painter's drawing
// (canvas_painter.cpp), the page's fit, the game-over dialog and the live
// region a screen reader hears the score from (web_host.cpp). Linked into the program's glue with --js-library; the
// page (page.js) hands in the canvas, the window's parts, the touch keys,
// the dialog, the font families and its measurements through Module.page.
mergeInto(LibraryManager.library, {
  $snoutsumPage: {
    scale: 1,
    context: null,
    pictures: [], // canvases, by the painter's number for each
    colour: function (rgb) {
      return '#' + (rgb | 0x1000000).toString(16).slice(1);
    },
    font: function (face, pixels, bold, italic) {
      const family = face === 1 ? Module.page.titleFamily : Module.page.tileFamily;
      return (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + pixels + 'px ' + family;
    },
    // The box a hard-edged line is drawn in, from the context's font, with
    // `em` the font's size in device pixels: the line's top on a whole
    // device pixel with the baseline a whole ascent below it, and room for an
    // italic's lean and a bold's thickening past its advance, `em` to the
    // left of where it starts.
    lineBox: function (context, line, em) {
      const metrics = context.measureText(line);
      const ascent = Math.ceil(metrics.fontBoundingBoxAscent);
      return {
        ascent: ascent,
        width: Math.ceil(metrics.width) + 2 * em,
        height: ascent + Math.ceil(metrics.fontBoundingBoxDescent) + em,
      };
    },
    // A hard-edged line drawn on the game's canvas, whose transform is the
    // identity, whose clip is the panel's and whose font is the line's, with
    // its top-left corner at (x, y) in device pixels.
    //
    // Where the browser has canvas filters the letters are drawn through one
    // of the page's (hardEdges), which cuts their coverage at half and gives
    // what is left the colour: nothing is read back from a canvas, which
    // costs far more than the drawing. The filter works on what the clip
    // leaves: the line's own box rather than the whole canvas.
    filteredLine: function (context, line, em, rgb, x, y) {
      const box = snoutsumPage.lineBox(context, line, em);
      context.fillStyle = '#fff';
      context.textBaseline = 'alphabetic';
      context.textAlign = 'left';
      context.filter = snoutsumPage.hardEdges(rgb);
      context.beginPath();
      context.rect(x - em, y, box.width, box.height);
      context.clip();
      context.fillText(line, x, y + box.ascent);
    },
    // The filter that makes white letters hard-edged in a colour, made in
    // the page's picture of filters (index.html) the first time the colour
    // is asked for: one table for each channel, in one pass, the colour's own
    // value whatever comes in and the coverage cut at half (a pixel of alpha
    // 128 of 255 is in). The colour comes from the filter whole, never from
    // the letters' own pixels, which the filter would read with their alpha
    // divided out and rounded.
    hardEdges: function (rgb) {
      const id = 'hard-edges-' + snoutsumPage.colour(rgb).slice(1);
      if (!document.getElementById(id)) {
        const svg = 'http://www.w3.org/2000/svg';
        const make = function (parent, name, attributes) {
          const element = document.createElementNS(svg, name);
          for (const key in attributes) element.setAttribute(key, attributes[key]);
          parent.appendChild(element);
          return element;
        };
        const filter = make(document.getElementById('filters'), 'filter', {
          id: id,
          'color-interpolation-filters': 'sRGB',
        });
        const tables = make(filter, 'feComponentTransfer', {});
        // A quarter above each channel's own value: a filter's table may
        // cut its values to whole levels (Chromium's does) or round them,
        // and lands on the value either way.
        [16, 8, 0].forEach(function (shift, i) {
          const value = (((rgb >> shift) & 255) + 0.25) / 255;
          make(tables, 'feFunc' + 'RGB'[i], { type: 'discrete', tableValues: String(value) });
        });
        make(tables, 'feFuncA', { type: 'discrete', tableValues: '0 1' });
      }
      return 'url(#' + id + ')';
    },
    // Without canvas filters (Safari), the same cut made by hand: the line
    // drawn white on a scratch canvas, read back, and its covered pixels
    // written in the colour on a canvas of the line's own, which is kept:
    // the title is painted again on every change while it shows. The
    // canvas the game shows is never read back. (The lines are kept in a
    // Map made on first use: the library's objects are written out as
    // text, which a Map does not survive.)
    lines: null,
    readBackLine: function (context, line, em, rgb, x, y) {
      const page = snoutsumPage;
      if (!page.lines) page.lines = new Map();
      const font = context.font;
      const key = rgb + ' ' + font + ' ' + line;
      let letters = page.lines.get(key);
      if (!letters) {
        // No more than any screen of the game needs.
        if (page.lines.size >= 64) page.lines.clear();
        const box = page.lineBox(context, line, em);
        const width = box.width, height = box.height;
        const smooth = page.canvas(width, height).getContext('2d', { willReadFrequently: true });
        smooth.font = font;
        smooth.fillStyle = '#fff';
        smooth.textBaseline = 'alphabetic';
        smooth.fillText(line, em, box.ascent);
        const coverage = smooth.getImageData(0, 0, width, height).data;
        const hard = new ImageData(width, height);
        const r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
        for (let i = 0; i < width * height; ++i) {
          if (coverage[4 * i + 3] < 128) continue;
          hard.data[4 * i] = r;
          hard.data[4 * i + 1] = g;
          hard.data[4 * i + 2] = b;
          hard.data[4 * i + 3] = 255;
        }
        letters = page.canvas(width, height);
        letters.getContext('2d').putImageData(hard, 0, 0);
        page.lines.set(key, letters);
      }
      context.drawImage(letters, x - em, y);
    },
    canvas: function (width, height) {
      const c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      return c;
    },
  },

  // The viewport as page.js last measured it, in device pixels: its CSS
  // size times the ratio, which is what the browser paints at. (A
  // ResizeObserver's devicePixelContentBoxSize says the same on a plain
  // screen, but keeps the screen's own ratio under Chromium's device
  // emulation, and Safari has none.) 0 until the first measurement.
  snoutsum_page_viewport_width: function () {
    return Math.round(Module.page.viewport.width * (window.devicePixelRatio || 1));
  },
  snoutsum_page_viewport_height: function () {
    return Math.round(Module.page.viewport.height * (window.devicePixelRatio || 1));
  },

  snoutsum_page_device_ratio: function () {
    return window.devicePixelRatio || 1;
  },

  // A touch screen: the touch keys show.
  snoutsum_page_coarse_pointer: function () {
    return Module.page.coarsePointer.matches ? 1 : 0;
  },

  // page.js measures from the start; from now on each new measurement, a
  // new ratio (a zoom, a move to another screen) or another pointer reaches
  // the game, which fits the page anew.
  snoutsum_page_watch_viewport: function () {
    Module.page.onViewport = function () {
      _snoutsum_viewport_changed();
    };
  },

  // The fit's sizes (screen/fit.h) in CSS pixels: the layout pixel, the
  // window's border, where the window is, its drawing area and caption bar,
  // whether it all fits the viewport, and whether and where the touch keys
  // are. The rest of the window and of the dialog is sized in layout pixels
  // through --unit (page.css).
  snoutsum_page_layout: function (unit, border, left, top, width, height, caption, fits, keys, crossLeft, crossTop,
                                  crossSide, zLeft, zTop, zSide) {
    const page = Module.page;
    const root = document.documentElement;
    root.style.setProperty('--unit', unit + 'px');
    root.classList.toggle('fits', fits !== 0);
    const frame = page.window.style;
    frame.left = left + 'px';
    frame.top = top + 'px';
    frame.width = width + 'px';
    frame.borderWidth = border + 'px';
    page.caption.style.height = caption + 'px';
    page.canvas.style.width = width + 'px';
    page.canvas.style.height = height + 'px';
    page.window.classList.add('placed');
    page.touchKeys.hidden = !keys;
    if (!keys) return;
    const place = function (element, x, y, side) {
      element.style.left = x + 'px';
      element.style.top = y + 'px';
      element.style.width = side + 'px';
      element.style.height = side + 'px';
    };
    place(page.cross, crossLeft, crossTop, crossSide);
    place(page.keyZ, zLeft, zTop, zSide);
  },

  // The backing store: scale device pixels to a layout pixel. Its size on
  // the page is the fit's (snoutsum_page_layout).
  snoutsum_page_set_scale__deps: ['$snoutsumPage'],
  snoutsum_page_set_scale: function (scale, width, height) {
    const page = snoutsumPage;
    const canvas = Module.page.canvas;
    page.scale = scale;
    canvas.width = width * scale;
    canvas.height = height * scale;
    page.context = canvas.getContext('2d', { alpha: false });
    page.context.imageSmoothingEnabled = false;
    page.context.setTransform(scale, 0, 0, scale, 0, 0);
  },

  // A picture's opaque pixels, row by row, as the next number's.
  snoutsum_page_add_picture__deps: ['$snoutsumPage'],
  snoutsum_page_add_picture: function (rgba, width, height) {
    const picture = snoutsumPage.canvas(width, height);
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4)), width, height);
    picture.getContext('2d').putImageData(pixels, 0, 0);
    snoutsumPage.pictures.push(picture);
  },

  // Each of its pixels a layout pixel: an exact block, never smoothed.
  snoutsum_page_picture__deps: ['$snoutsumPage'],
  snoutsum_page_picture: function (number, left, top) {
    const picture = snoutsumPage.pictures[number];
    snoutsumPage.context.drawImage(picture, left, top, picture.width, picture.height);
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
  snoutsum_page_text: function (text, length, face, pixels, bold, italic, rgb, left, top, width, height, align) {
    const page = snoutsumPage;
    const context = page.context;
    const line = UTF8ToString(text, length);
    if (line === '') return;
    context.font = page.font(face, pixels, bold, italic);
    context.fillStyle = page.colour(rgb);
    context.textBaseline = 'alphabetic';
    context.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
    const metrics = context.measureText(line);
    const ascent = metrics.fontBoundingBoxAscent;
    const descent = metrics.fontBoundingBoxDescent;
    const x = align === 1 ? left + width / 2 : align === 2 ? left + width : left;
    context.fillText(line, x, top + (height - ascent - descent) / 2 + ascent);
  },

  // A hard-edged line whose top-left corner is at (x, y) in layout pixels,
  // painted only inside the clip rectangle, at the canvas's full resolution
  // on whole device pixels: each pixel of a letter is opaque, in the colour,
  // where the outline covers at least half of it, and the canvas is left as
  // it was elsewhere, so the background shows between the letters.
  snoutsum_page_text_at__deps: ['$snoutsumPage'],
  snoutsum_page_text_at: function (text, length, face, pixels, bold, italic, rgb, x, y, clipLeft, clipTop,
                                   clipWidth, clipHeight) {
    const page = snoutsumPage;
    const line = UTF8ToString(text, length);
    if (line === '' || clipWidth <= 0 || clipHeight <= 0) return;
    const scale = page.scale;
    const context = page.context;
    context.save();
    context.beginPath();
    context.rect(clipLeft, clipTop, clipWidth, clipHeight);
    context.clip();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.font = page.font(face, pixels * scale, bold, italic);
    if ('filter' in context) page.filteredLine(context, line, pixels * scale, rgb, x * scale, y * scale);
    else page.readBackLine(context, line, pixels * scale, rgb, x * scale, y * scale);
    context.restore();
  },

  snoutsum_page_show_message: function (prompt, title) {
    const dialog = Module.page.dialog;
    dialog.querySelector('.dialog-title').textContent = UTF8ToString(title);
    dialog.querySelector('.dialog-text').textContent = UTF8ToString(prompt);
    dialog.showModal();
    dialog.querySelector('button').focus();
  },

  // Touches on a touch key and on the game. Each is the game's: not
  // cancelled, the browser would make mouse events and a click of it, or
  // scroll. A touch the browser no longer lets the page cancel (it has
  // begun to scroll, or the page answered too late on a busy machine) is
  // not asked to be.
  $snoutsumHold: function (event) {
    if (event.cancelable) event.preventDefault();
  },
  snoutsum_page_listen_key__deps: ['$snoutsumHold'],
  snoutsum_page_listen_key: function (selector, code) {
    document.querySelector(UTF8ToString(selector)).addEventListener(
      'touchstart',
      function (event) {
        snoutsumHold(event);
        _snoutsum_touch_key(code);
      },
      { passive: false }
    );
  },
  snoutsum_page_listen_game_touches__deps: ['$snoutsumHold'],
  snoutsum_page_listen_game_touches: function () {
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type, kind) {
      Module.page.canvas.addEventListener(
        type,
        function (event) {
          snoutsumHold(event);
          for (const touch of event.changedTouches) {
            _snoutsum_game_touch(kind, touch.identifier, touch.clientX, touch.clientY, event.timeStamp);
          }
        },
        { passive: false }
      );
    });
  },

  // However the dialog goes (OK, Enter, Space, Escape), the game hears of it.
  snoutsum_page_listen_message: function () {
    Module.page.dialog.addEventListener('close', function () {
      _snoutsum_message_closed();
    });
  },

  // The dialog closed by the game's side: a gamepad's button, as OK.
  snoutsum_page_close_message: function () {
    Module.page.dialog.close();
  },

  // What a screen reader is told: the page's polite live region (index.html),
  // which the game writes only when there is something new to say.
  snoutsum_page_announce: function (text) {
    document.getElementById('news').textContent = UTF8ToString(text);
  },
});
