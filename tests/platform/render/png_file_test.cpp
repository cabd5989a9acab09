// Pictures are written beside their target and renamed into place: never through a link that
// waits at the temporary name, never over a folder or a device, and a failure says why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "render/PngFile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own, so that counting its entries says exactly what a write
// left behind.
class PngFile : public testing::Test {
protected:
    PngFile() {
        // mkdtemp writes the real name over the six X's, so it needs a string it may change, with
        // the X's at the end.
        std::string pattern = (fs::temp_directory_path() / "png_file_test.XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    // remove_all deletes links themselves and does not follow them.
    ~PngFile() override { fs::remove_all(dir); }

    // Four bytes a pixel, all 200: a 4 by 3 picture takes 48 bytes.
    static std::vector<std::uint8_t> pixels(int w, int h) { return std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200); }
    // A file that cannot be opened reads as empty, so is_png is false for it.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Compares the eight signature bytes at the very start, and nothing of the picture itself.
    static bool is_png(const fs::path& p) { return read(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

    fs::path dir;
};

TEST_F(PngFile, WritesAPictureAndLeavesNoTemporaryFile) {
    const auto target = dir / "shot.png";
    // An existing regular file has to be replaced, not refused.
    std::ofstream(target) << "an older picture";
    std::string error;
    ASSERT_TRUE(dl::write_png_bottom_up(target.string(), 4, 3, pixels(4, 3), error)) << error;
    EXPECT_TRUE(is_png(target));
    // One entry is the picture itself; a temporary file left behind would be a second.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(PngFile, AMissingFolderIsNamedAndNothingIsCreated) {
    const auto target = dir / "no-such-folder" / "shot.png";
    std::string error;
    EXPECT_FALSE(dl::write_png(target.string(), 2, 2, pixels(2, 2), error));
    EXPECT_EQ(error, "cannot write " + target.string() + ": the folder " + (dir / "no-such-folder").string() + " does not exist");
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

TEST_F(PngFile, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
    const auto victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    // Sits at the target's name plus ".partial". The write still has to succeed, so it needs
    // another temporary name when this one is taken.
    fs::create_symlink(victim, dir / "shot.png.partial");
    std::string error;
    ASSERT_TRUE(dl::write_png((dir / "shot.png").string(), 2, 2, pixels(2, 2), error)) << error;
    EXPECT_EQ(read(victim), "keep me");
    // The link is left where it was, neither replaced nor removed.
    EXPECT_TRUE(fs::is_symlink(dir / "shot.png.partial"));
    EXPECT_TRUE(is_png(dir / "shot.png"));
}

struct Refusal {
    const char* name;
    // Called inside the test and not when the table is built, because the folder it fills does not
    // exist until the fixture is made.
    std::function<fs::path(const fs::path& dir)> make_target;
};

// PngFile is already a testing::Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PngFileRefuses : public PngFile, public testing::WithParamInterface<Refusal> {};

TEST_P(PngFileRefuses, TargetsThatAreNotRegularFiles) {
    const fs::path target = GetParam().make_target(dir);
    // symlink_status looks at the link itself. A status that follows links would report a regular
    // file both before and after, even if the link had been replaced.
    const auto before = fs::symlink_status(target).type();
    std::string error;
    EXPECT_FALSE(dl::write_png(target.string(), 2, 2, pixels(2, 2), error));
    EXPECT_EQ(error, "cannot write " + target.string() + ": it exists and is not a regular file");
    EXPECT_EQ(fs::symlink_status(target).type(), before);
    // A refusal comes before anything is written, so no temporary file lies beside the target.
    EXPECT_FALSE(fs::exists(target.string() + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(Table, PngFileRefuses, testing::Values(
    Refusal{"Folder", [](const fs::path& d) { fs::create_directory(d / "shots"); return d / "shots"; }},
    Refusal{"Device", [](const fs::path&) { return fs::path("/dev/null"); }},
    Refusal{"Link", [](const fs::path& d) {
        // The link leads to a regular file, so a check that follows links would accept it. The
        // unnamed stream closes at the end of the statement.
        std::ofstream(d / "real.png") << "x";
        fs::create_symlink(d / "real.png", d / "link.png");
        return d / "link.png";
    }}),
    [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

}  // namespace
