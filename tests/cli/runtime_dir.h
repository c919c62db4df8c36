#pragma once
// A fresh XDG_RUNTIME_DIR for a game a test starts, removed with the test:
// mkdtemp makes it 0700, as libwayland insists, and nothing of the desktop's
// own session (its compositor's socket) can be found in it.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace cli {

class RuntimeDir {
public:
    // The folder's name starts with `prefix`; empty where none could be made.
    explicit RuntimeDir(std::string_view prefix)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~RuntimeDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    RuntimeDir(const RuntimeDir&) = delete;
    RuntimeDir& operator=(const RuntimeDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace cli
