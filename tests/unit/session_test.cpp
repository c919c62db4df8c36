// What every start-up does alike: the command line answered or refused with
// the right status, the random source --seed asks for, and the game bound to
// its host and dealt before the window first shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "host/virtual_keys.h"
#include "screen/caption.h"
#include "tests/shared/own_scene.h"

namespace snoutsum {
namespace {

class RecordingOutput : public StartUpOutput {
public:
    bool writable = true;
    std::vector<std::string> answers;
    std::vector<std::string> complaints;

    bool answer(const std::string& text) override
    {
        answers.push_back(text);
        return writable;
    }
    void complain(const std::string& line) override { complaints.push_back(line); }
};

StartUp read(std::vector<std::string_view> arguments, RecordingOutput& output)
{
    return readCommandLine(arguments, output);
}

TEST(StartUp, PlaysWithTheOptionsGivenAndSaysNothing)
{
    RecordingOutput out;
    const StartUp s = read({"--seed", "7", "--scale", "2"}, out);
    ASSERT_TRUE(s.play);
    EXPECT_EQ(s.play->seed, 7u);
    EXPECT_EQ(s.play->scale, 2);
    EXPECT_TRUE(out.answers.empty());
    EXPECT_TRUE(out.complaints.empty());
}

TEST(StartUp, AnswersHelpAndVersionAndEndsWithSuccess)
{
    for (const auto& [argument, text] : {std::pair{"--help", helpText()}, {"--version", versionLine() + "\n"}}) {
        RecordingOutput out;
        const StartUp s = read({argument}, out);
        EXPECT_FALSE(s.play) << argument;
        EXPECT_EQ(s.exitStatus, 0) << argument;
        EXPECT_EQ(out.answers, std::vector<std::string>{text}) << argument;
        EXPECT_TRUE(out.complaints.empty()) << argument;
    }
}

TEST(StartUp, AnAnswerThatCannotBeWrittenEndsInFailureAndSaysWhy)
{
    RecordingOutput out;
    out.writable = false;
    const StartUp s = read({"--version"}, out);
    EXPECT_FALSE(s.play);
    EXPECT_EQ(s.exitStatus, kFailureStatus);
    EXPECT_EQ(out.complaints, std::vector<std::string>{"snoutsum: cannot write to standard output"});
}

TEST(StartUp, AWrongCommandLineIsRefusedWithItsOneLineAndTheUsageStatus)
{
    RecordingOutput out;
    const StartUp s = read({"--seed", "x"}, out);
    EXPECT_FALSE(s.play);
    EXPECT_EQ(s.exitStatus, kUsageStatus);
    ASSERT_EQ(out.complaints.size(), 1u);
    EXPECT_EQ(out.complaints[0], parseCommandLine(std::vector<std::string_view>{"--seed", "x"}).error);
    EXPECT_TRUE(out.answers.empty());
}

TEST(StartUp, ASeedGivesTheSameDrawsEveryRunAndNoSeedAnother)
{
    Options seeded;
    seeded.seed = 42;
    ClockRandom a = randomSource(seeded), b = randomSource(seeded);
    a.seed();
    b.seed();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.next(), b.next());
    ClockRandom c = randomSource(Options{});
    ClockRandom d = randomSource(seeded);
    c.seed();
    d.seed();
    std::vector<float> fromClock, fromSeed;
    for (int i = 0; i < 20; ++i) {
        fromClock.push_back(c.next());
        fromSeed.push_back(d.next());
    }
    EXPECT_NE(fromClock, fromSeed);
}

class StillHost : private test::OwnScene, public HostBase {
public:
    explicit StillHost(ClockRandom random) : HostBase(ownScene, random) {}

private:
    void sceneChanged() override {}
    void scheduleWake(std::optional<Duration>) override {}
    MessageEnd openMessage(const std::string&, const std::string&) override { return MessageEnd::Dismissed; }
};

TEST(Session, DealsAndDrawsTheTitleBeforeTheWindowShowsAndHandsKeysToTheGame)
{
    Options options;
    options.seed = 1;
    StillHost host(randomSource(options));
    Session session(host);
    const Scene& scene = host.scene();
    EXPECT_EQ(scene.title().drawn().size(), 9u);
    EXPECT_TRUE(scene.title().visible());
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const std::string& text = scene.tileText(tileIndex(c, r));
            EXPECT_TRUE(text == "1" || text == "2" || text == "3" || text == "4") << c << "," << r << ": " << text;
        }
    EXPECT_TRUE(host.keyPressed(key::Space, 0)) << "the key did not reach the game";
    EXPECT_FALSE(scene.title().visible()) << "the first key did not start play";
    EXPECT_EQ(session.game().started, 1);
}

} // namespace
} // namespace snoutsum
