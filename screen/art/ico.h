#pragma once
// The program icon as a Windows .ico file, written without any toolkit: one
// image of 4 bits per pixel in the standard 16-colour palette, which every
// version of Windows shows. The Windows build writes it at build time and
// compiles it into the program; nothing binary is kept in the sources.

#include <cstdint>
#include <stdexcept>
#include <vector>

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

} // namespace snoutsum
