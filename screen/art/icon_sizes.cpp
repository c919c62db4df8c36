#include "screen/art/icon_sizes.h"

#include <algorithm>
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

IconLayout maskableIconLayout(int size, int artSide)
{
    if (artSide < 1 || size < 1)
        throw std::invalid_argument("no maskable icon of " + std::to_string(size) + " pixels for art of " +
                                    std::to_string(artSide));
    // Measured in half pixels from the canvas's centre, the square's far
    // corner is (d, d), d the larger of its two distances across; it is in
    // the circle of radius 0.8 * size half pixels when 2 d^2 <= 0.64 size^2,
    // that is when 25 d^2 <= 8 size^2: whole numbers, no rounding, and an
    // odd margin (the extra pixel right and below) taken into account.
    const auto offsetFor = [&](long long scale) { return (size - scale * artSide) / 2; };
    const auto fits = [&](long long scale) {
        const long long side = scale * artSide;
        const long long offset = offsetFor(scale);
        const long long d = std::max(size - 2 * offset, 2 * (offset + side) - size);
        return side <= size && 25 * d * d <= 8LL * size * size;
    };
    IconLayout layout;
    layout.scale = 0;
    while (fits(layout.scale + 1))
        ++layout.scale;
    if (layout.scale < 1)
        throw std::invalid_argument("a maskable icon of " + std::to_string(size) + " pixels cannot show " +
                                    std::to_string(artSide) + " pixel art in its safe zone");
    layout.offset = static_cast<int>(offsetFor(layout.scale));
    return layout;
}

Canvas maskableIconCanvas(const Picture& art, int size, Rgb background)
{
    if (art.width != art.height)
        throw std::invalid_argument("icon art must be square, not " + std::to_string(art.width) + " x " +
                                    std::to_string(art.height));
    const IconLayout layout = maskableIconLayout(size, art.width);
    const int side = art.width * layout.scale;

    Canvas canvas;
    canvas.width = size;
    canvas.height = size;
    canvas.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), background);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            canvas.pixels[static_cast<std::size_t>((layout.offset + y) * size + layout.offset + x)] =
                art.at(x / layout.scale, y / layout.scale);
    return canvas;
}

} // namespace snoutsum
