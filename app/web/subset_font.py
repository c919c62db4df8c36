#!/usr/bin/python3
"""Build-time tool: cuts a font down to the characters the page draws, under a
name of its own, as WOFF2.

    subset_font.py SOURCE.ttf OUTPUT.woff2 FAMILY CHARACTERS

A font cut from another is a derived font: its licence may forbid the
original's names in the derived one's font and file names, so every name
record that names the face is replaced by FAMILY, and the copyright and
licence records are kept.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Family, subfamily, unique id, full name, PostScript name, typographic
# family and subfamily, WWS family and subfamily, and the variations'
# PostScript prefix: every record that names the face.
NAMING_IDS = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22, 25}


def main(argv):
    if len(argv) != 5:
        sys.stderr.write("usage: subset_font.py SOURCE OUTPUT FAMILY CHARACTERS\n")
        return 2
    source, output, family, characters = argv[1:]
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)

    name = font["name"]
    name.names = [record for record in name.names if record.nameID not in NAMING_IDS]
    postscript = family.replace(" ", "")
    for name_id, text in ((1, family), (2, "Regular"), (3, postscript + "-Subset"), (4, family), (6, postscript)):
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    font.flavor = "woff2"
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
