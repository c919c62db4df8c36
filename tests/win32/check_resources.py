#!/usr/bin/python3
"""Reads the Windows program's resources back out of the built executable.

Usage: check_resources.py SNOUTSUM.EXE

Checks the version record field by field and the first icon group pixel by
pixel: its first image the 32 x 32 art in 16 colours, then the same art at
48 (32-bit with alpha) and 256 (PNG), hard-edged, drawn by the icon theme's
rule (the largest whole factor that fits, centred, the margin transparent). The expectations come from the sources, not from the build: the
version numbers from project() in the top-level CMakeLists.txt, the icon's
pixels from screen/art/icon.xpm, read here with a parser of our own, so a
fault in the C++ encoder or in the CMake plumbing cannot hide itself.

Prints one line per failed check and exits 1, or prints a summary and exits
0. Exits 2 on bad usage. Needs pefile (Debian: python3-pefile).
"""

import os
import re
import struct
import sys
import zlib

try:
    import pefile
except ImportError:
    print("check_resources: needs the pefile module (Debian package python3-pefile)")
    sys.exit(2)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
VS_VERSION_INFO = 1

# The standard 16 colours in the order Windows numbers them.
STANDARD_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

BLOCK_NAME = "041104B0"  # Japanese, Unicode
TRANSLATION = (0x0411, 1200)
FIXED_SIGNATURE = 0xFEEF04BD
FLAGS_MASK = 0x3F
VOS__WINDOWS32 = 0x4
VFT_APP = 0x1


def project_version():
    """(major, minor, patch) from project(Snoutsum VERSION a.b.c)."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"project\(\s*Snoutsum\s+VERSION\s+(\d+)\.(\d+)\.(\d+)", f.read())
    if not found:
        raise ValueError("no project(Snoutsum VERSION a.b.c) in CMakeLists.txt")
    return tuple(int(n) for n in found.groups())


def expected_strings(major, minor):
    # As the game shows its version: the minor always in two digits.
    text = "%d.%02d" % (major, minor)
    return {
        "FileDescription": "横列の足した数を10にして下さい。",
        "FileVersion": text,
        "ProductVersion": text,
        "ProductName": "Snoutsum",
        "InternalName": "Snoutsum",
        "OriginalFilename": "Snoutsum.exe",
    }


def read_xpm(path):
    """(width, height, rows of (r, g, b)) from an XPM of #RRGGBB colours."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    lines = re.findall(r'"([^"]*)"', text)
    width, height, count, cpp = (int(n) for n in lines[0].split())
    colours = {}
    for line in lines[1:1 + count]:
        words = line[cpp:].split()
        value = words[words.index("c") + 1]
        if not re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            raise ValueError("icon.xpm: colour %r is not #RRGGBB" % value)
        colours[line[:cpp]] = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = lines[1 + count:1 + count + height]
    if len(rows) != height or any(len(row) != width * cpp for row in rows):
        raise ValueError("icon.xpm: rows do not match its header")
    pixels = [[colours[row[x:x + cpp]] for x in range(0, len(row), cpp)] for row in rows]
    return width, height, pixels


class Checks:
    def __init__(self):
        self.count = 0
        self.failures = 0

    def expect(self, ok, what):
        """One check; `what` says what is wrong when it fails."""
        self.count += 1
        if not ok:
            self.failures += 1
            print("check_resources: " + what)
        return ok

    def equal(self, got, want, what):
        return self.expect(got == want, "%s: got %s, want %s" % (what, show(got), show(want)))


def show(value):
    if isinstance(value, int) and not isinstance(value, bool) and value > 9:
        return "%d (0x%X)" % (value, value)
    return repr(value)


def resources(pe):
    """{type id: [(name, language, bytes)]} in the directory's own order,
    which puts named entries first and numbered ones in rising order."""
    found = {}
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    if root is None:
        return found
    for kind in root.entries:
        for name in kind.directory.entries:
            label = name.id if name.name is None else str(name.name)
            for lang in name.directory.entries:
                data = lang.data.struct
                found.setdefault(kind.id, []).append(
                    (label, lang.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


# The version record is a tree of nodes: length, value length, type (1 for
# text, whose value length counts UTF-16 units), a UTF-16 key, the value and
# the children, each part aligned to 32 bits.
class Node:
    def __init__(self, key, kind, value, children):
        self.key, self.kind, self.value, self.children = key, kind, value, children

    def text(self):
        return self.value.decode("utf-16-le", errors="replace").rstrip("\0")


def align4(n):
    return (n + 3) & ~3


def parse_node(data, at):
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    if length < 6 or end > len(data):
        raise ValueError("node at %d has a length of %d" % (at, length))
    p = at + 6
    key_end = p
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
        if key_end >= end:
            raise ValueError("node at %d has an unterminated key" % at)
    key = data[p:key_end].decode("utf-16-le", errors="replace")
    p = align4(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[p:p + value_size]
    p = align4(p + value_size)
    children = []
    while p < end:
        child, p = parse_node(data, p)
        children.append(child)
        p = align4(p)
    return Node(key, kind, value, children), end


def children_named(node, key):
    return [child for child in node.children if child.key == key]


def check_version(checks, found, version):
    records = found.get(RT_VERSION, [])
    if not checks.equal(len(records), 1, "the number of version records"):
        return
    name, _, data = records[0]
    checks.equal(name, VS_VERSION_INFO, "the version record's resource ID")
    try:
        root, _ = parse_node(data, 0)
    except (ValueError, struct.error) as e:
        checks.expect(False, "the version record cannot be read: %s" % e)
        return
    checks.equal(root.key, "VS_VERSION_INFO", "the version record's key")

    if checks.equal(len(root.value), 52, "the size of VS_FIXEDFILEINFO"):
        (signature, struc_version, file_ms, file_ls, product_ms, product_ls, flags_mask, flags,
         os_, type_, subtype, date_ms, date_ls) = struct.unpack("<13I", root.value)
        major, minor, patch = version
        want_ms, want_ls = major << 16 | minor, patch << 16 | 0
        checks.equal(signature, FIXED_SIGNATURE, "VS_FIXEDFILEINFO's signature")
        checks.equal(struc_version, 0x00010000, "VS_FIXEDFILEINFO's structure version")
        for what, ms, ls in (("FILEVERSION", file_ms, file_ls), ("PRODUCTVERSION", product_ms, product_ls)):
            checks.expect((ms, ls) == (want_ms, want_ls), "%s: got %d,%d,%d,%d, want %d,%d,%d,0" % (
                what, ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF, major, minor, patch))
        checks.equal(flags_mask, FLAGS_MASK, "FILEFLAGSMASK")
        checks.equal(flags, 0, "FILEFLAGS")
        checks.equal(os_, VOS__WINDOWS32, "FILEOS")
        checks.equal(type_, VFT_APP, "FILETYPE")
        checks.equal(subtype, 0, "FILESUBTYPE")
        checks.equal((date_ms, date_ls), (0, 0), "the file date")

    checks.equal(sorted(child.key for child in root.children), ["StringFileInfo", "VarFileInfo"],
                 "the version record's blocks")

    string_infos = children_named(root, "StringFileInfo")
    if string_infos:
        tables = string_infos[0].children
        checks.equal([table.key for table in tables], [BLOCK_NAME], "StringFileInfo's blocks")
        if tables:
            check_strings(checks, tables[0], expected_strings(version[0], version[1]))

    var_infos = children_named(root, "VarFileInfo")
    if var_infos:
        variables = var_infos[0].children
        checks.equal([v.key for v in variables], ["Translation"], "VarFileInfo's entries")
        if variables:
            value = variables[0].value
            pairs = [struct.unpack_from("<HH", value, i) for i in range(0, len(value) - 3, 4)]
            checks.expect(len(value) == 4 and pairs == [TRANSLATION], "Translation: got %s, want %s" % (
                "; ".join("0x%04X, %d" % pair for pair in pairs) or "nothing", "0x%04X, %d" % TRANSLATION))


def check_strings(checks, table, want):
    got = {}
    for entry in table.children:
        checks.expect(entry.key not in got, "string %r: appears twice" % entry.key)
        checks.equal(entry.kind, 1, "the type of string %r (1 is text)" % entry.key)
        got[entry.key] = entry.text()
    for key, value in want.items():
        if checks.expect(key in got, "string %r: missing" % key):
            checks.equal(got[key], value, "string %r" % key)
    for key in got:
        checks.expect(key in want, "string %r: should not be there (it is %r)" % (key, got[key]))


def check_icon(checks, found, art):
    groups = found.get(RT_GROUP_ICON, [])
    if not checks.expect(groups, "there is no icon group"):
        return
    # The shell shows the first group in the directory.
    name, _, group = groups[0]
    checks.equal(name, 1, "the first icon group's resource ID")
    count = 1 + len(LARGER_SIZES)
    if not checks.equal(len(group), 6 + 14 * count, "the size of the first icon group (%d images)" % count):
        return
    reserved, kind, count_read = struct.unpack_from("<HHH", group, 0)
    width, height, colours, entry_reserved, planes, bits, size, icon_id = struct.unpack_from(
        "<BBBBHHIH", group, 6)
    checks.equal((reserved, kind, count_read), (0, 1, count), "the icon group's reserved, type, count")
    for i, side in enumerate(LARGER_SIZES):
        entry = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * (i + 1))
        check_larger(checks, found, entry, side, art)
    checks.equal((width, height), (32, 32), "the icon group entry's width, height")
    checks.equal(colours, 16, "the icon group entry's colour count")
    checks.equal(entry_reserved, 0, "the icon group entry's reserved byte")
    checks.equal(planes, 1, "the icon group entry's planes")
    checks.equal(bits, 4, "the icon group entry's bits per pixel")

    images = [data for label, _, data in found.get(RT_ICON, []) if label == icon_id]
    if not checks.equal(len(images), 1, "the number of icon images with ID %d" % icon_id):
        return
    image = images[0]
    checks.equal(len(image), size, "the icon image's size against its group entry")
    colour_stride, mask_stride = 16, 4  # 32 pixels of 4 bits, of 1 bit
    want_size = 40 + 16 * 4 + 32 * (colour_stride + mask_stride)
    if not checks.equal(len(image), want_size, "the size of a 32 x 32 4-bit icon image"):
        return
    (header_size, bm_width, bm_height, bm_planes, bm_bits, compression, _, _, _, used,
     _) = struct.unpack_from("<IiiHHIIiiII", image, 0)
    checks.equal(header_size, 40, "BITMAPINFOHEADER's size")
    checks.equal((bm_width, bm_height), (32, 64), "the bitmap's width, height (colours and mask)")
    checks.equal(bm_planes, 1, "the bitmap's planes")
    checks.equal(bm_bits, 4, "the bitmap's bits per pixel")
    checks.equal(compression, 0, "the bitmap's compression (BI_RGB)")
    checks.expect(used in (0, 16), "the bitmap's colours used: got %d, want 0 or 16 (all)" % used)

    palette = [struct.unpack_from("<BBBB", image, 40 + 4 * i) for i in range(16)]
    off = [(i, (r, g, b)) for i, (b, g, r, _) in enumerate(palette) if (r, g, b) != STANDARD_16[i]]
    checks.expect(not off, off and "the icon's palette: %d entries are not the standard 16 colours in order, "
                  "the first entry %d: got %s, want %s" % (len(off), off[0][0], off[0][1], STANDARD_16[off[0][0]]))
    checks.equal([a for _, _, _, a in palette], [0] * 16, "the palette's reserved bytes")

    art_width, art_height, art_pixels = art
    if not checks.equal((art_width, art_height), (32, 32), "icon.xpm's size"):
        return
    colours_at = 40 + 64
    wrong = []
    for row in range(32):
        y = 31 - row  # bottom row first
        for x in range(32):
            byte = image[colours_at + row * colour_stride + x // 2]
            b, g, r, _ = palette[byte >> 4 if x % 2 == 0 else byte & 0xF]
            if (r, g, b) != art_pixels[y][x]:
                wrong.append((x, y, (r, g, b), art_pixels[y][x]))
    first = wrong[0] if wrong else None
    checks.expect(not wrong, first and "the icon's pixels: %d differ from icon.xpm, the first at %d, %d: got %s, "
                  "want %s" % ((len(wrong),) + first))
    mask = image[colours_at + 32 * colour_stride:]
    checks.expect(not any(mask), "the icon's AND mask: %d bits set, each a transparent pixel, want none" % sum(
        bin(byte).count("1") for byte in mask))


LARGER_SIZES = (48, 256)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def expected_canvas(art, side):
    """{(x, y): (r, g, b) or None}: the art at the largest whole factor that
    fits the side, centred; None is transparent."""
    art_width, _, pixels = art
    scale = side // art_width
    offset = (side - art_width * scale) // 2
    def at(x, y):
        ax, ay = (x - offset), (y - offset)
        if 0 <= ax < art_width * scale and 0 <= ay < art_width * scale:
            return pixels[ay // scale][ax // scale]
        return None
    return at


def decode_alpha_dib(data, side):
    header_size, width, height, _, bits = struct.unpack_from("<IiiHH", data, 0)
    if (header_size, width, height, bits) != (40, side, 2 * side, 32):
        raise ValueError("header %s, want 40, %d, %d, 32 bits" % ((header_size, width, height, bits), side, 2 * side))
    rows = {}
    for row in range(side):
        y = side - 1 - row
        for x in range(side):
            b, g, r, a = data[40 + (row * side + x) * 4:40 + (row * side + x) * 4 + 4]
            rows[(x, y)] = (r, g, b) if a == 255 else None if a == 0 else ("alpha", a)
    return rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def decode_png(data):
    """{(x, y): (r, g, b) or None} of an 8-bit palette PNG."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("no PNG signature")
    at, chunks = 8, {}
    while at < len(data):
        length, = struct.unpack_from(">I", data, at)
        kind = data[at + 4:at + 8].decode("ascii")
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks["IHDR"])
    if (depth, colour_type, interlace) != (8, 3, 0):
        raise ValueError("not an 8-bit palette PNG without interlace")
    palette = [tuple(chunks["PLTE"][i:i + 3]) for i in range(0, len(chunks["PLTE"]), 3)]
    alpha = list(chunks.get("tRNS", b""))
    raw = zlib.decompress(chunks["IDAT"])
    previous = bytearray(width)
    result = {}
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            left = row[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            row[x] = (row[x] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        for x in range(width):
            index = row[x]
            result[(x, y)] = None if index < len(alpha) and alpha[index] == 0 else palette[index]
        previous = row
    return width, height, result


def check_larger(checks, found, entry, side, art):
    width, height, colours, _, planes, bits, size, icon_id = entry
    what = "the %d x %d icon image" % (side, side)
    checks.equal((width, height), (side % 256, side % 256), what + "'s entry width, height (256 is 0)")
    checks.equal((colours, planes, bits), (0, 1, 32), what + "'s entry colours, planes, bits")
    images = [data for label, _, data in found.get(RT_ICON, []) if label == icon_id]
    if not checks.equal(len(images), 1, "the number of icon images with ID %d" % icon_id):
        return
    data = images[0]
    checks.equal(len(data), size, what + "'s size against its group entry")
    try:
        if side >= 256:
            checks.expect(data[:8] == PNG_SIGNATURE, what + " is not PNG, as Windows expects at 256")
            png_width, png_height, got = decode_png(data)
            checks.equal((png_width, png_height), (side, side), what + "'s PNG size")
        else:
            got = decode_alpha_dib(data, side)
    except (ValueError, KeyError, struct.error, zlib.error) as e:
        checks.expect(False, what + " cannot be read: %s" % e)
        return
    want = expected_canvas(art, side)
    wrong = [(x, y, got.get((x, y)), want(x, y)) for y in range(side) for x in range(side)
             if got.get((x, y)) != want(x, y)]
    checks.expect(not wrong, wrong and "%s: %d pixels differ from icon.xpm drawn hard-edged, the first at %d, %d: "
                  "got %s, want %s" % ((what, len(wrong)) + wrong[0]))


def main(argv):
    if len(argv) != 2:
        print("usage: check_resources.py SNOUTSUM.EXE", file=sys.stderr)
        return 2
    path = argv[1]
    checks = Checks()
    try:
        version = project_version()
        art = read_xpm(os.path.join(ROOT, "screen", "art", "icon.xpm"))
    except (OSError, ValueError, KeyError, IndexError) as e:
        checks.expect(False, "cannot read the expectations from the sources: %s" % e)
        return 1
    try:
        pe = pefile.PE(path)
    except (OSError, pefile.PEFormatError) as e:
        checks.expect(False, "cannot read %s as a Windows program: %s" % (path, e))
        return 1
    found = resources(pe)
    check_version(checks, found, version)
    check_icon(checks, found, art)
    if checks.failures:
        return 1
    print("check_resources: %s: all %d checks passed (version %d.%02d, a 32 x 32 icon in 16 colours, "
          "then 48 and 256)" % (
        os.path.basename(path), checks.count, version[0], version[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
