#!/usr/bin/python3
"""The site played in headless Chromium over the DevTools protocol, as a
player meets it: real key and touch events, screenshots of the canvas.

    browser_test.py PART --site DIR --hog-xpm FILE [--window-picture TOOL]
    browser_test.py screenshots --site DIR --out DIR

PART is "play" (the caption, the title and its hard edges, the start key,
the cursor's walks and edges, Z, the climb, two games over dismissed with
Enter and Space, the frozen board, the title again pixel for pixel, the
canvas against the Qt window's picture with the glyphs masked), "more"
(games over dismissed with Escape and a click, a bad seed, a move to a
screen of another ratio and a zoom, with the title's letters sharp and
hard-edged at each scale, the site's pictures of an install against what
the game shows where they are taken, the title drawn without canvas
filters, the touch buttons, the app's manifest
and icons, offline play through the service worker and what it keeps, a
cached start against a server that never answers, a new version replacing
the kept one, nothing stored, nothing from elsewhere, a site without its
WebAssembly or its glue, a stylesheet that comes late) or "fit" (the game at its largest whole scale on desktops and
phones, upright and sideways, at ratios of 1, 1.5, 2.625 and 3: the canvas
on whole device pixels, every layout pixel an exact block, nothing to
scroll and nothing cut, the caption bar and the dialog at the game's scale,
the touch keys' sizes and places; a resize and a rotation in play; swipes
and taps as keys) or "access" (a scripted gamepad plays a game: start, a
move, a swap that scores, held directions repeating, the dialog dismissed;
what a screen reader finds: the canvas's name, the score's live region
quiet on ticks, the dialog as an alert). Every part fails on any console
error or warning.

"screenshots" takes the site's pictures of an install (the canvas at 2,
466 x 368, on the title and in play) and writes them into DIR as title.png
and play.png: app/web/site/screenshots/ in the sources, whenever the game's
drawing changes (the "more" part says when)."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from pictures import Picture, decode_png, encode_png, name_shadow  # noqa: E402

CAPTION = "Snoutsum\u3000ver1.00"
WIDTH, HEIGHT = 233, 184
BLACK, WHITE, BLUE, RED = (0, 0, 0), (255, 255, 255), (0, 0, 255), (255, 0, 0)
GREY, TILE_BORDER = (128, 128, 128), (160, 160, 160)
SHADOW, NAME_PINK = (255, 100, 100), (255, 181, 183)
# Score 0: the pig passes the top after 1281 climb ticks of 16 ms.
GAME_OVER_AFTER = 20.496
SEED = 3

# The site's pictures of an install: the canvas at 2 (466 x 368, as an
# install dialog asks at least 320 a side), the title, and play after these
# keys with the pig let climb a little way. Only the pig's place differs
# from one taking to the next: the band of the pole, between the tiles and
# the score, x from 137 to 183. The page fits the game to its viewport: on
# a screen of ratio 2, 300 x 300 CSS pixels are 600 x 600 device pixels,
# which hold the window at 2 with its border (470 x 414) and not at 3 (699
# wide). The scene at 2 is the same whatever the page's size.
SHOT_SCALE = 2
SHOT_RATIO = 2
SHOT_VIEWPORT = (300, 300)
SHOT_KEYS = ["X", "Left", "Up"]
SHOT_CLIMB = 3.0
POLE_BAND = (137, 184)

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


def blue_tiles(picture, scale=1):
    return [(c, r) for c in range(1, 5) for r in range(1, 6) if tile_colour(picture, c, r, scale) == BLUE]


def red_tiles(picture, scale=1):
    return [(c, r) for c in range(1, 5) for r in range(1, 6) if tile_colour(picture, c, r, scale) == RED]


def scaled_tile(picture, column, row, scale):
    """A tile as the screen shows it at that scale."""
    return picture.crop(*(scale * v for v in tile_rect(column, row)))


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

    def __init__(self, server, query="?seed=%d" % SEED, scale=1, touch=False, size=(400, 400), script=None,
                 held=None):
        self.scale = scale
        self.browser = devtools.Browser(width=size[0], height=size[1], scale=scale)
        if touch:
            self.set_touch(True)
        if script:
            # Run in the page before any script of its own.
            self.browser.send("Page.addScriptToEvaluateOnNewDocument", source=script)
        if held:
            self.load_holding(server.url(query), held)
        else:
            self.browser.navigate(server.url(query))

    def load_holding(self, url, held, seconds=1.0):
        """Loads the page with the file whose address ends in `held` held
        back for a while, as a slow network may, while the rest comes."""
        b = self.browser
        b.send("Fetch.enable", patterns=[dict(urlPattern="*" + held)])
        b.events = []
        b.send("Page.navigate", url=url)
        end = time.time() + 10
        paused = None
        while paused is None:
            if time.time() > end:
                raise RuntimeError("%s was never asked for" % held)
            b.pump(0.05)
            paused = next((e for e in b.events if e.get("method") == "Fetch.requestPaused"), None)
        b.pump(seconds)
        b.send("Fetch.continueRequest", requestId=paused["params"]["requestId"])
        b.send("Fetch.disable")
        b.wait_for("document.readyState === 'complete'")

    def set_touch(self, on):
        self.browser.send("Emulation.setTouchEmulationEnabled", enabled=on, maxTouchPoints=5)
        self.browser.send("Emulation.setEmitTouchEventsForMouse", enabled=on, configuration="mobile")

    def resize(self, size, ratio, touch=False):
        """The viewport's CSS size and ratio as a phone's (touch) or a
        desktop's; with the browser's own scale, a real ratio."""
        params = dict(width=size[0], height=size[1], deviceScaleFactor=ratio, mobile=touch)
        if touch:
            portrait = size[1] >= size[0]
            params["screenOrientation"] = dict(type="portraitPrimary" if portrait else "landscapePrimary",
                                               angle=0 if portrait else 90)
        self.browser.send("Emulation.setDeviceMetricsOverride", **params)
        # Headless, a ratio alone draws no frame, and the page hears of a new
        # ratio (its media query) with the frame that has it, as a screen
        # of another ratio draws one: a screenshot asks for it.
        self.browser.screenshot(dict(x=0, y=0, width=1, height=1))

    def close(self):
        self.browser.close()

    def canvas_box(self):
        """The canvas's box in CSS pixels, its corners taken to the nearest
        device pixel: the box the browser reports is good to a 64th of a
        pixel, and a screenshot's clip must not start a pixel early."""
        return self.browser.evaluate(
            "(() => { const r = document.getElementById('game').getBoundingClientRect();"
            " const d = devicePixelRatio, at = (v) => Math.round(v * d) / d;"
            " return {x: at(r.left), y: at(r.top), width: at(r.right) - at(r.left),"
            " height: at(r.bottom) - at(r.top)}; })()")

    def canvas_point(self, dx=0, dy=0):
        """A point on the canvas in CSS pixels, from its centre."""
        box = self.canvas_box()
        return box["x"] + box["width"] / 2 + dx, box["y"] + box["height"] / 2 + dy

    def touch_path(self, points):
        """One finger down at the first point, through the others, and up."""
        b = self.browser
        b.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(x=points[0][0], y=points[0][1], id=1)])
        for x, y in points[1:]:
            b.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[dict(x=x, y=y, id=1)])
        b.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def swipe(self, direction, length=40):
        """A swipe across the canvas's middle, in three moves."""
        dx, dy = {"Left": (-1, 0), "Right": (1, 0), "Up": (0, -1), "Down": (0, 1)}[direction]
        x, y = self.canvas_point()
        self.touch_path([(x + dx * length * i / 3, y + dy * length * i / 3) for i in range(4)])

    def tap(self, element_id=None):
        if element_id:
            x, y = self.browser.evaluate(
                "(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % element_id)
        else:
            x, y = self.canvas_point()
        self.touch_path([(x, y)])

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


# How far the page has scrolled: the document, and the element that holds
# the game over the viewport, which scrolls when the game does not fit.
SCROLLED = ("[scrollX, scrollY, document.getElementById('viewport').scrollLeft,"
            " document.getElementById('viewport').scrollTop]")


def hog_top(picture, yellow_row, scale=1):
    hooves = [(x, y) for x, y in picture.find((255, 255, 0))]
    return min(y for _, y in hooves) // scale - yellow_row


def take_screenshots(server):
    """The title and play as the site's pictures of an install show them."""
    game = Game(server, scale=SHOT_RATIO, size=SHOT_VIEWPORT)
    try:
        game.wait_for_title()
        title = game.backing_store()
        if (title.width, title.height) != (SHOT_SCALE * WIDTH, SHOT_SCALE * HEIGHT):
            raise RuntimeError("the pictures are taken at %d, and the page shows the game at %d x %d" %
                               (SHOT_SCALE, title.width, title.height))
        for name in SHOT_KEYS:
            game.press(name)
        time.sleep(SHOT_CLIMB)
        return title, game.backing_store()
    finally:
        game.close()


def outside_band(picture, scale):
    """The picture with the pole's band blanked, where the pig climbs."""
    left, right = POLE_BAND[0] * scale, POLE_BAND[1] * scale
    return [p if not left <= i % picture.width < right else None for i, p in enumerate(picture.pixels)]


def in_band(picture, scale, colour):
    left, right = POLE_BAND[0] * scale, POLE_BAND[1] * scale
    return any(left <= x < right for x, _ in picture.find(colour))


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


def flat_blocks(picture, scale):
    """The layout pixels whose scale x scale block is all of the window's
    flat colours, and how many of those are split between two or more.
    (checked, split)"""
    checked = split = 0
    for y in range(0, picture.height, scale):
        for x in range(0, picture.width, scale):
            block = {picture.at(x + i, y + j) for j in range(scale) for i in range(scale)}
            if block <= FLAT:
                checked += 1
                split += len(block) > 1
    return checked, split


# The pig climbs in these layout columns, on the pole: it moves between any
# two pictures taken apart.
HOG_COLUMNS = range(136, 176)


def check_moved_board(board, scale):
    """The board in play at `scale` after ← and ↑ from the start: every flat
    layout pixel an exact block, the cursor at column 2, rows 3 and 4."""
    checked, split = flat_blocks(board, scale)
    check(checked > 30000 and split == 0, "in play every flat layout pixel is an exact %d x %d block (%d of %d split)"
          % (scale, scale, split, checked))
    check(blue_tiles(board, scale) == [(2, 3), (2, 4)], "the cursor moved at %d" % scale)


def block_faults(shot, reference, scale):
    """Layout pixels whose scale x scale block on the screen is not all the
    colour of that pixel in the scale-1 picture, outside the glyphs of
    either (with a layout pixel round them) and the pig's columns.
    (differing, compared)"""
    masked = set()
    for picture, factor in ((reference, 1), (shot, scale)):
        for i, p in enumerate(picture.pixels):
            if p not in FLAT:
                x, y = (i % picture.width) // factor, (i // picture.width) // factor
                masked.update((x + dx, y + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1))
    differing = compared = 0
    for y in range(reference.height):
        for x in range(reference.width):
            if x in HOG_COLUMNS or (x, y) in masked:
                continue
            compared += 1
            want = reference.at(x, y)
            differing += any(shot.at(scale * x + i, scale * y + j) != want for j in range(scale) for i in range(scale))
    return differing, compared


def digits_unlike(shown, reference):
    """The tiles whose digit on a picture at one pixel a layout pixel
    (layout_pixels) is not the digit the scale-1 picture shows there. A
    digit drawn at a device's resolution and read back a pixel a block is
    not the scale-1 digit pixel for pixel: each tile's digit is taken for
    the reference tile on the same ground whose digit it is closest to, and
    that must show the same digit as the reference tile at its place."""
    tiles = [(c, r) for c in range(1, 5) for r in range(1, 6)]
    ground = {t: tile_colour(reference, *t) for t in tiles}
    known = {t: ink(reference, *t) for t in tiles}
    wrong = []
    for t in tiles:
        mine = ink(shown, *t)
        nearest = min((u for u in tiles if ground[u] == ground[t]), key=lambda u: len(mine ^ known[u]))
        if known[nearest] != known[t]:
            wrong.append(t)
    return wrong


def layout_pixels(picture, scale):
    """The picture at one pixel a layout pixel, each read at its block's
    middle."""
    w, h = picture.width // scale, picture.height // scale
    middle = scale // 2
    return Picture(w, h, [picture.at(scale * x + middle, scale * y + middle) for y in range(h) for x in range(w)])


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
        check(b.evaluate(SCROLLED) == [0, 0, 0, 0], "the page has not scrolled")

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
        check(b.evaluate(SCROLLED) == [0, 0, 0, 0], "arrows do not scroll the page")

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
        scrollable = b.evaluate("(() => { const v = document.getElementById('viewport');"
                                " return v.scrollHeight > v.clientHeight; })()")
        # Focusing the canvas may have brought it into view: from there on,
        # nothing moves.
        where = b.evaluate(SCROLLED)
        for name in ("X", "Down", "Down", "Space", "Right", "Down"):
            game.press(name)
        time.sleep(0.2)
        check(scrollable and b.evaluate(SCROLLED) == where and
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

    # A screen of ratio 2: 400 x 400 CSS pixels are 800 x 800 device pixels,
    # which hold the window at 3. A move to a screen of ratio 3 at the same
    # CSS size (1200 device pixels) makes it 5; a zoom to 200 % (the CSS
    # pixels twice as large, the device pixels as they were) keeps it 3,
    # its CSS size halved; back at ratio 2 it is as it was on the screen.
    # The other ratios are emulated, and Chromium shows a page exactly only
    # at its screen's own (part "fit" looks at the screen at each): there
    # the canvas's own pixels are read. Every layout pixel an exact block,
    # the text drawn at the full resolution.
    game = Game(server, scale=2)
    try:
        b = game.browser
        title3 = game.wait_for_title()
        canvas_size = "[document.getElementById('game').width, document.getElementById('game').height]"
        check(b.evaluate(canvas_size) == [3 * WIDTH, 3 * HEIGHT],
              "on a screen of ratio 2, 400 x 400 CSS pixels show the game at 3: the canvas holds 699 x 552 pixels")
        titles = {3: game.backing_store()}
        for ratio, side, scale, what in ((3, 400, 5, "a move to a screen of ratio 3"), (4, 200, 3, "a zoom to 200 %"),
                                         (2, 400, 3, "back at ratio 2")):
            game.resize((side, side), ratio)
            css = scale * WIDTH / ratio
            try:
                b.wait_for("document.getElementById('game').width === %d && devicePixelRatio === %s &&"
                           " Math.abs(document.getElementById('game').getBoundingClientRect().width - %r) < 0.01"
                           % (scale * WIDTH, ratio, css), timeout=5)
                followed = True
            except RuntimeError:
                followed = False
            check(followed, "%s on the title: the canvas %d pixels a row, %.2f CSS pixels wide" %
                  (what, scale * WIDTH, css))
            time.sleep(0.2)
            store = game.backing_store()
            titles.setdefault(scale, store)
            if ratio == 4:
                check(store == titles[3], "zoomed, the canvas holds the title as it did at ratio 2")
        check(game.shot() == title3, "back at ratio 2 the title is on the screen as it was")
        # The letters are drawn from their outlines at the device's
        # resolution, and still each device pixel is all letter or none.
        for scale, picture in sorted(titles.items()):
            check((picture.width, picture.height) == (scale * WIDTH, scale * HEIGHT),
                  "at %d the canvas holds %d x %d pixels" % (scale, scale * WIDTH, scale * HEIGHT))
            split = split_blocks(picture, scale)
            check(split > 100, "at %d the title's letters are drawn at the device's resolution "
                  "(%d split blocks)" % (scale, split))
            blends = set(picture.pixels) - TITLE_COLOURS
            check(not blends, "at %d the title's letters are hard-edged: no colour but theirs and black "
                  "(%d others)" % (scale, len(blends)))
        game.press("X")
        for name in ("Left", "Up"):
            game.press(name)
        time.sleep(0.2)
        check_moved_board(game.shot(), 3)
        problems = game.console_problems()
        check(not problems, "no console error or warning across ratios and zooms: %r" % problems)
    finally:
        game.close()

    # The site's pictures of an install against the game where they are
    # taken (take_screenshots): the title pixel for pixel, the board in play
    # outside the pole's band. There the game is at 2, every layout pixel an
    # exact 2 x 2 block and the letters drawn at the device's resolution.
    shipped = {name: decode_png(open(os.path.join(args.site, "screenshots", name + ".png"), "rb").read())
               for name in ("title", "play")}
    again = "(make them again: browser_test.py screenshots --site %s --out app/web/site/screenshots)" % args.site
    game = Game(server, scale=SHOT_RATIO, size=SHOT_VIEWPORT)
    try:
        b = game.browser
        check_title(game, "at %d x %d on a screen of ratio %d" % (SHOT_VIEWPORT + (SHOT_RATIO,)), SHOT_SCALE)
        check(b.evaluate(canvas_size) == [2 * WIDTH, 2 * HEIGHT],
              "on a screen of ratio 2, 300 x 300 CSS pixels show the game at 2: the canvas holds 466 x 368 pixels")
        check(game.backing_store() == shipped["title"],
              "the site's picture of the title is the title at 2, pixel for pixel %s" % again)
        for name in SHOT_KEYS:
            game.press(name)
        time.sleep(0.2)
        board = game.shot()
        play = game.backing_store()
        check((play.width, play.height) == (shipped["play"].width, shipped["play"].height) and
              outside_band(play, 2) == outside_band(shipped["play"], 2) and
              in_band(shipped["play"], 2, (255, 255, 0)),
              "the site's picture of play is this board at 2 with the pig on the pole %s" % again)
        check_moved_board(board, 2)
        problems = game.console_problems()
        check(not problems, "no console error or warning at 2: %r" % problems)
    finally:
        game.close()

    # A browser without canvas filters (Safari) cuts the title's letters by
    # hand, reading a scratch canvas back: the same title, pixel for pixel.
    game = Game(server, scale=SHOT_RATIO, size=SHOT_VIEWPORT,
                script="delete CanvasRenderingContext2D.prototype.filter;")
    try:
        game.wait_for_title()
        check(not game.browser.evaluate("'filter' in document.createElement('canvas').getContext('2d')") and
              game.backing_store() == shipped["title"],
              "without canvas filters the title is the same, pixel for pixel")
        problems = game.console_problems()
        check(not problems, "no console error or warning without canvas filters: %r" % problems)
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

    check_install(server)

    # Offline: the service worker keeps the site from the first visit, the
    # page and what it loads, and nothing else.
    game = Game(server)
    try:
        b = game.browser
        game.wait_for_title()
        b.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        kept = set(b.evaluate("caches.keys().then(n => caches.open(n[0])).then(c => c.keys())"
                              ".then(k => k.map(r => r.url))", await_promise=True))
        # What the page loaded, what its head links (the icon and the
        # manifest, which the browser asks for when it needs them) and the
        # page under both its names; the worker itself the browser keeps.
        used = set(b.evaluate("[location.origin + location.pathname, location.origin + '/index.html']"
                              ".concat(performance.getEntriesByType('resource').map(e => e.name),"
                              " [...document.querySelectorAll('head link[href], head script[src]')]"
                              ".map(e => e.href || e.src)).map(u => u.split('?')[0])"
                              ".filter(u => !u.endsWith('/sw.js'))"))
        check(kept == used, "the worker keeps the page and what it loads, and no other file "
              "(kept but not used: %s; used but not kept: %s)" % (sorted(kept - used), sorted(used - kept)))
        asked = [path for path in server.requests if path.endswith(".txt")]
        check(not asked, "neither the page nor the worker asks for the fonts' licence or note: %r" % asked)
        shipped = [b.evaluate("fetch(%r).then(r => r.ok && r.text()).then(t => t.length)" % name, await_promise=True)
                   for name in ("fonts/LICENSE.txt", "fonts/README.txt")]
        check(all(length and length > 500 for length in shipped),
              "and both are on the server for whoever asks (%r characters)" % shipped)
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


def check_install(server):
    """What a browser reads to install the game as an app: a manifest
    without errors, with an id, a description (the page's own), icons,
    maskable ones among them, and the pictures of an install; and no
    reason not to install."""
    game = Game(server)
    try:
        b = game.browser
        game.wait_for_title()
        b.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        errors = b.send("Page.getInstallabilityErrors")["installabilityErrors"]
        check(errors == [], "the browser finds no reason not to install the game: %r" % errors)
        found = b.send("Page.getAppManifest")
        check(found["url"] == server.url("manifest.webmanifest") and found["errors"] == [],
              "the page's manifest reads without errors: %r" % found["errors"])
        manifest = json.loads(found["data"])
        app_id = b.send("Page.getAppId")
        check(manifest.get("id") and app_id.get("appId") == server.url(manifest["id"].lstrip("/")),
              "the manifest gives the app an id of its own: %r" % app_id)
        description = b.evaluate("document.querySelector('head meta[name=description]').content")
        check(len(description) > 40 and manifest.get("description") == description,
              "the page and the manifest say what the game is, alike: %r" % description)

        background = tuple(int(manifest["background_color"][i:i + 2], 16) for i in (1, 3, 5))

        def picture(src):
            url = server.url(src)
            data = b.evaluate("fetch(%r).then(r => r.arrayBuffer()).then(a => Array.from(new Uint8Array(a)))" % url,
                              await_promise=True)
            return decode_png(bytes(data))

        maskable = [icon for icon in manifest["icons"] if "maskable" in icon.get("purpose", "").split()]
        check({icon["sizes"] for icon in maskable} == {"192x192", "512x512"} and
              {icon["sizes"] for icon in manifest["icons"] if "any" in icon.get("purpose", "any").split()} ==
              {"192x192", "512x512"}, "icons at 192 and 512, each for any use and maskable")
        for icon in maskable:
            icon_picture = picture(icon["src"])
            size = icon_picture.width
            outside = [p for i, p in enumerate(icon_picture.pixels)
                       if ((i % size + 0.5 - size / 2) ** 2 + (i // size + 0.5 - size / 2) ** 2) ** 0.5 > 0.4 * size]
            corner = icon_picture.crop(0, 0, size // 10, size // 10)
            check(icon["sizes"] == "%dx%d" % (size, icon_picture.height) and icon_picture.opaque and
                  set(outside) == {background} and set(corner.pixels) == {background} and
                  len(set(icon_picture.pixels)) == 5,
                  "the maskable %s icon: opaque, the manifest's background all round the safe circle, the pig's "
                  "five colours inside" % icon["sizes"])

        shots = manifest.get("screenshots", [])
        check([shot["label"] for shot in shots] == ["The title screen", "A game in play"],
              "the manifest shows the title and play: %r" % shots)
        for shot in shots:
            shot_picture = picture(shot["src"])
            width, height = shot_picture.width, shot_picture.height
            check(shot["sizes"] == "%dx%d" % (width, height) and shot["type"] == "image/png" and
                  shot["form_factor"] == "wide" and 320 <= min(width, height) and max(width, height) <= 3840 and
                  max(width, height) <= 2.3 * min(width, height),
                  "%s: %s, as an install dialog takes them" % (shot["src"], shot["sizes"]))
        problems = game.console_problems()
        check(not problems, "no console error or warning while installable: %r" % problems)
    finally:
        game.close()


def part_hanging(args):
    """A player with the game kept, against a server that takes the
    connection and never answers: the kept game starts at once, for the
    worker never waits on the network for a file it keeps."""
    server = devtools.Server(args.site).start()
    hanging = None
    game = Game(server)
    try:
        b = game.browser
        game.wait_for_title()
        b.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        server.stop()
        hanging = devtools.HangingServer(server.port).start()
        # The page as it is now is marked, so that only the reloaded one's
        # title counts.
        b.evaluate("window.snoutsumBeforeReload = true; setTimeout(() => location.reload(), 0)")
        started = time.monotonic()
        shown = None
        while time.monotonic() - started < 5:
            try:
                if b.evaluate(TITLE_ON_NEW_PAGE, await_promise=True, timeout=5 - (time.monotonic() - started)):
                    shown = time.monotonic() - started
                    break
            except RuntimeError:
                pass  # between the two pages
            time.sleep(0.02)
        check(shown is not None and shown < 1.0,
              "against a server that never answers, a reload shows the kept game's title within 1 s (%s)" %
              ("%.2f s" % shown if shown is not None else "not in 5 s"))
        if shown is not None:
            game.press("X")
            time.sleep(0.3)
            check(blue_tiles(game.shot()) == [(3, 4), (3, 5)], "and the kept game plays")
    finally:
        game.close()
        if hanging:
            hanging.stop()
        server.stop()


# Whether the page is a new one (not the page marked before a reload) whose
# canvas shows the title's pink, read from a copy of the canvas, so as not to
# touch the game's own context.
TITLE_ON_NEW_PAGE = """(async () => {
  const canvas = document.getElementById('game');
  if (window.snoutsumBeforeReload || !canvas || !canvas.width) return false;
  const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
  copy.drawImage(await createImageBitmap(canvas), 0, 0);
  const d = copy.getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 0; i < d.length; i += 4)
    if (d[i] === 255 && d[i + 1] === 181 && d[i + 2] === 183) return true;
  return false;
})()"""


# What the page measures of itself after a fit: the canvas's backing store
# and the device pixels it is shown on (a ResizeObserver's
# devicePixelContentBoxSize), the boxes of the window's parts and of the
# touch keys in CSS pixels, the viewport and what could scroll.
MEASURE = """(async () => {
  const canvas = document.getElementById('game');
  const device = await new Promise((resolve) => {
    const watch = new ResizeObserver((entries) => {
      const box = entries[0].devicePixelContentBoxSize[0];
      watch.disconnect();
      resolve([box.inlineSize, box.blockSize]);
    });
    watch.observe(canvas, {box: 'device-pixel-content-box'});
  });
  const boxes = {};
  for (const id of ['window', 'caption', 'game', 'cross', 'key-up', 'key-left', 'key-right', 'key-down', 'key-z']) {
    const r = document.getElementById(id).getBoundingClientRect();
    boxes[id] = {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
  }
  const root = document.documentElement, place = document.getElementById('viewport');
  const caption = getComputedStyle(document.getElementById('caption'));
  return {backing: [canvas.width, canvas.height], device: device, boxes: boxes,
          keys: getComputedStyle(document.getElementById('touch-keys')).display !== 'none',
          viewport: [innerWidth, innerHeight], ratio: devicePixelRatio,
          overflow: [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight,
                     place.scrollWidth - place.clientWidth, place.scrollHeight - place.clientHeight],
          captionFont: parseFloat(caption.fontSize)};
})()"""

# The viewports of part "fit": the CSS size, the ratio, a touch screen, the
# scale the game must get there and where the touch keys go.
FIT_VIEWPORTS = {
    "laptop": ((1280, 800), 1, False, 3, None),
    "desktop": ((1920, 1080), 1, False, 5, None),
    "laptop at 150 %": ((1280, 720), 1.5, False, 5, None),
    "phone upright": ((390, 844), 3, True, 5, "below"),
    "small phone upright": ((360, 800), 3, True, 4, "below"),
    "small phone sideways": ((800, 360), 3, True, 5, "beside"),
    "phone sideways": ((844, 390), 3, True, 5, "beside"),
    "phone at 2.625": ((412, 915), 2.625, True, 4, "below"),
}


def check_fit(game, name):
    """The page as fitted to one of FIT_VIEWPORTS: the scale, the canvas on
    whole device pixels, nothing to scroll and nothing cut, the caption bar
    at the scale, and the touch keys' sizes and places. Returns the scale."""
    size, ratio, touch, scale, keys = FIT_VIEWPORTS[name]
    b = game.browser
    try:
        b.wait_for("document.getElementById('game').width === %d" % (scale * WIDTH), timeout=5)
    except RuntimeError:
        pass
    m = b.evaluate(MEASURE, await_promise=True)
    where = "%s, %d x %d at %s" % (name, size[0], size[1], ratio)
    check(m["viewport"] == list(size) and m["ratio"] == ratio, "%s: the viewport is %r at %s" %
          (where, m["viewport"], m["ratio"]))
    check(m["backing"] == [scale * WIDTH, scale * HEIGHT], "%s: the game at %d, its canvas %d x %d pixels (%r)" %
          (where, scale, scale * WIDTH, scale * HEIGHT, m["backing"]))
    check(m["device"] == [scale * WIDTH, scale * HEIGHT], "%s: shown on %d x %d device pixels (%r)" %
          (where, scale * WIDTH, scale * HEIGHT, m["device"]))
    game_box = m["boxes"]["game"]
    check(abs(game_box["width"] - scale * WIDTH / ratio) < 0.01 and
          abs(game_box["height"] - scale * HEIGHT / ratio) < 0.01,
          "%s: %.3f x %.3f CSS pixels" % (where, game_box["width"], game_box["height"]))
    corners = [game_box["left"] * ratio, game_box["top"] * ratio]
    check(all(abs(c - round(c)) < 0.05 for c in corners), "%s: its corner on a whole device pixel %r" %
          (where, corners))
    check(m["overflow"] == [0, 0, 0, 0], "%s: nothing to scroll (%r past the viewport)" % (where, m["overflow"]))
    shown = ["window", "caption", "game"]
    if touch:
        shown += ["cross", "key-up", "key-left", "key-right", "key-down", "key-z"]
    width, height = m["viewport"]
    cut = [part for part in shown if m["boxes"][part]["left"] < -0.01 or m["boxes"][part]["top"] < -0.01 or
           m["boxes"][part]["right"] > width + 0.01 or m["boxes"][part]["bottom"] > height + 0.01]
    check(not cut, "%s: nothing cut, %s inside the viewport (cut: %s)" % (where, ", ".join(shown), cut))
    caption = m["boxes"]["caption"]
    check(abs(m["captionFont"] - 13 * scale / ratio) < 0.01 and abs(caption["height"] - 21 * scale / ratio) < 0.02 and
          abs(caption["width"] - game_box["width"]) < 0.01,
          "%s: the caption bar at the game's scale, %.2f high, its text %.2f CSS pixels" %
          (where, caption["height"], m["captionFont"]))
    check(m["keys"] == touch, "%s: touch keys %s" % (where, "shown" if touch else "not shown"))
    if not touch:
        return scale
    boxes = m["boxes"]
    small = [k for k in ("key-up", "key-left", "key-right", "key-down", "key-z")
             if boxes[k]["width"] < 48 or boxes[k]["height"] < 48]
    check(not small, "%s: every touch key at least 48 x 48 CSS pixels (smaller: %s)" % (where, small))
    up, left, right, down = boxes["key-up"], boxes["key-left"], boxes["key-right"], boxes["key-down"]
    check(up["bottom"] <= left["top"] + 0.01 and down["top"] >= left["bottom"] - 0.01 and
          left["right"] <= up["left"] + 0.01 and right["left"] >= up["right"] - 0.01 and
          abs(left["top"] - right["top"]) < 0.01 and abs(up["left"] - down["left"]) < 0.01,
          "%s: the arrows stand as a cross" % where)
    window, cross, z = boxes["window"], boxes["cross"], boxes["key-z"]
    if keys == "below":
        placed = (cross["top"] >= window["bottom"] and z["top"] >= window["bottom"] and
                  cross["right"] < z["left"] and cross["left"] <= window["left"] + 0.01 and
                  z["right"] >= window["right"] - 0.01)
        check(placed, "%s: the cross below the game on the left, Z below it on the right" % where)
    else:
        placed = cross["right"] <= window["left"] and z["left"] >= window["right"]
        check(placed, "%s: the cross to the left of the game, Z to its right" % where)
    return scale


def check_board(game, name, reference, scale, what="the board"):
    """The canvas in play against the scale-1 picture of the same board:
    every layout pixel an exact block of its colour, and the same digits."""
    shot = game.shot()
    check((shot.width, shot.height) == (scale * WIDTH, scale * HEIGHT),
          "%s: the screen shows the canvas as %d x %d device pixels" % (name, shot.width, shot.height))
    differing, compared = block_faults(shot, reference, scale)
    check(differing == 0 and compared > 15000,
          "%s: %s in exact %d x %d blocks of the scale-1 picture's colours (%d of %d layout pixels differ, "
          "glyphs and the pig masked)" % (name, what, scale, scale, differing, compared))
    wrong = digits_unlike(layout_pixels(shot, scale), reference)
    check(not wrong, "%s: %s shows the scale-1 picture's digits (wrong: %s)" % (name, what, wrong))
    return shot


def same_but_the_pig(picture, other, scale):
    """Two pictures at a scale alike outside the pig's columns."""
    left, right = scale * HOG_COLUMNS.start, scale * HOG_COLUMNS.stop
    return (picture.width, picture.height) == (other.width, other.height) and all(
        picture.pixels[i] == other.pixels[i] for i in range(len(picture.pixels))
        if not left <= i % picture.width < right)


def check_title(game, name, scale):
    """The title at the scale: the letters drawn at the device's resolution,
    hard-edged."""
    title = game.wait_for_title()
    split = split_blocks(title, scale)
    blends = set(title.pixels) - TITLE_COLOURS
    check((title.width, title.height) == (scale * WIDTH, scale * HEIGHT) and split > 100 and not blends,
          "%s: the title's letters at the device's resolution (%d split blocks), hard-edged (%d other colours)"
          % (name, split, len(blends)))
    return title


def part_fit(server, args):
    """The game at its largest crisp size in each of FIT_VIEWPORTS, played
    by keys and by thumb, through a resize and a rotation; one browser for
    each ratio, on a screen of that ratio."""
    def url():
        return server.url("?seed=%d" % SEED)

    # The scale-1 picture of the board every viewport starts with.
    game = Game(server)
    try:
        game.wait_for_title()
        game.press("X")
        time.sleep(0.3)
        reference = game.shot()
        check((reference.width, reference.height) == (WIDTH, HEIGHT) and
              blue_tiles(reference) == [(3, 4), (3, 5)], "at 400 x 400 CSS pixels the game is at 1, in play")

        # A desktop: keys, then a resize to a larger screen in play.
        game.resize(*FIT_VIEWPORTS["laptop"][:2])
        game.browser.navigate(url())
        scale = check_fit(game, "laptop")
        check_title(game, "laptop", scale)
        game.press("X")
        time.sleep(0.3)
        before = check_board(game, "laptop", reference, scale)
        game.resize(*FIT_VIEWPORTS["desktop"][:2])
        scale = check_fit(game, "desktop")
        check_board(game, "desktop", reference, scale, "after a resize in play, the board")
        game.resize(*FIT_VIEWPORTS["laptop"][:2])
        check_fit(game, "laptop")
        check(same_but_the_pig(game.shot(), before, 3), "resized back in play, the board is as it was, pixel for pixel")
        problems = game.console_problems()
        check(not problems, "no console error or warning at ratio 1: %r" % problems)
    finally:
        game.close()

    for name in ("laptop at 150 %", "phone at 2.625"):
        size, ratio, touch = FIT_VIEWPORTS[name][:3]
        game = Game(server, scale=ratio, touch=touch, size=size)
        try:
            game.resize(size, ratio, touch)
            game.browser.navigate(url())
            scale = check_fit(game, name)
            check_title(game, name, scale)
            if touch:
                game.swipe("Right")
            else:
                game.press("X")
            time.sleep(0.3)
            check_board(game, name, reference, scale, "started by %s, the board" % ("a swipe" if touch else "a key"))
            problems = game.console_problems()
            check(not problems, "no console error or warning at %s: %r" % (ratio, problems))
        finally:
            game.close()

    game = Game(server, scale=3, touch=True, size=(360, 800))
    try:
        b = game.browser
        # A phone: a tap on the title starts play, and a rotation in play
        # makes the game larger with the keys beside it.
        game.resize((360, 800), 3, True)
        b.navigate(url())
        scale = check_fit(game, "small phone upright")
        check_title(game, "small phone upright", scale)
        game.tap()
        time.sleep(0.3)
        before = check_board(game, "small phone upright", reference, scale, "started by a tap, the board")
        game.resize((800, 360), 3, True)
        scale = check_fit(game, "small phone sideways")
        check_board(game, "small phone sideways", reference, scale, "after a rotation in play, the board")
        game.resize((360, 800), 3, True)
        check_fit(game, "small phone upright")
        check(same_but_the_pig(game.shot(), before, 4), "turned back in play, the board is as it was, pixel for pixel")

        game.resize((844, 390), 3, True)
        b.navigate(url())
        scale = check_fit(game, "phone sideways")
        check_title(game, "phone sideways", scale)
        game.swipe("Down")
        time.sleep(0.3)
        check_board(game, "phone sideways", reference, scale, "started by a swipe, the board")

        # Played by thumb: swipes as the arrows, taps as Z.
        game.resize((390, 844), 3, True)
        b.navigate(url())
        scale = check_fit(game, "phone upright")
        title = check_title(game, "phone upright", scale)
        game.swipe("Up")
        start = time.monotonic()
        time.sleep(0.3)
        check_board(game, "phone upright", reference, scale, "started by a swipe up, the board")
        for direction, where in (("Left", [(2, 4), (2, 5)]), ("Up", [(2, 3), (2, 4)]), ("Right", [(3, 3), (3, 4)]),
                                 ("Down", [(3, 4), (3, 5)]), ("Right", [(4, 4), (4, 5)])):
            game.swipe(direction)
            time.sleep(0.15)
            check(blue_tiles(game.shot(), scale) == where, "a swipe %s moves the cursor as the key does, to %s" %
                  (direction.lower(), where))
        def cursor_tiles():
            time.sleep(0.15)
            shot = game.shot()
            return scaled_tile(shot, 4, 4, scale), scaled_tile(shot, 4, 5, scale)

        upper, lower = cursor_tiles()
        game.tap()
        check(upper != lower and cursor_tiles() == (lower, upper),
              "a tap on the game swaps the two tiles under the cursor, as Z does")
        # A double tap is two swaps (a third tap puts the tiles back), and
        # the page neither zooms nor scrolls under a finger; a long press
        # gets no menu.
        game.tap()
        game.tap()
        swapped_twice = cursor_tiles()
        game.tap()
        check(swapped_twice == (lower, upper) and cursor_tiles() == (upper, lower), "a double tap swaps twice")
        x, y = b.evaluate("(() => { const r = document.getElementById('caption').getBoundingClientRect();"
                          " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        game.touch_path([(x, y), (x, y + 60), (x, y + 120)])
        game.touch_path([(x, y + 200), (x, y + 60)])
        check(b.evaluate(SCROLLED) == [0, 0, 0, 0] and b.evaluate("visualViewport.scale") == 1,
              "swipes and a double tap move nothing of the page: no scroll, no zoom")
        check(b.evaluate("document.getElementById('game').dispatchEvent(new MouseEvent('contextmenu',"
                         " {bubbles: true, cancelable: true})) === false && document.getElementById('key-z')"
                         ".dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true})) === false"),
              "no long-press menu on the game or its keys")

        # The game over: the dialog scaled with the game, its OK a finger's
        # size, dismissed with a tap.
        game.wait_for_dialog(timeout=60)
        print("the dialog opened %.1f s after the swipe that started play" % (time.monotonic() - start), flush=True)
        d = b.evaluate("(() => { const d = document.getElementById('message');"
                       " const ok = document.getElementById('message-ok').getBoundingClientRect();"
                       " return {ok: [ok.width, ok.height], font: parseFloat(getComputedStyle(d).fontSize),"
                       " border: parseFloat(getComputedStyle(d).borderTopWidth),"
                       " title: parseFloat(getComputedStyle(d.querySelector('.dialog-title')).paddingLeft)}; })()")
        unit = scale / 3
        check(d["ok"][1] >= 48 and d["ok"][0] >= 48, "on a touch screen the dialog's OK is %.1f x %.1f CSS pixels, "
              "at least 48 tall" % tuple(d["ok"]))
        check(abs(d["font"] - 13 * unit) < 0.01 and abs(d["border"] - unit) < 0.01 and
              abs(d["title"] - 6 * unit) < 0.01,
              "the dialog at the game's scale: its text %.2f CSS pixels, its border %.2f" % (d["font"], d["border"]))
        game.tap("message-ok")
        time.sleep(0.3)
        check(not game.dialog()["open"] and game.shot() == title, "a tap on OK dismisses it, and the title is back")
        problems = game.console_problems()
        check(not problems, "no console error or warning at ratio 3: %r" % problems)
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
    refuses it), its WebAssembly or its glue: one line on the page instead
    of the game."""
    for missing in ("snoutsum.wasm", "snoutsum.js"):
        folder = tempfile.mkdtemp(prefix="snoutsum-site-")
        site = os.path.join(folder, "site")
        shutil.copytree(args.site, site)
        os.remove(os.path.join(site, missing))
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
                  "without %s the page shows one line instead of the game: %r" % (missing, line))
        finally:
            game.close()
            server.stop()
            shutil.rmtree(folder, ignore_errors=True)


def part_slow(args):
    """The page's stylesheet, which names the faces, held back a second
    while the program comes: the game waits for it and starts as ever."""
    server = devtools.Server(args.site).start()
    game = None
    try:
        game = Game(server, held="page.css")
        try:
            game.wait_for_title()
            title = True
        except RuntimeError:
            title = False
        check(title and game.browser.evaluate("document.getElementById('error').hidden"),
              "with its stylesheet a second late the game starts: %r" %
              game.browser.evaluate("document.getElementById('error').textContent"))
    finally:
        if game:
            game.close()
        server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("part", choices=["play", "more", "fit", "access", "screenshots"])
    parser.add_argument("--site", required=True)
    parser.add_argument("--hog-xpm")
    parser.add_argument("--window-picture")
    parser.add_argument("--out", help="where the screenshots part writes title.png and play.png")
    args = parser.parse_args()
    if args.part == "screenshots":
        if not args.out:
            parser.error("screenshots needs --out")
        server = devtools.Server(args.site).start()
        try:
            title, play = take_screenshots(server)
        finally:
            server.stop()
        for name, picture in (("title", title), ("play", play)):
            with open(os.path.join(args.out, name + ".png"), "wb") as f:
                f.write(encode_png(picture))
        print("wrote title.png and play.png (%d x %d) into %s" % (title.width, title.height, args.out))
        return 0
    if not args.hog_xpm:
        parser.error("%s needs --hog-xpm" % args.part)
    server = devtools.Server(args.site).start()
    try:
        {"play": part_play, "more": part_more, "fit": part_fit, "access": part_access}[args.part](server, args)
    finally:
        server.stop()
    if args.part == "more":
        part_hanging(args)
        part_update(args)
        part_broken(args)
        part_slow(args)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
