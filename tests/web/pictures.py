"""PNG pictures as rows of (r, g, b) for the browser tests: a reader for the
8-bit, non-interlaced RGB and RGBA files that Chromium and Qt write and the
palette files of the game's own encoder, a writer of RGB files, and the few
looks at a picture the tests take."""
import struct
import zlib


class Picture:
    def __init__(self, width, height, pixels, opaque=True):
        self.width = width
        self.height = height
        self.pixels = pixels  # row by row, (r, g, b)
        self.opaque = opaque  # no pixel the least transparent

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def crop(self, left, top, width, height):
        return Picture(width, height,
                       [self.at(x, y) for y in range(top, top + height) for x in range(left, left + width)])

    def find(self, colour):
        """Every (x, y) of that colour."""
        return [(i % self.width, i // self.width) for i, p in enumerate(self.pixels) if p == colour]

    def __eq__(self, other):
        return (self.width, self.height, self.pixels) == (other.width, other.height, other.pixels)


def _add_bytes(a, b, ones_low, ones_high):
    """Byte by byte (a + b) mod 256 of two equally long runs of bytes, given as
    little-endian integers, with no carry from one byte to the next."""
    return ((a & ones_low) + (b & ones_low)) ^ ((a ^ b) & ones_high)


def _unfilter(kind, line, previous, channels):
    """One scanline with its PNG filter undone. The filters Chromium writes
    when asked for speed ("up", and "none") and "sub" are undone on whole
    rows at once, as integers; "average" and "Paeth" byte by byte."""
    n = len(line)
    if kind == 0:
        return bytes(line)
    if kind in (1, 2):
        low = int.from_bytes(b"\x7f" * n, "little")
        high = int.from_bytes(b"\x80" * n, "little")
        x = int.from_bytes(line, "little")
        if kind == 2:
            x = _add_bytes(x, int.from_bytes(previous, "little"), low, high)
        else:
            # A running sum of each channel, in doubling strides.
            everything = int.from_bytes(b"\xff" * n, "little")
            stride = channels
            while stride < n:
                x = _add_bytes(x, (x << 8 * stride) & everything, low, high)
                stride *= 2
        return x.to_bytes(n, "little")
    line = bytearray(line)
    for i in range(n):
        a = line[i - channels] if i >= channels else 0
        b = previous[i]
        c = previous[i - channels] if i >= channels else 0
        if kind == 3:
            line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    return bytes(line)


def decode_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    idat = b""
    palette = []
    alphas = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 3, 6) or interlace:
                raise ValueError("only 8-bit, non-interlaced RGB, RGBA or palette")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {2: 3, 3: 1, 6: 4}[colour_type]
    stride = width * channels
    raw = zlib.decompress(idat)
    rows = []
    previous = bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = _unfilter(kind, raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)], previous, channels)
        previous = line
        rows.append(line)
    if colour_type == 3:
        pixels = [palette[i] for row in rows for i in row]
        used = set(i for row in rows for i in row)
        opaque = all(a == 255 for i, a in enumerate(alphas) if i in used)
    elif channels == 4:
        pixels = [p for row in rows for p in zip(row[0::4], row[1::4], row[2::4])]
        opaque = all(a == 255 for row in rows for a in row[3::4])
    else:
        pixels = [p for row in rows for p in zip(row[0::3], row[1::3], row[2::3])]
        opaque = True
    return Picture(width, height, pixels, opaque)


def encode_png(picture):
    """The picture as an 8-bit RGB PNG file, each row filtered by its left
    neighbour (runs of one colour deflate to almost nothing)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = bytearray()
    for y in range(picture.height):
        raw.append(1)
        previous = (0, 0, 0)
        for x in range(picture.width):
            p = picture.at(x, y)
            raw.extend((p[i] - previous[i]) & 255 for i in range(3))
            previous = p
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def name_shadow(picture, pink, shadow, offset=3):
    """The check every host's title passes: shadow pixels only where the name,
    moved by the offset, is not covered by the name itself. (found, misplaced)"""
    found = misplaced = 0
    w, h = picture.width, picture.height

    def is_name(x, y):
        return 0 <= x < w and 0 <= y < h and picture.at(x, y) == pink

    for y in range(h):
        for x in range(w):
            s = picture.at(x, y) == shadow
            found += s
            misplaced += s != (is_name(x - offset, y - offset) and not is_name(x, y))
    return found, misplaced
