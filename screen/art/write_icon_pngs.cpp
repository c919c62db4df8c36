// Build-time tool: writes the program icon as PNG files for the desktop's
// hicolor icon theme, one a size, laid out as the theme is installed:
// OUTPUT_DIR/16x16/apps/NAME.png and so on. Usage: write_icon_pngs OUTPUT_DIR NAME
// Standard library only: no toolkit and no display needed.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "screen/art/icon_sizes.h"
#include "screen/art/pictures.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        // A half-written icon must not look up to date to the next build.
        std::filesystem::remove(path, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR NAME\n", argc > 0 ? argv[0] : "write_icon_pngs");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::string name = argv[2];
    for (const int size : snoutsum::kIconSizes) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path path = root / square / "apps" / (name + ".png");
        std::vector<std::uint8_t> bytes;
        try {
            bytes = snoutsum::encodePng(snoutsum::iconCanvas(snoutsum::iconPicture(), size));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "write_icon_pngs: %s icon: %s\n", square.c_str(), e.what());
            return 1;
        }
        if (!writeFile(path, bytes)) {
            std::fprintf(stderr, "write_icon_pngs: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
