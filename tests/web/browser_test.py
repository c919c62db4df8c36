#!/usr/bin/python3
"""The site played in headless Chromium over the DevTools protocol, as a
player meets it: real key and touch events, screenshots of the canvas.

    browser_test.py PART --site DIR --hog-xpm FILE [--window-picture TOOL]

PART is "play" (the caption, the title and its hard edges, the start key,
the cursor's walks and edges, Z, the climb, two games over dismissed with
Enter and Space, the frozen board, the title again pixel for pixel, the
canvas against the Qt window's picture with the glyphs masked), "more"
(games over dismissed with Escape and a click, a bad seed, zooms of 2 and 3
with the title's letters sharp and hard-edged at each, the touch buttons,
offline play through the service worker, a new version replacing the kept
one, nothing stored, nothing from elsewhere, a site without its program)
or "access" (a scripted gamepad plays a game: start, a move, a swap that
scores, held directions repeating, the dialog dismissed; what a screen reader
finds: the canvas's name, the score's live region quiet on ticks, the
dialog as an alert). Every part fails on any console error or warning."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from pictures import decode_png, name_shadow  # noqa: E402

CAPTION = "Snoutsum\u3000ver1.00"
WIDTH, HEIGHT = 233, 184
BLACK, WHITE, BLUE, RED = (0, 0, 0), (255, 255, 255), (0, 0, 255), (255, 0, 0)
GREY, TILE_BORDER = (128, 128, 128), (160, 160, 160)
SHADOW, NAME_PINK = (255, 100, 100), (255, 181, 183)
# Score 0: the pig passes the top after 1281 climb ticks of 16 ms.
GAME_OVER_AFTER = 20.496
SEED = 3

KEYS = {
    "Left": ("ArrowLeft", "ArrowLeft", 37, None),
    "Up": ("ArrowUp", "ArrowUp", 38, None),
    "Right": ("ArrowRight", "ArrowRight", 39, None),
    "Down": ("ArrowDown", "ArrowDown", 40, None),
    "Z": ("z", "KeyZ", 90, "z"),
    "X": ("x", "KeyX", 88, "x"),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Space": (" ", "Space", 32, " "),
    "Escape": ("Escape", "Escape", 27, None),
}

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def tile_rect(column, row):
    return 8 + 32 * (column - 1), 16 + 32 * (row - 1), 33, 33


def tile_colour(picture, column, row, scale=1):
    left, top, _, _ = tile_rect(column, row)
    return picture.at((left + 2) * scale, (top + 2) * scale)


def blue_tiles(picture):
    return [(c, r) for c in range(1, 5) for r in range(1, 6) if tile_colour(picture, c, r) == BLUE]


def red_tiles(picture):
    return [(c, r) for c in range(1, 5) for r in range(1, 6) if tile_colour(picture, c, r) == RED]


def hog_yellow_row(xpm_path):
    """The first row of the sprite with a hoof pixel: where the test finds
    the pig."""
    rows = [line.strip().strip('",') for line in open(xpm_path) if line.startswith('"')]
    width, height = map(int, rows[0].split()[:2])
    art = rows[-height:]
    yellow = next(line.split()[0] for line in rows[1:] if "#FFFF00" in line.upper())
    return next(y for y, line in enumerate(art) if yellow in line)


class Game:
    """One page of the game and what the test does with it."""

    def __init__(self, server, query="?seed=%d" % SEED, scale=1, touch=False, size=(400, 400), script=None):
        self.scale = scale
        self.browser = devtools.Browser(width=size[0], height=size[1], scale=scale)
        if touch:
            self.browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            self.browser.send("Emulation.setEmitTouchEventsForMouse", enabled=True, configuration="mobile")
        if script:
            # Run in the page before any script of its own.
            self.browser.send("Page.addScriptToEvaluateOnNewDocument", source=script)
        self.browser.navigate(server.url(query))

    def close(self):
        self.browser.close()

    def canvas_box(self):
        return self.browser.evaluate(
            "(() => { const r = document.getElementById('game').getBoundingClientRect();"
            " return {x: r.left, y: r.top, width: r.width, height: r.height}; })()")

    def shot(self):
        """The canvas as the screen shows it, in device pixels."""
        return decode_png(self.browser.screenshot(self.canvas_box()))

    def backing_store(self):
        """The canvas's own pixels, read back by the page."""
        url = self.browser.evaluate("document.getElementById('game').toDataURL('image/png')")
        import base64
        return decode_png(base64.b64decode(url.split(",", 1)[1]))

    def wait_for_title(self, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            picture = self.shot()
            if picture.find(NAME_PINK):
                time.sleep(0.1)  # the frame after the fonts and the first paint
                return self.shot()
            time.sleep(0.05)
        raise RuntimeError("the title never showed")

    def press(self, name, repeat=False):
        key, code, key_code, text = KEYS[name]
        self.browser.key(key, code, key_code, text, repeat)

    def dialog(self):
        return self.browser.evaluate(
            "(() => { const d = document.getElementById('message'); return {open: d.open,"
            " title: d.querySelector('.dialog-title').textContent,"
            " text: d.querySelector('.dialog-text').textContent,"
            " focus: document.activeElement && document.activeElement.id}; })()")

    def wait_for_dialog(self, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            if self.browser.evaluate("document.getElementById('message').open"):
                return time.monotonic()
            time.sleep(0.01)
        raise RuntimeError("no game-over dialog")

    def console_problems(self):
        self.browser.pump(0.2)
        return [entry for entry in self.browser.console if entry[0] in ("error", "warning", "exception", "assert")]


def hog_top(picture, yellow_row, scale=1):
    hooves = [(x, y) for x, y in picture.find((255, 255, 0))]
    return min(y for _, y in hooves) // scale - yellow_row


# The title panel covers the whole window: black, with hard-edged letters in
# exactly these colours and no blend of them.
TITLE_COLOURS = {BLACK, WHITE, SHADOW, NAME_PINK}


def split_blocks(picture, scale):
    """How many layout pixels are not one colour across their scale x scale
    block of device pixels: drawn finer than the layout."""
    return sum(1 for y in range(0, picture.height, scale) for x in range(0, picture.width, scale)
               if len({picture.at(x + i, y + j) for j in range(scale) for i in range(scale)}) > 1)


FLAT = {BLACK, BLUE, RED, GREY, TILE_BORDER, (132, 132, 132), (255, 148, 173), (255, 181, 173),
        (255, 222, 255), (255, 255, 0)}


def masked_difference(web, qt):
    """Pixels that differ where neither picture has a glyph: any pixel of a
    colour that no flat part of the window has, with one pixel round it, is
    a glyph's. Returns (differing, compared)."""
    glyph = set()
    for picture in (web, qt):
        for i, p in enumerate(picture.pixels):
            if p not in FLAT:
                x, y = i % picture.width, i // picture.width
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        glyph.add((x + dx, y + dy))
    differing = compared = 0
    for y in range(web.height):
        for x in range(web.width):
            if (x, y) in glyph:
                continue
            compared += 1
            differing += web.at(x, y) != qt.at(x, y)
    return differing, compared


def ink(picture, column, row):
    """The bright pixels of a tile's digit, inside its border, from the
    digit's own top-left corner."""
    left, top, width, height = tile_rect(column, row)
    found = {(x, y) for y in range(top + 1, top + height - 1) for x in range(left + 1, left + width - 1)
             if sum(picture.at(x, y)) > 3 * 160}
    if not found:
        return found
    # Where a host puts a digit in its tile is its own choice: each digit
    # is taken from its own top-left corner.
    x0 = min(x for x, _ in found)
    y0 = min(y for _, y in found)
    return {(x - x0, y - y0) for x, y in found}


def digits_differ(web, qt):
    """The tiles whose digit on the canvas is not the one the Qt window shows
    there. The two draw the same face through different rasterisers, so the
    digits are told apart, not matched pixel for pixel: each of the page's
    digits is taken for the Qt tile whose digit it is closest to, and that
    tile must show the same digit as the Qt tile at its place."""
    tiles = [(c, r) for c in range(1, 5) for r in range(1, 6)]
    qt_ink = {t: ink(qt, *t) for t in tiles}
    wrong = []
    for t in tiles:
        mine = ink(web, *t)
        nearest = min(tiles, key=lambda u: len(mine ^ qt_ink[u]))
        # One digit on black and on blue differs in its edge pixels only;
        # two digits differ in most of theirs.
        if len(qt_ink[nearest] ^ qt_ink[t]) > 0.3 * max(len(qt_ink[nearest]), len(qt_ink[t])):
            wrong.append(t)
    return wrong


def qt_picture(tool, keys, hog=None):
    if not tool:
        print("skip the Qt window's picture: no --window-picture", flush=True)
        return None
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "window.png")
        command = [tool, out, str(SEED)] + keys + (["--hog-top", str(hog)] if hog is not None else [])
        subprocess.run(command, check=True)
        return decode_png(open(out, "rb").read())


def game_over_and_dismiss(game, title, way, start_time, paused=0.0):
    opened = game.wait_for_dialog()
    after = opened - start_time
    expected = GAME_OVER_AFTER + paused
    check(expected - 0.5 < after < expected + 1.5,
          "the dialog opens %.3f s after the start key (about %.3f s at score 0, %.1f s of it hidden)" %
          (after, expected, paused))
    d = game.dialog()
    check(d["title"] == "GAME OVER" and d["text"] == "SCORE 0", "the dialog reads GAME OVER, SCORE 0: %r" % d)
    check(d["focus"] == "message-ok", "the OK button has the focus")
    frozen = game.backing_store()
    check(not frozen.find(NAME_PINK) and blue_tiles(frozen), "the board as at the last tick, not the title")
    for name in ("Left", "Z", "X", "Up"):
        game.press(name)
    time.sleep(0.5)
    check(game.backing_store() == frozen and game.dialog()["open"],
          "keys while the dialog is open change nothing and leave it open")
    if way == "click":
        box = game.browser.evaluate(
            "(() => { const r = document.getElementById('message-ok').getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            game.browser.send("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)
    else:
        game.press(way)
    time.sleep(0.3)
    check(not game.dialog()["open"], "%s dismisses the dialog" % way)
    again = game.shot()
    check(again == title, "after %s the title is back, pixel for pixel the first" % way)


def part_play(server, args):
    yellow_row = hog_yellow_row(args.hog_xpm)
    game = Game(server)
    try:
        b = game.browser
        check(b.evaluate("document.title") == CAPTION, "the page's title is the caption")
        check(b.evaluate("document.getElementById('caption').textContent") == CAPTION, "the title bar reads the caption")
        title = game.wait_for_title()
        check(b.evaluate("document.activeElement.id") == "game", "the canvas has the focus from the first moment")
        check((title.width, title.height) == (WIDTH, HEIGHT), "the canvas is %d x %d" % (title.width, title.height))
        pink = title.find(NAME_PINK)
        xs = [x for x, _ in pink]
        check(min(xs) > 0 and max(xs) < WIDTH - 4, "the name is whole, inside the window (%d to %d)" % (min(xs), max(xs)))
        found, misplaced = name_shadow(title, NAME_PINK, SHADOW)
        check(found > 100 and misplaced == 0, "the name's shadow: %d pixels, %d misplaced" % (found, misplaced))
        check(len(title.find(WHITE)) > 300, "the key list, the prompt and the credit in white")
        blends = set(title.pixels) - TITLE_COLOURS
        check(not blends, "the title's letters are hard-edged: no colour but theirs and black (%d others)" %
              len(blends))
        check(b.evaluate("scrollY") == 0, "the page has not scrolled")

        reference = qt_picture(args.window_picture, [])
        if reference:
            differing, compared = masked_difference(title, reference)
            check(differing == 0 and compared > 10000,
                  "the title equals the Qt window's, glyphs masked (%d of %d differ)" % (differing, compared))

        start = time.monotonic()
        game.press("X")
        time.sleep(0.3)
        board = game.shot()
        check(not board.find(NAME_PINK), "the start key hides the title")
        check(blue_tiles(board) == [(3, 4), (3, 5)], "the cursor starts at column 3, rows 4 and 5")

        walks = [(["Left"] * 3, [(1, 4), (1, 5)]), (["Up"] * 4, [(1, 1), (1, 2)]),
                 (["Right"] * 4, [(4, 1), (4, 2)]), (["Down"] * 4, [(4, 4), (4, 5)])]
        keys = ["X"]
        for names, where in walks:
            for i, name in enumerate(names):
                game.press(name, repeat=i > 0)  # held down: the browser's auto-repeats
            keys += names
            time.sleep(0.1)
            check(blue_tiles(game.shot()) == where, "%s x%d: the cursor at %s, stopped by the edge" %
                  (names[0], len(names), where))
        check(b.evaluate("scrollY") == 0 and b.evaluate("scrollX") == 0, "arrows do not scroll the page")

        before = game.shot()
        upper = before.crop(*tile_rect(4, 4))
        lower = before.crop(*tile_rect(4, 5))
        game.press("Z")
        keys.append("Z")
        time.sleep(0.1)
        after = game.shot()
        check(not red_tiles(after), "this swap makes no row of 10")
        check(upper != lower and after.crop(*tile_rect(4, 4)) == lower and after.crop(*tile_rect(4, 5)) == upper,
              "Z swaps the two tiles under the cursor")

        top = hog_top(after, yellow_row)
        reference = qt_picture(args.window_picture, keys, top)
        if reference:
            differing, compared = masked_difference(after, reference)
            check(differing == 0 and compared > 20000,
                  "in play the canvas equals the Qt window's with the pig at %d, glyphs masked (%d of %d differ)" %
                  (top, differing, compared))
            wrong = digits_differ(after, reference)
            check(not wrong, "?seed=%d deals the board --seed %d deals, swap included (wrong: %s)" % (SEED, SEED, wrong))
        time.sleep(1.0)
        check(hog_top(game.shot(), yellow_row) < top, "the pig climbs")

        game_over_and_dismiss(game, title, "Enter", start)
        start = time.monotonic()
        game.press("Down")  # any key starts play
        time.sleep(0.3)
        check(blue_tiles(game.shot()) == [(3, 4), (3, 5)], "an arrow key starts the second game, the cursor reset")
        game_over_and_dismiss(game, title, "Space", start)
        problems = game.console_problems()
        check(not problems, "no console error or warning: %r" % problems)
    finally:
        game.close()


def part_more(server, args):
    yellow_row = hog_yellow_row(args.hog_xpm)
    game = Game(server)
    try:
        b = game.browser
        title = game.wait_for_title()
        check(b.evaluate("getComputedStyle(document.getElementById('touch-keys')).display") == "none",
              "no touch buttons where the pointer is fine")
        for way in ("Escape", "click"):
            start = time.monotonic()
            game.press("X")
            paused = 0.0
            if way == "Escape":
                # The tab hidden for a while: the game waits, and the pig does
                # not leap when the tab is shown again.
                time.sleep(2)
                shot_at = time.monotonic()
                top = hog_top(game.shot(), yellow_row)
                other = b.send("Target.createTarget", url="about:blank")["targetId"]
                b.send("Target.activateTarget", targetId=other)
                hidden_at = time.monotonic()
                time.sleep(3)
                check(b.evaluate("document.visibilityState") == "hidden", "the tab is hidden")
                b.send("Page.bringToFront")
                shown_at = time.monotonic()
                paused = shown_at - hidden_at
                b.send("Target.closeTarget", targetId=other)
                time.sleep(0.1)
                climbed = top - hog_top(game.shot(), yellow_row)
                # 6.25 pixels a second at score 0 while shown, the grid's
                # catch-up of 8 ticks and a pixel of rounding; a leap over the
                # hidden time would be some 19 pixels more.
                shown = (hidden_at - shot_at) + (time.monotonic() - shown_at)
                check(climbed <= 6.25 * shown + 0.8 + 1,
                      "after %.1f s hidden the pig goes on where it was (%d px in %.2f s shown)" %
                      (paused, climbed, shown))
            game_over_and_dismiss(game, title, way, start, paused)
        check(b.evaluate("document.cookie") == "" and b.evaluate("localStorage.length + sessionStorage.length") == 0,
              "no cookie, nothing in the page's storage")
        check(b.evaluate("performance.getEntriesByType('resource').every(e => e.name.startsWith(location.origin))"),
              "every file comes from the page's own origin")
        # The protocol's own evaluations pass the policy by; what the page ran
        # itself did so under it, and a violation would be a console error.
        policy = b.evaluate("document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
        script_src = next(d for d in policy.split(";") if d.split()[0] == "script-src").split()[1:]
        check(script_src == ["'self'", "'wasm-unsafe-eval'"] and "default-src 'none'" in policy,
              "the page runs under a policy with no eval and no inline script: %s" % policy)
        problems = game.console_problems()
        check(not problems, "no console error or warning: %r" % problems)
    finally:
        game.close()

    # A window too small for the page: the page can scroll, and the keys
    # the game takes still do not scroll it.
    game = Game(server, size=(260, 150))
    try:
        b = game.browser
        # Half the canvas is below the fold: read from the canvas itself.
        end = time.time() + 10
        while not game.backing_store().find(NAME_PINK) and time.time() < end:
            time.sleep(0.05)
        scrollable = b.evaluate("document.documentElement.scrollHeight > innerHeight")
        # Focusing the canvas may have brought it into view: from there on,
        # nothing moves.
        where = b.evaluate("[scrollX, scrollY]")
        for name in ("X", "Down", "Down", "Space", "Right", "Down"):
            game.press(name)
        time.sleep(0.2)
        check(scrollable and b.evaluate("[scrollX, scrollY]") == where and
              blue_tiles(game.backing_store()) == [(4, 4), (4, 5)],
              "on a page that can scroll, arrows and Space do not scroll it, and play")
    finally:
        game.close()

    game = Game(server, "?seed=12abc")
    try:
        b = game.browser
        b.wait_for("!document.getElementById('error').hidden")
        line = b.evaluate("document.getElementById('error').textContent")
        check("seed" in line and "12abc" in line and "\n" not in line, "a bad seed gets one line: %r" % line)
        check(b.evaluate("document.getElementById('window').hidden"), "and no game")
    finally:
        game.close()

    # A zoom of 2: the backing store twice the size, every layout pixel an
    # exact 2 x 2 block, the text drawn at the full resolution.
    game = Game(server, scale=2)
    try:
        b = game.browser
        title2 = game.wait_for_title()
        check(b.evaluate("[document.getElementById('game').width, document.getElementById('game').height]") ==
              [2 * WIDTH, 2 * HEIGHT], "at zoom 2 the canvas holds 466 x 368 pixels")
        # A zoom on the title, where nothing else paints: the canvas follows,
        # there and back. A browser's zoom makes the page fewer CSS pixels
        # wide as it raises the ratio; so does this.
        titles = {2: title2}
        for factor in (3, 2):
            side = 400 * 2 // factor
            b.send("Emulation.setDeviceMetricsOverride", width=side, height=side, deviceScaleFactor=factor,
                   mobile=False)
            try:
                b.wait_for("document.getElementById('game').width === %d" % (factor * WIDTH), timeout=5)
                followed = True
            except RuntimeError:
                followed = False
            check(followed, "a zoom to %d on the title gives the canvas %d pixels a row" % (factor, factor * WIDTH))
            time.sleep(0.2)
            titles.setdefault(factor, game.shot())
        check(game.shot() == title2, "back at 2 the title is as it was")
        # The letters are drawn from their outlines at the device's
        # resolution, and still each device pixel is all letter or none.
        for factor, picture in sorted(titles.items()):
            check((picture.width, picture.height) == (factor * WIDTH, factor * HEIGHT),
                  "at zoom %d the screen shows %d x %d pixels" % (factor, factor * WIDTH, factor * HEIGHT))
            split = split_blocks(picture, factor)
            check(split > 100, "at zoom %d the title's letters are drawn at the device's resolution "
                  "(%d split blocks)" % (factor, split))
            blends = set(picture.pixels) - TITLE_COLOURS
            check(not blends, "at zoom %d the title's letters are hard-edged: no colour but theirs and black "
                  "(%d others)" % (factor, len(blends)))
        game.press("X")
        for name in ("Left", "Up"):
            game.press(name)
        time.sleep(0.2)
        board = game.shot()
        split = 0
        checked = 0
        for y in range(0, board.height, 2):
            for x in range(0, board.width, 2):
                block = {board.at(x, y), board.at(x + 1, y), board.at(x, y + 1), board.at(x + 1, y + 1)}
                if block <= FLAT:
                    checked += 1
                    split += len(block) > 1
        check(checked > 30000 and split == 0,
              "in play every flat layout pixel is an exact 2 x 2 block (%d of %d split)" % (split, checked))
        check([(c, r) for c in range(1, 5) for r in range(1, 6) if tile_colour(board, c, r, 2) == BLUE] ==
              [(2, 3), (2, 4)], "the cursor moved at zoom 2")
        problems = game.console_problems()
        check(not problems, "no console error or warning at zoom 2 and 3: %r" % problems)
    finally:
        game.close()

    # A touch screen: the buttons show, and a tap is a key.
    game = Game(server, touch=True)
    try:
        b = game.browser
        game.wait_for_title()
        check(b.evaluate("getComputedStyle(document.getElementById('touch-keys')).display") != "none",
              "the touch buttons show on a touch screen")

        def tap(button):
            r = b.evaluate("(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % button)
            point = [dict(x=r[0], y=r[1], id=1)]
            b.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
            b.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

        tap("key-left")
        time.sleep(0.3)
        board = game.shot()
        check(not board.find(NAME_PINK) and blue_tiles(board) == [(3, 4), (3, 5)], "a tap on ← starts play")
        tap("key-left")
        tap("key-up")
        time.sleep(0.3)
        check(blue_tiles(game.shot()) == [(2, 3), (2, 4)], "taps on ← and ↑ move the cursor")
        problems = game.console_problems()
        check(not problems, "no console error or warning with touch: %r" % problems)
    finally:
        game.close()

    # Offline: the service worker keeps the site from the first visit.
    game = Game(server)
    try:
        b = game.browser
        game.wait_for_title()
        b.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        b.navigate(server.url("?seed=%d" % SEED))
        b.wait_for("navigator.serviceWorker.controller !== null")
        server.stop()
        b.navigate(server.url("?seed=%d" % SEED))
        title = game.wait_for_title()
        check(bool(title.find(NAME_PINK)), "with the server stopped, the page loads from the service worker")
        game.press("X")
        time.sleep(0.3)
        check(blue_tiles(game.shot()) == [(3, 4), (3, 5)], "and the game plays offline")
        problems = [p for p in game.console_problems() if "ERR_CONNECTION_REFUSED" not in p[1]]
        check(not problems, "no console error or warning offline: %r" % problems)
    finally:
        game.close()


# A gamepad the test plays, standing in for the browser's: the one thing the
# protocol cannot press is a real pad's button. It is connected and held as
# the test says; the page reads it, as any pad, through
# navigator.getGamepads(), which counts how often it is asked.
SCRIPTED_PAD = r"""
(() => {
  const buttons = [];
  for (let i = 0; i < 17; ++i) buttons.push({pressed: false, touched: false, value: 0});
  const pad = {id: 'Scripted pad (STANDARD GAMEPAD)', index: 0, connected: false, mapping: 'standard',
               timestamp: 0, axes: [0, 0, 0, 0], buttons: buttons};
  const fire = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', {value: pad});
    window.dispatchEvent(event);
  };
  window.scriptedPad = {
    samples: 0,
    connect() { pad.connected = true; fire('gamepadconnected'); },
    disconnect() { pad.connected = false; fire('gamepaddisconnected'); },
    hold(held, x, y) {
      buttons.forEach((b, i) => { b.pressed = b.touched = held.includes(i); b.value = b.pressed ? 1 : 0; });
      pad.axes[0] = x;
      pad.axes[1] = y;
      pad.timestamp = performance.now();
    },
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {configurable: true, writable: true,
    value: function () { ++window.scriptedPad.samples; return [pad.connected ? pad : null, null, null, null]; }});
})();
"""
PAD_BOTTOM, PAD_START, PAD_LEFT, PAD_RIGHT = 0, 9, 14, 15


def ax_nodes(browser, role):
    """The page's accessibility tree as a screen reader gets it: the nodes
    of one role, with their name, description and properties."""
    found = []
    for node in browser.send("Accessibility.getFullAXTree")["nodes"]:
        if node.get("ignored") or node.get("role", {}).get("value") != role:
            continue
        found.append(dict({p["name"]: p["value"].get("value") for p in node.get("properties", [])},
                          name=node.get("name", {}).get("value", ""),
                          description=node.get("description", {}).get("value", "")))
    return found


def part_access(server, args):
    """The other ways into the game: a gamepad plays it, and a screen reader
    hears what the canvas cannot tell it."""
    yellow_row = hog_yellow_row(args.hog_xpm)
    game = Game(server, script=SCRIPTED_PAD)
    try:
        b = game.browser
        title = game.wait_for_title()
        b.send("Accessibility.enable")
        canvas = ax_nodes(b, "application")
        check(len(canvas) == 1 and canvas[0]["name"].startswith("Snoutsum:") and "tiles" in canvas[0]["name"] and
              "pig" in canvas[0]["name"] and canvas[0].get("focused"),
              "the canvas is named by the game and what it shows, and has the focus: %r" % canvas)
        check(len(canvas) == 1 and "arrow keys" in canvas[0]["description"] and "Z" in canvas[0]["description"],
              "and described by the game's keys: %r" % canvas)
        status = ax_nodes(b, "status")
        check(len(status) == 1 and status[0].get("live") == "polite", "one polite live region: %r" % status)

        def news():
            return b.evaluate("document.getElementById('news').textContent")

        def pad(held=(), x=0, y=0, seconds=0.15):
            b.evaluate("scriptedPad.hold(%r, %r, %r)" % (list(held), x, y))
            time.sleep(seconds)

        samples = b.evaluate("scriptedPad.samples")
        time.sleep(0.5)
        check(b.evaluate("scriptedPad.samples") == samples <= 1,
              "with no pad the still title samples none (%d at start-up)" % samples)

        b.evaluate("scriptedPad.connect()")
        pad([PAD_START])
        pad()
        board = game.shot()
        check(not board.find(NAME_PINK) and blue_tiles(board) == [(3, 4), (3, 5)],
              "the pad's Start starts play, the cursor where it starts")
        pad([PAD_LEFT], seconds=0.1)
        pad()
        check(blue_tiles(game.shot()) == [(2, 4), (2, 5)], "a tap on the d-pad moves the cursor one step")
        check(news() == "", "no score is announced before one is scored: %r" % news())
        pad([PAD_BOTTOM], seconds=0.1)
        pad()
        # Seed 3 deals 4 4 1 2 over 2 2 1 3 in rows 4 and 5.
        check(red_tiles(game.shot()) == [(c, 5) for c in range(1, 5)],
              "the bottom face button swaps: row 5 adds up to 10 and is cleared")
        try:
            b.wait_for("document.getElementById('news').textContent === 'Score 1'", timeout=5)
        except RuntimeError:
            pass
        check(news() == "Score 1", "the live region says the new score once the pig climbs again: %r" % news())

        b.evaluate("window.newsChanges = 0; new MutationObserver(r => { newsChanges += r.length; })"
                   ".observe(document.getElementById('news'),"
                   " {childList: true, characterData: true, subtree: true, attributes: true}); true")
        top = hog_top(game.shot(), yellow_row)
        time.sleep(1)
        check(hog_top(game.shot(), yellow_row) < top and b.evaluate("newsChanges") == 0,
              "a second of climbing ticks with no new score leaves the live region alone")

        pad(x=0, y=-1, seconds=1.2)
        pad()
        check(blue_tiles(game.shot()) == [(2, 1), (2, 2)], "the stick held up repeats the cursor to the top")
        pad([PAD_RIGHT], seconds=1.2)
        pad()
        check(blue_tiles(game.shot()) == [(4, 1), (4, 2)], "the d-pad held right repeats it to the edge")

        game.wait_for_dialog()
        d = game.dialog()
        check(d["title"] == "GAME OVER" and d["text"] == "SCORE 1", "the dialog reads GAME OVER, SCORE 1: %r" % d)
        alert = ax_nodes(b, "alertdialog")
        check(len(alert) == 1 and alert[0]["name"] == "GAME OVER" and alert[0]["description"] == "SCORE 1",
              "a screen reader meets the dialog as an alert named GAME OVER, described SCORE 1: %r" % alert)
        check(news() == "Score 1" and b.evaluate("newsChanges") == 0,
              "up to the game's end the live region said nothing more: %r" % news())

        pad([PAD_BOTTOM], seconds=0.5)
        check(not game.dialog()["open"], "the bottom face button dismisses the dialog")
        pad()
        check(game.shot() == title, "and the title is back, the button's press not taken for a start key")
        pad([PAD_START])
        pad()
        board = game.shot()
        check(not board.find(NAME_PINK) and blue_tiles(board) == [(3, 4), (3, 5)],
              "a new press of Start starts the next game")
        try:
            b.wait_for("document.getElementById('news').textContent === 'Score 0'", timeout=2)
        except RuntimeError:
            pass
        check(news() == "Score 0", "its first tick announces the score back at 0: %r" % news())

        b.evaluate("scriptedPad.disconnect()")
        time.sleep(0.2)
        samples = b.evaluate("scriptedPad.samples")
        top = hog_top(game.shot(), yellow_row)
        time.sleep(0.5)
        check(b.evaluate("scriptedPad.samples") == samples and hog_top(game.shot(), yellow_row) < top,
              "with the pad gone, the game's frames go on without sampling pads")
        problems = game.console_problems()
        check(not problems, "no console error or warning with a pad: %r" % problems)
    finally:
        game.close()


def part_update(args):
    """A new version of the site replaces the kept one: the copy of the site
    served here is changed as a new build changes it (a file, and the
    worker's cache name with it), and the next visits get the new one,
    online and then offline."""
    folder = tempfile.mkdtemp(prefix="snoutsum-site-")
    site = os.path.join(folder, "site")
    shutil.copytree(args.site, site)
    server = devtools.Server(site).start()
    game = Game(server)
    try:
        b = game.browser
        game.wait_for_title()
        b.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        old_caches = b.evaluate("caches.keys()", await_promise=True)
        check(len(old_caches) == 1, "the first visit keeps the site in one cache: %r" % old_caches)
        with open(os.path.join(site, "page.css"), "a") as f:
            f.write("/* the next version */\n")
        worker = os.path.join(site, "sw.js")
        text = open(worker).read()
        open(worker, "w").write(text.replace(old_caches[0], old_caches[0] + "-next"))
        b.navigate(server.url("?seed=%d" % SEED))
        try:
            b.wait_for("caches.keys().then(k => k.join() === %r)" % (old_caches[0] + "-next"), timeout=20,
                       await_promise=True)
            replaced = True
        except RuntimeError:
            replaced = False
        check(replaced, "the next visit's worker keeps the new version and drops the old")
        server.stop()
        b.navigate(server.url("?seed=%d" % SEED))
        game.wait_for_title()
        css = b.evaluate("fetch('page.css').then(r => r.text())", await_promise=True)
        check(css.endswith("/* the next version */\n"), "offline, the new version is what is served")
        problems = [p for p in game.console_problems() if "ERR_CONNECTION_REFUSED" not in p[1]]
        check(not problems, "no console error or warning across the update: %r" % problems)
    finally:
        game.close()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def part_broken(args):
    """A site whose program is missing (a broken upload, a server that
    refuses it): one line on the page instead of the game."""
    folder = tempfile.mkdtemp(prefix="snoutsum-site-")
    site = os.path.join(folder, "site")
    shutil.copytree(args.site, site)
    os.remove(os.path.join(site, "snoutsum.wasm"))
    server = devtools.Server(site).start()
    game = Game(server)
    try:
        b = game.browser
        try:
            b.wait_for("!document.getElementById('error').hidden")
        except RuntimeError:
            pass
        line = b.evaluate("document.getElementById('error').textContent")
        check(not b.evaluate("document.getElementById('error').hidden") and line and "\n" not in line and
              b.evaluate("document.getElementById('window').hidden"),
              "without its program the page shows one line instead of the game: %r" % line)
    finally:
        game.close()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("part", choices=["play", "more", "access"])
    parser.add_argument("--site", required=True)
    parser.add_argument("--hog-xpm", required=True)
    parser.add_argument("--window-picture")
    args = parser.parse_args()
    server = devtools.Server(args.site).start()
    try:
        {"play": part_play, "more": part_more, "access": part_access}[args.part](server, args)
    finally:
        server.stop()
    if args.part == "more":
        part_update(args)
        part_broken(args)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
