#include "host/qt/faces.h"

#include <QFontDatabase>
#include <QStringList>

#include "screen/fonts.h"

namespace snoutsum::qt {

namespace {

// The design's face where the system has it, else the free one. Qt, asked
// for a family it cannot find, looks for stand-ins through fontconfig (a
// sort of every installed font) before it tries the next family in the
// list, and it did so for each face at start-up: a system without the
// design's face is asked for the free one alone. `design` says whether the
// system has the design's face.
QFont normalFont(const char* face, const char* fallback, bool design, int pixelSize)
{
    QFont font;
    if (design)
        font.setFamilies({QString::fromUtf8(face), QString::fromUtf8(fallback)});
    else
        font.setFamilies({QString::fromUtf8(fallback)});
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

// Whether the system's font list holds a face under either of its names. Qt
// lists the system's fonts for the first text it draws in any case; each
// face is looked up once, at its first use.
bool installed(const char* name, const char* englishName)
{
    const QStringList families = QFontDatabase::families();
    return families.contains(QString::fromUtf8(name)) || families.contains(QString::fromUtf8(englishName));
}

} // namespace

QFont gothicFont(int pixelSize)
{
    static const bool design = installed(fonts::kTileFace, fonts::kTileFaceEnglish);
    return normalFont(fonts::kTileFace, fonts::kTileFallbackFace, design, pixelSize);
}

QFont titleFont(int pixelSize)
{
    static const bool design = installed(fonts::kTitleFace, fonts::kTitleFaceEnglish);
    return normalFont(fonts::kTitleFace, fonts::kTitleFallbackFace, design, pixelSize);
}

} // namespace snoutsum::qt
