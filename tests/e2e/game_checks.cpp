#include "tests/e2e/game_checks.h"

#include "tests/e2e/screen_reading.h"

#include <algorithm>
#include <sstream>

namespace rw {

std::string boardText(const Board& b)
{
    std::string s;
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 4; ++c)
            s += static_cast<char>('0' + b[c][r]);
        s += '\n';
    }
    return s;
}

int rowSum(const Board& b, int row) { return b[1][row] + b[2][row] + b[3][row] + b[4][row]; }

bool everyDigitRead(const Board& b)
{
    return std::all_of(b.begin() + 1, b.end(), [](const auto& column) {
        return std::all_of(column.begin() + 1, column.end(), [](int d) { return d != 0; });
    });
}

int countColour(const QImage& image, QRgb colour, const QRect& area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == colour;
    return n;
}

std::string tileColours(const QImage& client)
{
    std::string s;
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 4; ++c) {
            const QRgb bg = tileBackground(client, c, r);
            s += bg == kBlack ? 'K' : bg == kBlue ? 'B' : bg == kRed ? 'R' : '?';
        }
        s += '\n';
    }
    return s;
}

std::string cursorAt(int column, int upperRow)
{
    std::string s;
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 4; ++c)
            s += (c == column && (r == upperRow || r == upperRow + 1)) ? 'B' : 'K';
        s += '\n';
    }
    return s;
}

int longestGreyRun(const QImage& client)
{
    int longest = 0;
    for (int x = 138; x <= 142; ++x) {
        int run = 0;
        for (int y = 0; y < client.height(); ++y) {
            run = (client.pixel(x, y) | 0xff000000u) == kGrey ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

int pigTop(const QImage& client)
{
    for (int y = 0; y < client.height(); ++y) {
        const QRgb c = client.pixel(kPigLeft, y) | 0xff000000u;
        if (c != kBlack && c != kGrey)
            return y;
    }
    return -1;
}

snoutsum::test::NameShadow nameShadow(const QImage& client, const QRect& area)
{
    const auto colourAt = [&](int x, int y) {
        const QRgb c = client.pixel(x, y);
        return snoutsum::Rgb{qRed(c), qGreen(c), qBlue(c)};
    };
    return snoutsum::test::checkNameShadow(colourAt, client.width(), client.height(), area.left(), area.top(),
                                           area.width(), area.height());
}

SwapPlace placeToSwap(const Board& b)
{
    SwapPlace best;
    int bestCost = 1000;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 4; ++r) {
            if (b[c][r] == b[c][r + 1])
                continue;
            Board after = b;
            std::swap(after[c][r], after[c][r + 1]);
            const bool clears = rowSum(after, r) == 10 || rowSum(after, r + 1) == 10;
            const int cost = (4 - c) + (4 - r) + (clears ? 100 : 0);
            if (cost < bestCost) {
                bestCost = cost;
                best = {c, r};
            }
        }
    return best;
}

namespace {

// White text smoothed onto a background: each channel the same way from the
// background's value toward 255, by one amount. A channel already at 255
// stays there.
bool isTextInk(QRgb pixel, QRgb background)
{
    if ((pixel | 0xff000000u) == (background | 0xff000000u))
        return false;
    const int seen[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    const int bg[3] = {qRed(background), qGreen(background), qBlue(background)};
    double lowest = 1.0, highest = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (bg[i] == 255) {
            if (seen[i] < 247)
                return false;
            continue;
        }
        const double amount = static_cast<double>(seen[i] - bg[i]) / (255 - bg[i]);
        lowest = std::min(lowest, amount);
        highest = std::max(highest, amount);
    }
    return lowest > 0.0 && highest - lowest <= 0.1;
}

std::string rgbText(QRgb c)
{
    return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c));
}

struct TextArea {
    QRect rect;
    std::string name;
};

std::vector<TextArea> textAreas()
{
    std::vector<TextArea> areas;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r)
            areas.push_back({tileRect(c, r).adjusted(1, 1, -1, -1),
                             "tile column " + std::to_string(c) + " row " + std::to_string(r)});
    areas.push_back({kScoreValue, "the score"});
    areas.push_back({kScoreCaption, "the SCORE label"});
    return areas;
}

} // namespace

HostComparison compareHosts(const QImage& expected, const QImage& seen)
{
    HostComparison result;
    if (expected.size() != seen.size() || expected.isNull()) {
        result.notes.push_back("the pictures differ in size");
        return result;
    }
    result.pigTopExpected = pigTop(expected);
    result.pigTopSeen = pigTop(seen);
    if (result.pigTopExpected < 0 || result.pigTopSeen < 0) {
        result.notes.push_back("no pig in one of the pictures");
        return result;
    }
    const QRect pigExpected(kPigLeft, result.pigTopExpected, kPigSize, kPigSize);
    const QRect pigSeen(kPigLeft, result.pigTopSeen, kPigSize, kPigSize);
    for (int y = 0; y < kPigSize; ++y)
        for (int x = 0; x < kPigSize; ++x) {
            const QPoint e = pigExpected.topLeft() + QPoint(x, y), s = pigSeen.topLeft() + QPoint(x, y);
            if (!expected.rect().contains(e) || !seen.rect().contains(s))
                continue;
            if ((expected.pixel(e) | 0xff000000u) != (seen.pixel(s) | 0xff000000u))
                result.differences.push_back({s, expected.pixel(e), seen.pixel(s)});
        }

    QImage masked(expected.size(), QImage::Format_Mono);
    masked.fill(0);
    for (const TextArea& area : textAreas()) {
        const QRgb bgExpected = dominantColour(expected, area.rect);
        const QRgb bgSeen = dominantColour(seen, area.rect);
        if (bgExpected != bgSeen)
            result.notes.push_back(area.name + ": background " + rgbText(bgSeen) + ", expected " +
                                   rgbText(bgExpected));
        int inArea = 0;
        for (int y = area.rect.top(); y <= area.rect.bottom(); ++y)
            for (int x = area.rect.left(); x <= area.rect.right(); ++x)
                if (isTextInk(expected.pixel(x, y), bgExpected) || isTextInk(seen.pixel(x, y), bgSeen)) {
                    masked.setPixel(x, y, 1);
                    ++inArea;
                }
        // A glyph covers far less than half of its tile; more would be
        // something else drawn in white.
        if (2 * inArea > area.rect.width() * area.rect.height())
            result.notes.push_back(area.name + ": " + std::to_string(inArea) + " pixels taken for text");
        result.maskedPixels += inArea;
    }

    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint p(x, y);
            if (pigExpected.contains(p) || pigSeen.contains(p) || masked.pixelIndex(p) != 0)
                continue;
            if ((expected.pixel(p) | 0xff000000u) != (seen.pixel(p) | 0xff000000u))
                result.differences.push_back({p, expected.pixel(p), seen.pixel(p)});
        }
    return result;
}

std::string HostComparison::describe(size_t mostPixels) const
{
    std::ostringstream s;
    s << "pig top at " << pigTopSeen << " (expected picture: " << pigTopExpected << "), " << maskedPixels
      << " text pixels left out\n";
    for (const std::string& note : notes)
        s << note << "\n";
    if (!differences.empty()) {
        QRect bounds(differences.front().at, QSize(1, 1));
        for (const HostDifference& d : differences)
            bounds |= QRect(d.at, QSize(1, 1));
        s << differences.size() << " pixels differ, within x " << bounds.left() << ".." << bounds.right() << ", y "
          << bounds.top() << ".." << bounds.bottom() << ":\n";
    }
    for (size_t i = 0; i < differences.size() && i < mostPixels; ++i)
        s << "  " << differences[i].at.x() << "," << differences[i].at.y() << ": " << rgbText(differences[i].seen)
          << ", expected " << rgbText(differences[i].expected) << "\n";
    return s.str();
}

} // namespace rw
