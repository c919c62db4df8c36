// The game under every Qt platform plugin installed on this machine, found
// when the test runs: each either runs the game, which then ends cleanly on
// SIGTERM, or refuses it with one line on stderr and a failing status. None
// may crash, abort or hang on its way up.

#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include "tests/cli/game_process.h"
#include "tests/cli/runtime_dir.h"

using namespace cli;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const fs::path kLogs = fs::path(LOG_DIR);

// Long enough for a sanitized game on a loaded machine to have failed if it
// was going to: a plugin that cannot start gives up within a second.
constexpr rw::Millis kStayUp{5000};

// The names QT_QPA_PLATFORM takes, read from the plugins' own metadata (the
// file libqwayland-generic.so answers to "wayland").
std::vector<std::string> installedPlatforms()
{
    std::set<std::string> keys;
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        const QPluginLoader plugin(dir.filePath(file));
        for (const auto key : plugin.metaData().value(u"MetaData").toObject().value(u"Keys").toArray())
            keys.insert(key.toString().toStdString());
    }
    return {keys.begin(), keys.end()};
}

// Whether a program can be given a network of its own, with nothing but a
// loopback that is down: then no server it opens can be reached at all.
bool privateNetworkWorks()
{
    static const bool works =
        rw::runCommand({"unshare", "--net", "--map-root-user", "true"}, rw::Environment::inherited(), 10000ms)
            .ok();
    return works;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlatformPlugins, SomeAreInstalled)
{
    const auto platforms = installedPlatforms();
    EXPECT_FALSE(platforms.empty()) << "no platform plugin in "
                                    << QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() << "/platforms";
}

class UnderEachPlugin : public ::testing::TestWithParam<std::string> {};

TEST_P(UnderEachPlugin, GameRunsOrEndsWithOneLine)
{
    const std::string& platform = GetParam();
    fs::create_directories(kLogs);
    RuntimeDir runtime{"snoutsum-plugins"};
    ASSERT_FALSE(runtime.path().empty()) << "no temporary XDG_RUNTIME_DIR";

    // No display named and a runtime folder with nothing in it: the plugins
    // that need a display server meet none, and the test reaches nothing of
    // the session it runs in.
    rw::Environment env = withoutDisplay();
    env.set("XDG_RUNTIME_DIR", runtime.path().string());
    env.set("QT_QPA_PLATFORM", platform);
    std::vector<std::string> argv{kGame};
    if (platform == "vnc") {
        // A VNC server: on a port the system picks, so no other server's is
        // taken, and in a network of its own where the system allows one.
        env.set("QT_QPA_PLATFORM", "vnc:port=0");
        if (privateNetworkWorks())
            argv.insert(argv.begin(), {"unshare", "--net", "--map-root-user"});
    }
    const fs::path log = kLogs / (platform + ".stderr");
    rw::ChildProcess game(argv, env, log.string());

    if (const auto status = game.waitForExit(kStayUp)) {
        const std::string err = readFile(log);
        EXPECT_GT(*status, 0) << "ended with status " << *status << " (-1: by a signal); stderr:\n" << err;
        EXPECT_TRUE(isOneLine(err)) << "stderr:\n" << err;
        EXPECT_EQ(err.rfind("snoutsum: ", 0), 0u) << err;
        return;
    }
    // Still up: it is in its event loop, where SIGTERM ends it with 0. A
    // start-up stuck before that dies by the signal instead.
    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    const auto status = game.waitForExit(10s);
    ASSERT_TRUE(status) << "still running after SIGTERM (see " << log << ")";
    EXPECT_EQ(*status, 0) << "-1 is death by the signal (see " << log << ")";
}

INSTANTIATE_TEST_SUITE_P(Installed, UnderEachPlugin, ::testing::ValuesIn(installedPlatforms()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
