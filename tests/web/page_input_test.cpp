// The browser's keys as the rules' virtual key codes, and the page's
// address read as the command line: ?seed=N deals as --seed N.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "host/virtual_keys.h"
#include "host/web/page_input.h"

namespace snoutsum::web {
namespace {

TEST(PageKeys, KeyNamesBecomeTheRulesCodes)
{
    const struct {
        const char* key;
        std::int16_t code;
    } cases[] = {
        {"ArrowLeft", key::Left},
        {"ArrowUp", key::Up},
        {"ArrowRight", key::Right},
        {"ArrowDown", key::Down},
        {"z", key::Z},
        {"Z", key::Z},
        {"a", 65},
        {"Q", 81},
        {"0", 48},
        {"9", 57},
        {" ", key::Space},
        {"Enter", key::Return},
        {"Escape", key::Escape},
        {"Shift", key::Shift},
        {"Control", key::Control},
        {"Alt", key::Alt},
        // Keys of their own, none of which the rules react to.
        {"F5", key::Unlisted},
        {"é", key::Unlisted},
        {"", key::Unlisted},
        {"Tab", key::Unlisted},
        {"ArrowLeftX", key::Unlisted},
        {"zz", key::Unlisted},
        {"!", key::Unlisted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyCode(c.key), c.code) << "key '" << c.key << "'";
}

TEST(PageKeys, OnlyScrollingKeysAreKeptFromTheBrowser)
{
    for (const char* k :
         {"ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", " ", "PageUp", "PageDown", "Home", "End"})
        EXPECT_TRUE(scrollsPage(k)) << k;
    // Reload, the developer tools, typing elsewhere: the browser's own.
    for (const char* k : {"F5", "F12", "z", "Enter", "Escape", "Tab", "r"})
        EXPECT_FALSE(scrollsPage(k)) << k;
}

TEST(PageAddress, SeedParametersBecomeSeedOptions)
{
    using Args = std::vector<std::string>;
    const struct {
        const char* query;
        Args arguments;
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"?seed=42", {"--seed", "42"}},
        {"seed=42", {"--seed", "42"}},
        {"?utm_source=x&seed=7&lang=en", {"--seed", "7"}},
        {"?seed", {"--seed"}},
        {"?seed=", {"--seed", ""}},
        {"?seed=1&seed=2", {"--seed", "1", "--seed", "2"}},
        {"?se%65d=%34%32", {"--seed", "42"}},
        {"?seed=4+2", {"--seed", "4 2"}},
        {"?seed=%zz%4", {"--seed", "%zz%4"}},
        {"?seeds=3&xseed=4", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seedArguments(c.query), c.arguments) << "query '" << c.query << "'";
}

// Through the command line every host shares: the same seeds are taken, and
// every bad one is refused with its own line.
TEST(PageAddress, SeedsAreTakenAndRefusedAsOnTheCommandLine)
{
    const auto parse = [](const char* query) {
        const std::vector<std::string> args = seedArguments(query);
        const std::vector<std::string_view> views(args.begin(), args.end());
        return parseCommandLine(views);
    };
    EXPECT_EQ(parse("?seed=0").options->seed, 0u);
    EXPECT_EQ(parse("?seed=4294967295").options->seed, 4294967295u);
    EXPECT_EQ(parse("").options->seed, std::nullopt);
    for (const char* bad : {"?seed=4294967296", "?seed=-1", "?seed=abc", "?seed=", "?seed", "?seed=1&seed=2",
                            "?seed=12abc", "?seed=%0a"}) {
        const ParsedCommandLine parsed = parse(bad);
        EXPECT_FALSE(parsed.options) << bad;
        EXPECT_NE(parsed.error.find("--seed"), std::string::npos) << bad << ": " << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << bad << ": one line";
    }
}

} // namespace
} // namespace snoutsum::web
