// Build-time tool, run under Node: writes what the page takes from the game's
// own sources, so that none of it is written twice. Into OUTPUT_DIR:
//   page_facts.cmake  the caption, the size of the drawing area, the icon
//                     sizes and the characters each of the page's two faces
//                     must hold, as CMake variables;
//   icons/icon-N.png  the program icon at each size of the web app manifest,
//                     drawn hard-edged by the icon theme's rule;
//   icons/maskable-N.png  the same art for launchers that crop icons to a
//                     shape of their own: hard-edged, whole inside the safe
//                     circle, on the art's background.
// Usage: page_assets OUTPUT_DIR
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/number_text.h"
#include "host/title_panel.h"
#include "screen/art/icon_sizes.h"
#include "screen/art/pictures.h"
#include "screen/caption.h"
#include "screen/layout.h"
#include "screen/title_screen.h"

namespace {

// What a browser asks of an installable page: 192 and 512 pixels.
constexpr std::array<int, 2> kManifestIconSizes = {192, 512};

// icon.xpm's background, all round the pig; the manifest's background_color
// is the same black.
constexpr snoutsum::Rgb kIconBackground{0, 0, 0};

// Keeps every text the title screen draws.
class TextRecorder : public snoutsum::TitlePanel {
public:
    std::string texts;
    void setPanelHeight(int) override {}
    void setPanelWidth(int) override {}
    void movePanel(int, int) override {}
    void setBackColour(snoutsum::Rgb) override {}
    void setFontPoints(double) override {}
    void setBold(bool) override {}
    void setItalic(bool) override {}
    void setTextColour(snoutsum::Rgb) override {}
    void setDrawingPosition(int, int) override {}
    void drawText(const std::string& text) override { texts += text; }
};

// The distinct characters of UTF-8 text, in code point order, written as
// UTF-8 again.
std::string distinctCharacters(const std::string& text)
{
    std::set<std::string> seen;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        seen.insert(text.substr(i, length));
        i += length;
    }
    std::string out;
    for (const std::string& c : seen)
        out += c;
    return out;
}

// A CMake quoted argument.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '$' || c == ';')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::filesystem::remove(path, error);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_assets OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];

    TextRecorder title;
    snoutsum::drawTitleScreen(title);
    // The tiles and the score show numbers in both forms, and the caption
    // beside the score.
    std::string numbers = snoutsum::layout::kScoreCaptionText;
    for (int n = -9; n <= 9; ++n)
        numbers += snoutsum::decimalText(n) + snoutsum::signedText(n);

    std::string sizes;
    for (const int size : kManifestIconSizes) {
        sizes += (sizes.empty() ? "" : ";") + std::to_string(size);
        const std::pair<std::string, std::function<snoutsum::Canvas()>> icons[] = {
            {"icon", [&] { return snoutsum::iconCanvas(snoutsum::iconPicture(), size); }},
            {"maskable",
             [&] { return snoutsum::maskableIconCanvas(snoutsum::iconPicture(), size, kIconBackground); }},
        };
        for (const auto& [name, draw] : icons) {
            const auto path = root / "icons" / (name + "-" + std::to_string(size) + ".png");
            std::vector<std::uint8_t> png;
            try {
                png = snoutsum::encodePng(draw());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "page_assets: %s %d: %s\n", name.c_str(), size, e.what());
                return 1;
            }
            if (!writeFile(path, std::string(png.begin(), png.end()))) {
                std::fprintf(stderr, "page_assets: cannot write %s\n", path.string().c_str());
                return 1;
            }
        }
    }

    const std::string facts =
        "set(SNOUTSUM_NAME " + quoted(std::string(snoutsum::kGameName)) + ")\n" + "set(SNOUTSUM_CAPTION " +
        quoted(snoutsum::windowCaption()) + ")\n" + "set(SNOUTSUM_CLIENT_WIDTH " +
        std::to_string(snoutsum::layout::kClientWidth) + ")\n" + "set(SNOUTSUM_CLIENT_HEIGHT " +
        std::to_string(snoutsum::layout::kClientHeight) + ")\n" + "set(SNOUTSUM_ICON_SIZES " + sizes + ")\n" +
        "set(SNOUTSUM_TITLE_CHARACTERS " + quoted(distinctCharacters(title.texts)) + ")\n" +
        "set(SNOUTSUM_TILE_CHARACTERS " + quoted(distinctCharacters(numbers)) + ")\n";
    if (!writeFile(root / "page_facts.cmake", facts)) {
        std::fprintf(stderr, "page_assets: cannot write %s\n", (root / "page_facts.cmake").string().c_str());
        return 1;
    }
    return 0;
}
