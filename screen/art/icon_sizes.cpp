#include "screen/art/icon_sizes.h"

#include <stdexcept>
#include <string>

namespace snoutsum {

IconLayout iconLayout(int size, int artSide)
{
    if (artSide < 2 || artSide % 2 != 0)
        throw std::invalid_argument("icon art must have an even side, not " + std::to_string(artSide));
    IconLayout layout;
    int drawn = artSide;
    if (size < artSide) {
        layout.halved = true;
        drawn = artSide / 2;
    }
    layout.scale = size / drawn;
    if (layout.scale < 1)
        throw std::invalid_argument("an icon of " + std::to_string(size) + " pixels cannot show " +
                                    std::to_string(artSide) + " pixel art, even halved");
    // An odd remainder puts the extra pixel on the right and at the bottom;
    // none of the theme's sizes has one.
    layout.offset = (size - drawn * layout.scale) / 2;
    return layout;
}

Picture halveArt(const Picture& art)
{
    if (art.width % 2 != 0 || art.height % 2 != 0)
        throw std::invalid_argument("art of " + std::to_string(art.width) + " x " + std::to_string(art.height) +
                                    " pixels cannot be halved");
    Picture half;
    half.width = art.width / 2;
    half.height = art.height / 2;
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            half.pixels.push_back(art.at(2 * x + 1, 2 * y + 1));
    return half;
}

Canvas iconCanvas(const Picture& art, int size)
{
    if (art.width != art.height)
        throw std::invalid_argument("icon art must be square, not " + std::to_string(art.width) + " x " +
                                    std::to_string(art.height));
    const IconLayout layout = iconLayout(size, art.width);
    const Picture drawn = layout.halved ? halveArt(art) : art;
    const int side = drawn.width * layout.scale;

    Canvas canvas;
    canvas.width = size;
    canvas.height = size;
    canvas.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), std::nullopt);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            canvas.pixels[static_cast<std::size_t>((layout.offset + y) * size + layout.offset + x)] =
                drawn.at(x / layout.scale, y / layout.scale);
    return canvas;
}

} // namespace snoutsum
