#!/usr/bin/python3
"""Reads the Windows download back: Snoutsum-<version>-win64.zip.

Usage: check_zip.py ZIP SNOUTSUM.EXE

The archive must hold exactly Snoutsum.exe, LICENSE.txt and README.txt at
its top; the exe must be byte for byte the one built; the two texts must
have Windows line ends only (no bare LF), the licence must be the
repository's LICENSE, and the README must name the version and the keys and
options a player needs. The version in the archive's name comes from
project() in CMakeLists.txt.

Prints one line per failed check and exits 1, or a summary and exits 0.
"""

import os
import re
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FILES = ["LICENSE.txt", "README.txt", "Snoutsum.exe"]
README_MUST_SAY = ["--seed", "--scale", "--help", "--version", "Z ", "Enter", "Windows 10 and 11"]


def main(argv):
    if len(argv) != 3:
        print("usage: check_zip.py ZIP SNOUTSUM.EXE", file=sys.stderr)
        return 2
    zip_path, exe_path = argv[1], argv[2]
    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)
        return ok

    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        major, minor = re.search(r"project\(\s*Snoutsum\s+VERSION\s+(\d+)\.(\d+)", f.read()).groups()
    version = "%d.%02d" % (int(major), int(minor))
    expect(os.path.basename(zip_path) == "Snoutsum-%s-win64.zip" % version,
           "the archive's name: %s, want Snoutsum-%s-win64.zip" % (os.path.basename(zip_path), version))
    if not expect(os.path.exists(zip_path), "%s is missing: make windows makes it" % zip_path):
        print("\n".join("check_zip: " + f for f in failures))
        return 1
    with zipfile.ZipFile(zip_path) as archive:
        expect(archive.testzip() is None, "a file in the archive is damaged")
        names = sorted(info.filename for info in archive.infolist() if not info.is_dir())
        expect(names == FILES, "the archive holds %s, want %s" % (names, FILES))
        read = lambda name: archive.read(name) if name in names else b""
        with open(exe_path, "rb") as f:
            expect(read("Snoutsum.exe") == f.read(), "Snoutsum.exe in the archive is not the one built")
        for name in ("LICENSE.txt", "README.txt"):
            text = read(name)
            bare = text.replace(b"\r\n", b"").count(b"\n")
            expect(text.endswith(b"\r\n") and bare == 0 and b"\r\n" in text,
                   "%s: %d bare LF line ends, want Windows line ends only" % (name, bare))
        with open(os.path.join(ROOT, "LICENSE"), "rb") as f:
            licence = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        expect(read("LICENSE.txt") == licence, "LICENSE.txt is not the repository's LICENSE")
        readme = read("README.txt").decode("utf-8", errors="replace")
        expect(("Snoutsum %s" % version) in readme, "README.txt does not name version %s" % version)
        for phrase in README_MUST_SAY:
            expect(phrase in readme, "README.txt does not mention %r" % phrase)
        expect(not re.search(r"@[A-Z_]+@", readme),
               "README.txt has an unconfigured @VARIABLE@")
    if failures:
        print("\n".join("check_zip: " + f for f in failures))
        return 1
    print("check_zip: %s: %s, line ends and contents as built" % (os.path.basename(zip_path), ", ".join(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
