// make bench's tick trace: the line the tracing sink writes for each key and
// tick it is handed, written before the game handles it, and the game getting
// every event as it would bound directly; and start-up's hook, which traces
// only when the environment names a file it can write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/tick_trace/tick_trace.h"

namespace snoutsum {
namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path); // text mode: a Windows build writes CRLF
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t lineCount(const std::string& path)
{
    const std::string text = contents(path);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Records what reaches it, with how many lines the trace held at that
// moment; writes to KeyCode, as the start key's handler does.
class RecordingGame : public EventSink {
public:
    explicit RecordingGame(std::string tracePath = "") : tracePath_(std::move(tracePath)) {}
    std::vector<std::string> events;

    void Form_Load() override { record("load"); }
    void Form_KeyDown(std::int16_t& KeyCode, int Shift) override
    {
        record("key " + std::to_string(KeyCode) + " shift " + std::to_string(Shift));
        KeyCode = 0;
    }
    void Timer1_Timer() override { record("Timer1"); }
    void Timer2_Timer() override { record("Timer2"); }

private:
    void record(const std::string& what)
    {
        events.push_back(tracePath_.empty() ? what
                                            : what + " after " + std::to_string(lineCount(tracePath_)) + " lines");
    }
    std::string tracePath_;
};

// Each reading moves both clocks on; the system clock near today's, past
// what 32 bits hold, so a stamp cut short shows.
long long readings = 0;
TraceStamp fakeClocks()
{
    ++readings;
    return {readings * 1000, 1'760'000'000'000'000'000LL + readings};
}

class TracingSinkTest : public ::testing::Test {
protected:
    void SetUp() override { readings = 0; }
    // One file per test: CTest runs them side by side.
    const std::string path = ::testing::TempDir() + "snoutsum_tick_trace_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
};

TEST_F(TracingSinkTest, WritesALinePerKeyAndTickBeforeTheGameHandlesIt)
{
    RecordingGame game(path);
    {
        TracingSink sink(game, std::fopen(path.c_str(), "w"), fakeClocks);
        std::int16_t left = 37;
        std::int16_t z = 90;
        sink.Form_KeyDown(left, 1);
        sink.Timer1_Timer();
        sink.Timer1_Timer();
        sink.Timer2_Timer();
        sink.Form_KeyDown(z, 0);
    }
    EXPECT_EQ(contents(path), "K 1000 1760000000000000001\n"
                              "1 2000 1760000000000000002\n"
                              "1 3000 1760000000000000003\n"
                              "2 4000 1760000000000000004\n"
                              "K 5000 1760000000000000005\n");
    EXPECT_EQ(game.events, (std::vector<std::string>{"key 37 shift 1 after 1 lines", "Timer1 after 2 lines",
                                                     "Timer1 after 3 lines", "Timer2 after 4 lines",
                                                     "key 90 shift 0 after 5 lines"}));
}

// The game's own key handler reads back what it wrote to KeyCode: the sink
// hands on the caller's variable itself, not a copy.
TEST_F(TracingSinkTest, HandsTheKeyCodeOnByReference)
{
    RecordingGame game;
    TracingSink sink(game, std::fopen(path.c_str(), "w"), fakeClocks);
    std::int16_t code = 32;
    sink.Form_KeyDown(code, 4);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(game.events, (std::vector<std::string>{"key 32 shift 4"}));
}

TEST_F(TracingSinkTest, HandsFormLoadOnWithoutALine)
{
    RecordingGame game;
    {
        TracingSink sink(game, std::fopen(path.c_str(), "w"), fakeClocks);
        sink.Form_Load();
    }
    EXPECT_EQ(game.events, (std::vector<std::string>{"load"}));
    EXPECT_EQ(contents(path), "");
    EXPECT_EQ(readings, 0);
}

// SNOUTSUM_TICK_TRACE_FILE for one test, unset again after it.
class TraceFileVariable {
public:
    explicit TraceFileVariable(const char* value) { set(value); }
    ~TraceFileVariable() { set(nullptr); }

private:
    static void set(const char* value)
    {
#ifdef _WIN32
        _putenv_s("SNOUTSUM_TICK_TRACE_FILE", value ? value : ""); // "" removes it
#else
        if (value)
            setenv("SNOUTSUM_TICK_TRACE_FILE", value, 1);
        else
            unsetenv("SNOUTSUM_TICK_TRACE_FILE");
#endif
    }
};

struct UntracedCase {
    const char* name;
    const char* variable; // nullptr: unset
};

class Untraced : public ::testing::TestWithParam<UntracedCase> {};

TEST_P(Untraced, StartUpBindsTheGameItself)
{
    const TraceFileVariable variable(GetParam().variable);
    RecordingGame game;
    EXPECT_EQ(&traced(game), &game);
}

INSTANTIATE_TEST_SUITE_P(TickTrace, Untraced,
                         ::testing::Values(UntracedCase{"NoVariable", nullptr}, UntracedCase{"EmptyVariable", ""},
                                           // Said on stderr; the game still runs.
                                           UntracedCase{"UnwritableFile", "no-such-folder/snoutsum_trace.txt"}),
                         [](const ::testing::TestParamInfo<UntracedCase>& info) { return info.param.name; });

// With a file named, start-up binds a sink that made the file at once and
// writes each event there on both real clocks, steady first.
TEST(TickTrace, StartUpTracesToTheNamedFileOnTheSteadyAndTheSystemClock)
{
    const std::string path = ::testing::TempDir() + "snoutsum_tick_trace_startup.txt";
    std::remove(path.c_str());
    const TraceFileVariable variable(path.c_str());
    RecordingGame game;
    EventSink& sink = traced(game);
    ASSERT_NE(&sink, &game);
    EXPECT_EQ(contents(path), "");

    const auto ns = [](auto time) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    };
    const long long steadyBefore = ns(std::chrono::steady_clock::now());
    const long long systemBefore = ns(std::chrono::system_clock::now());
    sink.Timer1_Timer();
    const long long steadyAfter = ns(std::chrono::steady_clock::now());
    const long long systemAfter = ns(std::chrono::system_clock::now());

    std::istringstream line(contents(path));
    char what = 0;
    long long steady = 0;
    long long system = 0;
    ASSERT_TRUE(line >> what >> steady >> system) << contents(path);
    EXPECT_EQ(what, '1');
    EXPECT_GE(steady, steadyBefore);
    EXPECT_LE(steady, steadyAfter);
    EXPECT_GE(system, systemBefore);
    EXPECT_LE(system, systemAfter);
    EXPECT_EQ(game.events, (std::vector<std::string>{"Timer1"}));
}

} // namespace
} // namespace snoutsum
