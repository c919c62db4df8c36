#pragma once
// The program icon as a Windows .ico file, written without any toolkit: first
// an image of 4 bits per pixel in the standard 16-colour palette, which every
// version of Windows shows, then larger sizes of the same art for high-DPI
// displays, Explorer and the taskbar. The Windows build writes it at build
// time and compiles it into the program; nothing binary is kept in the
// sources.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "screen/art/png.h"
#include "screen/art/xpm.h"

namespace snoutsum {

class IcoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a .ico file holding the picture as its one image, fully
// opaque. The picture may be 1 to 256 pixels on a side (the icon directory
// has one byte per side) and may use only the 16 standard colours: anything
// else throws IcoError naming the first pixel at fault.
std::vector<std::uint8_t> encodeIco(const Picture& picture);

// The sizes the program icon adds after its first image, drawn from the art
// by iconCanvas's rule: 48 for the shell's large icons at 150 %, 256 for
// Explorer's largest views and the taskbar at 200 % and more.
inline constexpr std::array<int, 2> kIcoLargerSizes = {48, 256};
// From this side on an image is stored as PNG, as Windows expects of a 256.
inline constexpr int kIcoPngSide = 256;

// The same, followed by each larger canvas as a further image of the icon:
// 32 bits a pixel with its alpha (clear pixels transparent), or PNG from
// kIcoPngSide on. A larger canvas must be square, 1 to 256 pixels a side.
std::vector<std::uint8_t> encodeIco(const Picture& picture, const std::vector<Canvas>& larger);

} // namespace snoutsum
