/*
 * Feeds argument lists to the command line parser and checks the action, the options and the error
 * text that come back. Good input must give the Run action with its values filled in, help and
 * version requests give their own actions, and bad input gives Error with one exact message. The
 * tests share no state, so their order does not matter. The help text is checked separately
 * against a list of options that has to be extended by hand when an option is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

#include "kit/Cases.h"

namespace dl {
namespace {

CommandLine parse(std::vector<std::string> args) { return parse_command_line(args); }

TEST(CommandLine, DefaultsStartAtStartWithAFixedSeed) {
    const CommandLine c = parse({});
    ASSERT_EQ(c.action, CommandLineAction::Run);
    EXPECT_EQ(c.options.scene, "Start");
    EXPECT_EQ(c.options.seed, 1u);
    EXPECT_FALSE(c.options.headless);
    EXPECT_FALSE(c.options.frames);
    EXPECT_FALSE(c.options.script);
    EXPECT_FALSE(c.options.online);
    EXPECT_EQ(c.options.width, 1280);
    EXPECT_EQ(c.options.height, 720);
}

TEST(CommandLine, ReadsEveryOption) {
    const CommandLine c = parse({"--headless", "--data-dir", "/d", "--content", "/c", "--scene", "Bos", "--script", "-",
                                 "--frames", "12", "--screenshot", "shot.png", "--size", "800x600", "--fullscreen",
                                 "--keyboard", "--offline", "--lang", "tr", "--seed", "18446744073709551615", "--demo"});
    ASSERT_EQ(c.action, CommandLineAction::Run) << c.error;
    const AppOptions& o = c.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.data_dir, "/d");
    EXPECT_EQ(o.content_dir, "/c");
    EXPECT_EQ(o.scene, "Bos");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.keyboard);
    EXPECT_EQ(o.online, false);
    EXPECT_EQ(o.lang, "tr");
    // This is 2^64 - 1, the largest unsigned 64-bit value. Parsing the seed through a signed
    // integer or a double would not bring it back exactly.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.demo);
}

TEST(CommandLine, TakesValuesAfterAnEqualsSign) {
    const CommandLine c = parse({"--frames=0", "--scene=Garage", "--online"});
    ASSERT_EQ(c.action, CommandLineAction::Run) << c.error;
    EXPECT_EQ(c.options.frames, 0);
    EXPECT_EQ(c.options.scene, "Garage");
    EXPECT_EQ(c.options.online, true);
}

TEST(CommandLine, HelpWinsOverVersion) {
    EXPECT_EQ(parse({"--version"}).action, CommandLineAction::Version);
    EXPECT_EQ(parse({"--help"}).action, CommandLineAction::Help);
    EXPECT_EQ(parse({"--help", "--version"}).action, CommandLineAction::Help);
    EXPECT_EQ(parse({"--version", "--help"}).action, CommandLineAction::Help);
}

TEST(CommandLine, HelpListsEveryOptionOnItsOwnLine) {
    const std::string help = help_text();
    for (const char* option : {"--headless", "--data-dir DIR", "--content DIR", "--scene NAME", "--script FILE|-",
                               "--frames N", "--screenshot FILE", "--size WxH", "--fullscreen", "--keyboard",
                               "--offline", "--online", "--lang CODE", "--seed N", "--demo", "--help", "--version"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
}

struct BadCase {
    std::vector<std::string> args;
    const char* message;
    friend std::ostream& operator<<(std::ostream& os, const BadCase& c) {
        // Test names in GoogleTest must be unique and hold no punctuation, so "--scene" and
        // "--scene=" would look alike. The second is printed as "--scene= empty ", and that extra
        // word keeps the two apart.
        for (const auto& a : c.args) os << a << (a.ends_with("=") ? " empty " : " ");
        return os;
    }
};

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, NamesTheFault) {
    const CommandLine c = parse(GetParam().args);
    EXPECT_EQ(c.action, CommandLineAction::Error);
    // The whole message is compared, so rewording an error in the parser means changing the table
    // too.
    EXPECT_EQ(c.error, GetParam().message);
}

// The rows cover both ways of leaving a value out, numbers with trailing text, and negative
// numbers, which are refused instead of wrapping to a large unsigned value. "0x600" is read as
// width 0 and height 600, not as a hexadecimal number, and so falls below the minimum of 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    testing::Values(
        BadCase{{"--bogus"}, "unknown option \"--bogus\""},
        BadCase{{"-h"}, "unknown option \"-h\""},
        BadCase{{"Bos"}, "unexpected argument \"Bos\""},
        BadCase{{"--scene"}, "--scene needs a value (NAME)"},
        BadCase{{"--scene="}, "--scene needs a value (NAME)"},
        BadCase{{"--frames", "ten"}, "--frames: expected a whole number of frames, got \"ten\""},
        BadCase{{"--frames", "-1"}, "--frames: expected a whole number of frames, got \"-1\""},
        BadCase{{"--frames", "5x"}, "--frames: expected a whole number of frames, got \"5x\""},
        BadCase{{"--seed", "-3"}, "--seed: expected a whole number, got \"-3\""},
        BadCase{{"--size", "800"}, "--size: expected WIDTHxHEIGHT with both from 1 to 16384, got \"800\""},
        BadCase{{"--size", "0x600"}, "--size: expected WIDTHxHEIGHT with both from 1 to 16384, got \"0x600\""},
        BadCase{{"--size", "800x"}, "--size: expected WIDTHxHEIGHT with both from 1 to 16384, got \"800x\""},
        BadCase{{"--size", "99999x600"}, "--size: expected WIDTHxHEIGHT with both from 1 to 16384, got \"99999x600\""},
        BadCase{{"--headless=yes"}, "--headless takes no value"},
        BadCase{{"--online", "--offline"}, "--offline and --online cannot both be given"}),
        dl::test::case_name);

}  // namespace
}  // namespace dl
