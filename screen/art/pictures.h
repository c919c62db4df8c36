#pragma once
// The two pictures of the game, decoded from their text sources hog.xpm and
// icon.xpm: the pig sprite of the picture box `hog` and the program icon.
// Both are 32 x 32 and fully opaque.

#include "screen/art/xpm.h"

namespace snoutsum {

// The pig sprite: six colours, the pig clinging to the pole at the left edge.
const Picture& hogPicture();

// The program icon: the same pig in colours of the standard 16-colour palette.
const Picture& iconPicture();

} // namespace snoutsum
