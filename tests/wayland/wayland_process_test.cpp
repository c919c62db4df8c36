// The game as a native Wayland client: on a private headless weston it opens
// its window, stays up, and ends cleanly when told to; with no compositor
// where WAYLAND_DISPLAY points, it says so in one line.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include <QImage>

#include "screen/layout.h"
#include "tests/cli/game_process.h"
#include "tests/cli/runtime_dir.h"

using namespace cli;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const fs::path kLogs = fs::path(LOG_DIR);

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const auto end = std::min(dirs.find(':', start), dirs.size());
        if (access((fs::path(dirs.substr(start, end - start)) / program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Weston on its headless backend, listening on a socket of its own name.
// Pixman renders, so its screenshooter (enabled by --debug) can show what
// the clients drew.
class Weston {
public:
    explicit Weston(const fs::path& runtimeDir) :
        runtimeDir_(runtimeDir), socket_("snoutsum-test-" + std::to_string(getpid()))
    {
        rw::Environment env = withoutDisplay();
        env.set("XDG_RUNTIME_DIR", runtimeDir.string());
        process_ = std::make_unique<rw::ChildProcess>(
            std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                                     "--width=640", "--height=480", "--socket=" + socket_},
            env, (kLogs / "weston.log").string());
    }

    // Until the socket is there, a client would find no compositor.
    bool waitUntilListening()
    {
        for (const auto deadline = rw::Clock::now() + 15s; rw::Clock::now() < deadline;) {
            if (fs::exists(runtimeDir_ / socket_))
                return true;
            if (process_->waitForExit(0ms))
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The environment of a client of this compositor and no other display.
    rw::Environment clientEnvironment() const
    {
        rw::Environment env = withoutDisplay();
        env.set("XDG_RUNTIME_DIR", runtimeDir_.string());
        env.set("WAYLAND_DISPLAY", socket_);
        return env;
    }

    // The whole output as shown, or a null image.
    QImage screenshot() const
    {
        const fs::path shots = runtimeDir_ / "shots";
        fs::remove_all(shots);
        fs::create_directory(shots);
        // The screenshooter writes into its working directory.
        const auto r = rw::runCommand({"sh", "-c", "cd \"$0\" && exec weston-screenshooter", shots.string()},
                                      clientEnvironment(), 10s);
        if (!r.ok())
            return {};
        for (const auto& entry : fs::directory_iterator(shots))
            if (entry.path().extension() == ".png")
                return QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB32);
        return {};
    }

    rw::ChildProcess& process() { return *process_; }
    const std::string& socket() const { return socket_; }

private:
    fs::path runtimeDir_;
    std::string socket_;
    std::unique_ptr<rw::ChildProcess> process_;
};

// The title screen covers the whole drawing area in black, and no part of
// weston's desktop is black as wide: the rows whose longest black run is
// exactly the window's width, at one left edge, span its height once the
// window is shown at its size.
bool showsTheTitleScreen(const QImage& screen)
{
    int left = -1, top = -1, bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        int run = 0, longest = 0, longestStart = 0;
        for (int x = 0; x < screen.width(); ++x) {
            run = (screen.pixel(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
            if (run > longest)
                longest = run, longestStart = x - run + 1;
        }
        if (longest != snoutsum::layout::kClientWidth)
            continue;
        if (left >= 0 && longestStart != left)
            return false;
        left = longestStart;
        top = top < 0 ? y : top;
        bottom = y;
    }
    return top >= 0 && bottom - top + 1 == snoutsum::layout::kClientHeight;
}

TEST(OnWeston, GameOpensItsWindowStaysUpAndEndsCleanlyOnSigterm)
{
    ASSERT_TRUE(onPath("weston")) << "weston is not installed";
    fs::create_directories(kLogs);
    RuntimeDir runtime{"snoutsum-wayland"};
    ASSERT_FALSE(runtime.path().empty()) << "no temporary XDG_RUNTIME_DIR";
    ASSERT_EQ(fs::status(runtime.path()).permissions() & fs::perms::all, fs::perms::owner_all);

    Weston weston(runtime.path());
    ASSERT_TRUE(weston.waitUntilListening()) << "weston did not start (see " << (kLogs / "weston.log") << ")";

    rw::Environment env = weston.clientEnvironment();
    env.set("QT_QPA_PLATFORM", "wayland"); // the native plugin or nothing: no falling back to X
    rw::ChildProcess game({kGame}, env, (kLogs / "game.stderr").string());

    bool shown = false;
    for (const auto deadline = rw::Clock::now() + 20s; !shown && rw::Clock::now() < deadline;) {
        ASSERT_FALSE(game.waitForExit(0ms))
            << "the game ended at start-up (see " << (kLogs / "game.stderr") << ")";
        shown = showsTheTitleScreen(weston.screenshot());
        if (!shown)
            std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(shown) << "the compositor never showed the game's window";
    EXPECT_FALSE(game.waitForExit(3s)) << "the game did not stay up (see " << (kLogs / "game.stderr") << ")";

    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    const auto status = game.waitForExit(10s);
    ASSERT_TRUE(status) << "the game still runs after SIGTERM";
    EXPECT_EQ(*status, 0);

    weston.process().stop();
    EXPECT_TRUE(weston.process().waitForExit(0ms)) << "weston outlived its stop";
    EXPECT_FALSE(fs::exists(runtime.path() / weston.socket())) << "weston left its socket behind";
}

struct Unreachable {
    const char* name;
    bool runtimeDirSet;
    std::string reason; // after the socket's name
};

std::ostream& operator<<(std::ostream& os, const Unreachable& c) { return os << c.name; }

class NoCompositor : public ::testing::TestWithParam<Unreachable> {};

TEST_P(NoCompositor, GivesOneLineNamingTheSocket)
{
    RuntimeDir runtime{"snoutsum-wayland"};
    ASSERT_FALSE(runtime.path().empty());
    rw::Environment env = withoutDisplay();
    const std::string socket = "snoutsum-nobody-" + std::to_string(getpid());
    env.set("WAYLAND_DISPLAY", socket);
    env.set("QT_QPA_PLATFORM", "wayland");
    if (GetParam().runtimeDirSet)
        env.set("XDG_RUNTIME_DIR", runtime.path().string());
    else
        env.unset("XDG_RUNTIME_DIR");

    const auto r = runGame({}, env);
    EXPECT_EQ(r.exitStatus, 1) << describe(r) << "; stderr: " << r.err;
    EXPECT_EQ(r.err, "snoutsum: cannot connect to the Wayland compositor \"" + socket +
                         "\" named by WAYLAND_DISPLAY" + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Sockets, NoCompositor,
                         ::testing::Values(Unreachable{"NoSuchSocket", true, " (No such file or directory)"},
                                           // libwayland would print its own line about this too.
                                           Unreachable{"NoRuntimeDir", false, ": XDG_RUNTIME_DIR is not set"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
