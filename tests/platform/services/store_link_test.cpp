/*
 * Checks which addresses may be handed to the system opener and what is logged when one is refused
 * or the launch fails. The fixture replaces the process launcher with a recorder, so opening a
 * link only fills launched_, while log_ collects the lines. A table runs accepted and refused
 * addresses through open_store_link() and is_store_link(). The last test leaves the fixture out
 * and starts real processes.
 */
#include "services/StoreLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"

#include "kit/Cases.h"
#include "kit/LogCapture.h"

namespace {

// Records what would be started and the log lines, and starts nothing.
class StoreLink : public testing::Test {
protected:
    void SetUp() override {
        // The launcher is global and this one captures the fixture, so TearDown must put the old
        // one back before the fixture is destroyed.
        old_launcher_ = dl::set_process_launcher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return launcher_result_;
        });
    }
    void TearDown() override {
        dl::set_process_launcher(std::move(old_launcher_));
    }

    std::vector<std::vector<std::string>> launched_;
    dl::test::LogCapture log_;
    // A reference into log_, which therefore has to be declared first.
    std::vector<std::string>& lines_ = log_.lines;
    // What the recorder reports back; a test sets it to false to act out a failed start.
    bool launcher_result_ = true;

private:
    dl::ProcessLauncher old_launcher_;
};

struct LinkCase : dl::test::Named {
    std::string url;
    bool opened;
};

// WithParamInterface adds the parameter only. TestWithParam would bring in a second testing::Test
// base beside the one from StoreLink.
class StoreLinkTable : public StoreLink, public testing::WithParamInterface<LinkCase> {};

TEST_P(StoreLinkTable, OpensOnlyStorePackageLinks) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(dl::open_store_link(c.url), c.opened);
    // The check and the opener must agree on every row, so a caller can ask first and get the same
    // verdict.
    EXPECT_EQ(dl::is_store_link(c.url), c.opened);
    if (c.opened) {
        ASSERT_EQ(launched_.size(), 1u);
        // The address travels as one argument of its own, not as part of a command line to be
        // split.
        EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", c.url}));
        EXPECT_TRUE(lines_.empty());
    } else {
        EXPECT_TRUE(launched_.empty());
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find("refused"), std::string::npos) << lines_[0];
        // One line, whatever the address held.
        EXPECT_EQ(lines_[0].find('\n'), std::string::npos) << lines_[0];
    }
}

const std::string prefix = "market://details?id=";

// The rows that open have a package of letters, digits, underscores and single dots between parts,
// up to 255 characters after the prefix; 256 is refused. The prefix must match exactly, including
// its case, with nothing before it. NulByte builds its zero through std::string(1, '\0') because a
// plain literal would end there and the "x" after it would be lost.
INSTANTIATE_TEST_SUITE_P(Cases, StoreLinkTable, testing::Values(
    LinkCase{"Package", prefix + "com.maker.game", true},
    LinkCase{"MixedCaseAndUnderscore", prefix + "com.Maker.Game_2", true},
    LinkCase{"OneWord", prefix + "game", true},
    LinkCase{"DigitsInParts", prefix + "a1.b2.c3", true},
    LinkCase{"NoPackage", prefix, false},
    LinkCase{"Empty", "", false},
    LinkCase{"Space", prefix + "com.maker game", false},
    LinkCase{"SemicolonCommand", prefix + "com.maker;rm -rf ~", false},
    LinkCase{"CommandSubstitution", prefix + "$(reboot)", false},
    LinkCase{"Backticks", prefix + "`id`", false},
    LinkCase{"Newline", prefix + "com.maker\nrm", false},
    LinkCase{"Slash", prefix + "com.maker/evil", false},
    LinkCase{"DotDot", prefix + "..", false},
    LinkCase{"ParentFolder", prefix + "../etc", false},
    LinkCase{"LeadingDot", prefix + ".com.maker", false},
    LinkCase{"TrailingDot", prefix + "com.maker.", false},
    LinkCase{"EmptyPart", prefix + "com..maker", false},
    LinkCase{"ExtraQuery", prefix + "com.maker&x=1", false},
    LinkCase{"Hyphen", prefix + "com-maker", false},
    LinkCase{"NonAscii", prefix + "com.mak\xc3\xa9r", false},
    LinkCase{"TooLong", prefix + std::string(256, 'a'), false},
    LinkCase{"LongestAllowed", prefix + std::string(255, 'a'), true},
    LinkCase{"NulByte", prefix + "com.maker" + std::string(1, '\0') + "x", false},
    LinkCase{"UpperCaseScheme", "MARKET://DETAILS?ID=com.maker", false},
    LinkCase{"CapitalisedScheme", "Market://details?id=com.maker", false},
    LinkCase{"UpperCaseId", "market://details?ID=com.maker", false},
    LinkCase{"LeadingSpace", " market://details?id=com.maker", false},
    LinkCase{"Https", "https://example.com/details?id=com.maker", false},
    LinkCase{"File", "file:///etc/passwd", false},
    LinkCase{"SearchPage", "market://search?q=com.maker", false},
    LinkCase{"LeadingHyphen", "-market://details?id=com.maker", false}),
    dl::test::case_name);

TEST_F(StoreLink, RefusalLogNamesTheAddressEscaped) {
    EXPECT_FALSE(dl::open_store_link("market://details?id=a\nb"));
    ASSERT_EQ(lines_.size(), 1u);
    // The newline appears as the four characters \x0a, followed by the address's own b, which
    // keeps the log entry on one line.
    EXPECT_NE(lines_[0].find("market://details?id=a\\x0ab"), std::string::npos) << lines_[0];
}

TEST_F(StoreLink, LauncherFailureIsReported) {
    launcher_result_ = false;
    EXPECT_FALSE(dl::open_store_link("market://details?id=com.maker.game"));
    // The launcher was asked once: a failed start is not tried again.
    EXPECT_EQ(launched_.size(), 1u);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("com.maker.game"), std::string::npos) << lines_[0];
}

TEST(SpawnDetached, StartsProgramsFromPathAndReportsMissingOnes) {
    // Uses the real launcher code with a harmless program that exits at once.
    EXPECT_TRUE(dl::spawn_detached({"true"}));
    // A program that cannot be found has to be reported to the caller as false, though it is
    // started detached.
    EXPECT_FALSE(dl::spawn_detached({"driftline-no-such-program-7f3a"}));
    // An empty argument list names no program.
    EXPECT_FALSE(dl::spawn_detached({}));
}

}  // namespace
