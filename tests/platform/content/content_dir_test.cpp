// Where the content folder is found: command line, environment, upward from the executable,
// the installed share folder; empty when nowhere.
#include <gtest/gtest.h>

#include "content/ContentDir.h"
#include "content_test_support.h"

namespace {

namespace fs = std::filesystem;
using content_test::TempContent;

// Builds a small folder tree for each test and checks which content folder resolve_content_dir
// picks in it. The tree holds a source tree with a build folder, a second content folder, an
// installed prefix and a bare program folder, and tests pass the command line, environment and
// executable values as arguments. The last test instead uses the real build and the process
// environment.
class ContentDir : public testing::Test {
protected:
    ContentDir() {
        fs::remove_all(tmp.root());
        // src/build/content has no scenes folder on purpose: the search from src/build/bin meets
        // it first and must go on to src/content.
        for (const char* d : {"src/content/scenes", "src/build/content", "src/build/bin", "other/content/scenes",
                              "prefix/bin", "prefix/share/driftline/content/scenes", "bare/bin"})
            fs::create_directories(tmp.base() / d);
    }
    fs::path at(const std::string& p) const { return tmp.base() / p; }
    TempContent tmp;
};

TEST_F(ContentDir, FollowsTheOrderCommandLineEnvironmentUpwardInstalled) {
    // No such file is created; the path alone is the starting point.
    const fs::path build_exe = at("src/build/bin/driftline");
    EXPECT_EQ(dl::resolve_content_dir(at("other/content").string(), at("src/content").string(), build_exe), at("other/content"));
    EXPECT_EQ(dl::resolve_content_dir(std::nullopt, at("other/content").string(), build_exe), at("other/content"));
    EXPECT_EQ(dl::resolve_content_dir(std::nullopt, std::string(), build_exe), at("src/content"))
        << "an empty variable counts as unset; a content folder without scenes is passed over";
    EXPECT_EQ(dl::resolve_content_dir(std::nullopt, std::nullopt, at("prefix/bin/driftline")), at("prefix/share/driftline/content"));
    EXPECT_EQ(dl::resolve_content_dir(std::nullopt, std::nullopt, at("bare/bin/driftline")), fs::path());
}

TEST_F(ContentDir, AFolderNamedButMissingGivesNoFolderRatherThanAnother) {
    // From this executable the upward search would find src/content, so an empty result shows that
    // a wrong name is not quietly replaced.
    const fs::path build_exe = at("src/build/bin/driftline");
    EXPECT_EQ(dl::resolve_content_dir(at("missing").string(), std::nullopt, build_exe), fs::path());
    EXPECT_EQ(dl::resolve_content_dir(std::nullopt, at("missing").string(), build_exe), fs::path());
}

TEST(ContentDirOfThisBuild, FindsTheSourceTreesContentFromTheTestProgram) {
    // The closing slash keeps a sibling such as /work/src-build from counting as inside /work/src.
    const std::string source = fs::weakly_canonical(DL_SOURCE_DIR).string() + "/";
    if (!fs::weakly_canonical(DL_BINARY_DIR).string().starts_with(source)) GTEST_SKIP() << "the build tree is not inside the source tree";
    const char* saved = std::getenv("DRIFTLINE_CONTENT");
    // Copied because unsetenv may invalidate the pointer that getenv returned.
    const std::string keep = saved ? saved : "";
    unsetenv("DRIFTLINE_CONTENT");
    const fs::path found = dl::resolve_content_dir(std::nullopt, "test_content");
    // Restored before the check, and left unset if it was unset before.
    if (saved) setenv("DRIFTLINE_CONTENT", keep.c_str(), 1);
    EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(fs::path(DL_SOURCE_DIR) / "content"));
}

}  // namespace
