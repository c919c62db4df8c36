// Build-time tool: writes the program icon as a .ico for the Windows
// resource script. Usage: write_icon_ico OUTPUT.ico
// Standard library only, so it builds for every host; when cross-compiling
// it is a Windows program and the build runs it under the emulator.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include "screen/art/ico.h"
#include "screen/art/icon_sizes.h"
#include "screen/art/pictures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argc > 0 ? argv[0] : "write_icon_ico");
        return 2;
    }
    const char* path = argv[1];
    std::vector<std::uint8_t> bytes;
    try {
        std::vector<snoutsum::Canvas> larger;
        for (const int size : snoutsum::kIcoLargerSizes)
            larger.push_back(snoutsum::iconCanvas(snoutsum::iconPicture(), size));
        bytes = snoutsum::encodeIco(snoutsum::iconPicture(), larger);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_icon_ico: %s\n", e.what());
        return 1;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        // A half-written icon must not look up to date to the next build.
        std::remove(path);
        std::fprintf(stderr, "write_icon_ico: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
