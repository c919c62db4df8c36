// The icon files the build writes for the desktop's icon theme, read back by
// Qt's own PNG reader, so the encoder is judged by a decoder it shares
// nothing with: each of the seven sizes is there, square, and every pixel is
// either clear margin or a hard-edged block of exactly one pixel of the art.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>

#include "screen/art/pictures.h"

namespace {

// How each size draws the 32 x 32 art: from the art halved (the pixel at the
// odd position of each 2 x 2 cell) or whole, at what whole factor, and with
// what clear margin on each side.
struct Size {
    int size;
    bool halved;
    int scale;
    int margin;
};
constexpr Size kSizes[] = {
    {16, true, 1, 0},  {24, true, 1, 4},   {32, false, 1, 0},  {48, false, 1, 8},
    {64, false, 2, 0}, {128, false, 4, 0}, {256, false, 8, 0},
};

QString themeDir() { return QStringLiteral(SNOUTSUM_ICON_THEME_DIR); }

std::string show(QRgb p)
{
    return "rgba(" + std::to_string(qRed(p)) + ", " + std::to_string(qGreen(p)) + ", " + std::to_string(qBlue(p)) +
           ", " + std::to_string(qAlpha(p)) + ")";
}

TEST(IconFiles, TheThemeHasExactlyTheSevenSizes)
{
    QStringList expected;
    for (const Size& s : kSizes)
        expected << QStringLiteral("%1x%1").arg(s.size);
    QStringList found = QDir(themeDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    expected.sort();
    found.sort();
    EXPECT_EQ(found.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

TEST(IconFiles, EachSizeIsTheArtInHardEdgedBlocks)
{
    const snoutsum::Picture& art = snoutsum::iconPicture();
    for (const Size& s : kSizes) {
        const QString path = QStringLiteral("%1/%2x%2/apps/snoutsum.png").arg(themeDir()).arg(s.size);
        SCOPED_TRACE(path.toStdString());
        QImage image(path, "PNG");
        ASSERT_FALSE(image.isNull()) << "Qt cannot read it";
        ASSERT_EQ(image.width(), s.size);
        ASSERT_EQ(image.height(), s.size);
        image = image.convertToFormat(QImage::Format_ARGB32);

        const int step = s.halved ? 2 : 1;
        const int drawn = art.width / step * s.scale;
        for (int y = 0; y < s.size; ++y) {
            for (int x = 0; x < s.size; ++x) {
                const QRgb got = image.pixel(x, y);
                const int ax = x - s.margin, ay = y - s.margin;
                if (ax < 0 || ay < 0 || ax >= drawn || ay >= drawn) {
                    ASSERT_EQ(qAlpha(got), 0) << "margin pixel " << x << ", " << y << " is " << show(got);
                    continue;
                }
                // The art pixel whose block this is.
                const snoutsum::Rgb want = art.at(ax / s.scale * step + step - 1, ay / s.scale * step + step - 1);
                ASSERT_EQ(got, qRgba(want.r, want.g, want.b, 255))
                    << "pixel " << x << ", " << y << " is " << show(got) << ", not the art's (" << want.r << ", "
                    << want.g << ", " << want.b << ")";
            }
        }
    }
}

} // namespace
