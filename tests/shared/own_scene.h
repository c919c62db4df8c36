#pragma once
// A scene for a test's host to own. A host is handed the scene its window
// paints; a test host has no window, so it keeps one of its own, held in a
// base class listed before HostBase so that it is made first.

#include "screen/scene.h"

namespace snoutsum::test {

struct OwnScene {
    Scene ownScene;
};

} // namespace snoutsum::test
