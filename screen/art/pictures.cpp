#include "screen/art/pictures.h"

#include <iterator>

// The pictures themselves: XPM is C source, one character per pixel.
#include "screen/art/hog.xpm"
#include "screen/art/icon.xpm"

namespace snoutsum {

const Picture& hogPicture()
{
    static const Picture picture = decodeXpm(hog_xpm);
    return picture;
}

const Picture& iconPicture()
{
    static const Picture picture = decodeXpm(icon_xpm);
    return picture;
}

} // namespace snoutsum
