#!/usr/bin/python3
"""Reads the application manifest back out of the built Windows program.

Usage: check_manifest.py SNOUTSUM.EXE

The manifest must be the one resource of type RT_MANIFEST, numbered 1 (the
one Windows reads when it starts a program), well-formed XML, and say what
a Windows 10 or 11 desktop needs to treat the game as a program of its own
day: the systems it supports, the Common Controls 6 dependency, per-monitor
v2 DPI awareness with its older fallbacks, the UTF-8 code page. The
identity's version is checked against project() in CMakeLists.txt. Besides,
the program must import no narrow ("A") function of the Windows API but the
few its C runtime brings: all the game's text goes through the wide one.

Prints one line per failed check and exits 1, or prints a summary and exits
0. Exits 2 on bad usage. Needs pefile (Debian: python3-pefile).
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

try:
    import pefile
except ImportError:
    print("check_manifest: needs the pefile module (Debian package python3-pefile)")
    sys.exit(2)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SETTINGS_2019 = "http://schemas.microsoft.com/SMI/2019/WindowsSettings"

WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
COMMON_CONTROLS = {
    "type": "win32",
    "name": "Microsoft.Windows.Common-Controls",
    "version": "6.0.0.0",
    "processorArchitecture": "*",
    "publicKeyToken": "6595b64144ccf1df",
    "language": "*",
}
# The Windows API's own libraries, whose narrow functions take text in the
# active code page; the C runtime's are not among them.
SYSTEM_LIBRARIES = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "shell32.dll", "advapi32.dll"}
# Narrow imports of mingw-w64's own static runtime (winpthreads, libgcc's
# unwinder, the start-up code), not of the game: they pass no name or an
# ASCII one, the same bytes in any code page.
RUNTIME_NARROW = {"CreateEventA", "CreateSemaphoreA", "GetModuleHandleA", "OutputDebugStringA"}


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"project\(\s*Snoutsum\s+VERSION\s+(\d+)\.(\d+)\.(\d+)", f.read())
    if not found:
        raise ValueError("no project(Snoutsum VERSION a.b.c) in CMakeLists.txt")
    return "%s.%s.%s.0" % found.groups()


class Checks:
    def __init__(self):
        self.count = 0
        self.failures = 0

    def expect(self, ok, what):
        self.count += 1
        if not ok:
            self.failures += 1
            print("check_manifest: " + what)
        return ok

    def equal(self, got, want, what):
        return self.expect(got == want, "%s: got %r, want %r" % (what, got, want))


def manifests(pe):
    found = []
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in root.entries if root else []:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                data = lang.data.struct
                found.append((name.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def one(checks, parent, path, what):
    """The one element at path under parent, or None after a failed check."""
    matches = parent.findall(path) if parent is not None else []
    if checks.equal(len(matches), 1, "the number of %s" % what):
        return matches[0]
    return None


def text_of(element):
    return (element.text or "").strip() if element is not None else None


def check_manifest(checks, data, version):
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        checks.expect(False, "the manifest is not well-formed XML: %s" % e)
        return
    checks.equal(root.tag, "{%s}assembly" % ASM_V1, "the root element")
    checks.equal(root.get("manifestVersion"), "1.0", "manifestVersion")
    identity = one(checks, root, "{%s}assemblyIdentity" % ASM_V1, "the program's assemblyIdentity")
    if identity is not None:
        checks.equal(identity.get("version"), version, "the identity's version")
        checks.equal(identity.get("processorArchitecture"), "amd64", "the identity's processorArchitecture")
        checks.equal(identity.get("type"), "win32", "the identity's type")

    oses = root.findall("{%s}compatibility/{%s}application/{%s}supportedOS" % ((COMPATIBILITY,) * 3))
    checks.expect(WINDOWS_10_AND_11 in [os_.get("Id") for os_ in oses],
                  "supportedOS: Windows 10 and 11 (%s) missing, found %s" % (
                      WINDOWS_10_AND_11, [os_.get("Id") for os_ in oses]))

    dependencies = root.findall("{%s}dependency/{%s}dependentAssembly/{%s}assemblyIdentity" % ((ASM_V1,) * 3))
    controls = [d for d in dependencies if d.get("name") == COMMON_CONTROLS["name"]]
    if checks.equal(len(controls), 1, "the number of Common Controls dependencies"):
        checks.equal(dict(controls[0].attrib), COMMON_CONTROLS, "the Common Controls dependency")

    settings = one(checks, root, "{%s}application/{%s}windowsSettings" % (ASM_V3, ASM_V3), "windowsSettings")
    if settings is None:
        return
    awareness = text_of(one(checks, settings, "{%s}dpiAwareness" % SETTINGS_2016, "dpiAwareness (2016)"))
    if awareness is not None:
        # Windows takes the first value it knows: v2 first, then the older
        # per-monitor awareness for Windows 10 before 1703.
        values = [value.strip().lower() for value in awareness.split(",")]
        checks.equal(values, ["permonitorv2", "permonitor"], "dpiAwareness's values, in order")
    checks.equal(text_of(one(checks, settings, "{%s}dpiAware" % SETTINGS_2005, "dpiAware (2005)")), "true/pm",
                 "dpiAware, the fallback before Windows 10 1607")
    checks.equal(text_of(one(checks, settings, "{%s}activeCodePage" % SETTINGS_2019, "activeCodePage (2019)")),
                 "UTF-8", "activeCodePage")


def narrow_imports(pe):
    found = []
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        library = entry.dll.decode("ascii", errors="replace").lower()
        if library not in SYSTEM_LIBRARIES:
            continue
        for imported in entry.imports:
            name = imported.name.decode("ascii", errors="replace") if imported.name else ""
            if name.endswith("A") and name[-2:-1].islower() and name not in RUNTIME_NARROW:
                found.append("%s!%s" % (library, name))
    return found


def main(argv):
    if len(argv) != 2:
        print("usage: check_manifest.py SNOUTSUM.EXE", file=sys.stderr)
        return 2
    checks = Checks()
    try:
        version = project_version()
        pe = pefile.PE(argv[1])
    except (OSError, ValueError, pefile.PEFormatError) as e:
        checks.expect(False, "cannot read %s or CMakeLists.txt: %s" % (argv[1], e))
        return 1
    found = manifests(pe)
    if checks.equal([name for name, _ in found], [CREATEPROCESS_MANIFEST_RESOURCE_ID],
                    "the manifest resources' IDs (one, numbered 1)"):
        check_manifest(checks, found[0][1], version)
    narrow = narrow_imports(pe)
    checks.expect(not narrow, "narrow Windows API functions imported: %s" % ", ".join(narrow))
    if checks.failures:
        return 1
    print("check_manifest: %s: all %d checks passed" % (os.path.basename(argv[1]), checks.count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
