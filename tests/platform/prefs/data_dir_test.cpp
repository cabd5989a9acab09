/*
 * Checks which folder resolve_data_dir picks from a command-line value and three environment
 * variables. Each table case sets or clears all three variables under an Environment guard and
 * compares the resulting path; a last test clears them all. The environment is shared by the whole
 * process, so the guard has to put it back before the next test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "prefs/DataDir.h"

#include "kit/Cases.h"

namespace dl {
namespace {

// saved_ is filled and restored in this order, so index i means the same variable in both.
constexpr const char* variables[] = {"DRIFTLINE_DATA_DIR", "XDG_DATA_HOME", "HOME"};

// Sets the variables for one case and puts the original environment back afterwards.
class Environment {
public:
    Environment() {
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept as nullopt, so it is unset again afterwards rather than
            // left empty.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~Environment() {
        for (std::size_t i = 0; i < std::size(variables); ++i) set(variables[i], saved_[i]);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

// nullopt leaves a source unset, while an empty string sets it to nothing; the table expects both
// to be passed over.
struct DirCase : dl::test::Named {
    std::optional<std::string> cli, driftline, xdg, home;
    const char* want;
};

class DataDir : public testing::TestWithParam<DirCase> {};

TEST_P(DataDir, FollowsTheOrderOfPrecedence) {
    const DirCase c = GetParam();
    // Must come before the first set, or it would save the case's own values as the original ones.
    Environment environment;
    Environment::set("DRIFTLINE_DATA_DIR", c.driftline);
    Environment::set("XDG_DATA_HOME", c.xdg);
    Environment::set("HOME", c.home);
    EXPECT_EQ(resolve_data_dir(c.cli), std::filesystem::path(c.want));
}

const std::string cli = "/cli/dir", own = "/own/dir", xdg = "/xdg", home = "/home/player";

INSTANTIATE_TEST_SUITE_P(
    Table, DataDir,
    testing::Values(
        DirCase{"CommandLineFirst", cli, own, xdg, home, "/cli/dir"},
        DirCase{"ThenOwnVariable", std::nullopt, own, xdg, home, "/own/dir"},
        DirCase{"ThenXdgDataHome", std::nullopt, std::nullopt, xdg, home, "/xdg/driftline"},
        DirCase{"ThenHome", std::nullopt, std::nullopt, std::nullopt, home, "/home/player/.local/share/driftline"},
        DirCase{"EmptyValuesCountAsUnset", std::string(), std::string(), std::string(), home,
                "/home/player/.local/share/driftline"},
        DirCase{"RelativeXdgIsIgnored", std::nullopt, std::nullopt, std::string("rel/xdg"), home,
                "/home/player/.local/share/driftline"},
        DirCase{"RelativeCommandLineKept", std::string("saves"), own, xdg, home, "saves"}), dl::test::case_name);

// The account's home differs between machines, so only the shape of the path is checked: absolute
// and ending in share/driftline.
TEST(DataDirWithoutHome, FallsBackToTheAccountsHomeFolder) {
    Environment environment;
    for (const char* name : variables) unsetenv(name);
    const auto dir = resolve_data_dir(std::nullopt);
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "driftline");
    EXPECT_EQ(dir.parent_path().filename(), "share");
}

}  // namespace
}  // namespace dl
