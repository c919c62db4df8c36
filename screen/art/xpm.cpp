#include "screen/art/xpm.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/number_text.h"

namespace snoutsum {

namespace {

// Large enough for any picture or icon the game may ship, small enough that a
// bad header cannot ask for gigabytes.
constexpr int kMaxSide = 1024;
constexpr int kMaxCharsPerPixel = 4;

[[noreturn]] void fail(const std::string& what) { throw XpmError("XPM: " + what); }

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A whole word that is a decimal number, sign allowed; nothing else.
bool toInt(std::string_view word, int& value)
{
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && stop == end;
}

Rgb parseColour(std::string_view text)
{
    if (text == "None" || text == "none")
        fail("transparent colour; the pictures must be opaque");
    if (text.size() != 7 || text[0] != '#')
        fail("colour '" + std::string(text) + "' is not #RRGGBB");
    int v[6];
    for (std::size_t i = 0; i < 6; ++i)
        if ((v[i] = hexDigit(text[i + 1])) < 0)
            fail("colour '" + std::string(text) + "' is not #RRGGBB");
    return {v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
}

struct Header {
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
};

Header parseHeader(const char* line)
{
    const auto w = words(line);
    Header h;
    if (w.size() < 4 || !toInt(w[0], h.width) || !toInt(w[1], h.height) || !toInt(w[2], h.colours) ||
        !toInt(w[3], h.charsPerPixel))
        fail("header is not four whole numbers");
    if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide)
        fail("size out of range");
    if (h.charsPerPixel < 1 || h.charsPerPixel > kMaxCharsPerPixel)
        fail("characters per pixel out of range");
    if (h.colours < 1 || h.colours > 4096)
        fail("colour count out of range");
    return h;
}

// "k c #RRGGBB": the key is the line's first charsPerPixel characters, then
// pairs of a context letter and a value. Only the colour context (c) counts.
std::pair<std::string, Rgb> parseColourLine(std::string_view line, int charsPerPixel)
{
    const auto n = static_cast<std::size_t>(charsPerPixel);
    if (line.size() < n)
        fail("colour line too short");
    const auto rest = words(line.substr(n));
    for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
        if (rest[i] == "c")
            return {std::string(line.substr(0, n)), parseColour(rest[i + 1])};
    fail("colour line '" + std::string(line) + "' has no colour (c) value");
}

} // namespace

Picture decodeXpm(std::span<const char* const> lines)
{
    for (const char* line : lines)
        if (!line)
            fail("missing line");
    if (lines.empty())
        fail("no header");
    const Header h = parseHeader(lines[0]);
    const auto colourCount = static_cast<std::size_t>(h.colours);
    const auto rowCount = static_cast<std::size_t>(h.height);
    if (lines.size() != 1 + colourCount + rowCount)
        fail("expected " + std::to_string(1 + colourCount + rowCount) + " lines, found " +
             std::to_string(lines.size()));

    std::map<std::string, Rgb, std::less<>> palette;
    for (std::size_t i = 0; i < colourCount; ++i) {
        auto [key, rgb] = parseColourLine(lines[1 + i], h.charsPerPixel);
        if (!palette.emplace(std::move(key), rgb).second)
            fail("colour key defined twice");
    }

    Picture picture{h.width, h.height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(h.width) * rowCount);
    const auto cpp = static_cast<std::size_t>(h.charsPerPixel);
    for (std::size_t y = 0; y < rowCount; ++y) {
        const std::string_view row = lines[1 + colourCount + y];
        if (row.size() != static_cast<std::size_t>(h.width) * cpp)
            fail("row " + std::to_string(y) + " is not " + std::to_string(h.width) + " pixels wide");
        for (std::size_t x = 0; x < row.size(); x += cpp) {
            const auto found = palette.find(row.substr(x, cpp));
            if (found == palette.end())
                fail("row " + std::to_string(y) + " uses an undefined colour key");
            picture.pixels.push_back(found->second);
        }
    }
    return picture;
}

} // namespace snoutsum
