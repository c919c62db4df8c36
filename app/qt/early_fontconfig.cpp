#include "app/qt/early_fontconfig.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace snoutsum {

EarlyFontconfig::EarlyFontconfig()
{
    // Nothing is lost if the thread cannot start or fontconfig fails here:
    // Qt starts fontconfig itself when it first needs it, as it always did.
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

void EarlyFontconfig::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace snoutsum
