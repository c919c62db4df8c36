#include "screen/caption.h"

#include "screen/version.h"

namespace snoutsum {

namespace {
constexpr std::string_view kIdeographicSpace = "\u3000";
} // namespace

std::string windowCaption()
{
    return std::string(kGameName) + std::string(kIdeographicSpace) + "ver" + version::kText;
}

std::string versionLine() { return std::string(kGameName) + " " + version::kText; }

} // namespace snoutsum
