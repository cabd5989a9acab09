// Every scene and every template of the content folder loads headless through the real loader;
// the lists come from walking the folder, so new content is covered as soon as it is added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_world.h"

namespace {

using content_world::Game;
using content_world::real_content;

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class EveryScene : public testing::TestWithParam<std::string> {};

TEST_P(EveryScene, LoadsAndRunsItsFirstFramesWithoutAContentFailure) {
    Game game(real_content());
    auto load = game.load(GetParam());
    ASSERT_TRUE(load->done) << load->error;
    game.frames(3);
    EXPECT_EQ(game.engine.content_failures(), 0);
}

INSTANTIATE_TEST_SUITE_P(Content, EveryScene, testing::ValuesIn(dl::ContentLibrary(real_content()).scene_names()), test_name);

class EveryTemplate : public testing::TestWithParam<std::string> {};

TEST_P(EveryTemplate, BuildsAndCanBeInstantiated) {
    Game game(real_content());
    ASSERT_TRUE(game.load("Bos")->done);
    EXPECT_NO_THROW(game.library.check_template(GetParam(), game.engine));
    EXPECT_NE(game.engine.instantiate(GetParam(), {0, 100, 0}, dl::Quat::identity()), nullptr) << testing::PrintToString(game.log);
    game.frames(2);
    EXPECT_EQ(game.engine.content_failures(), 0);
}

// The map templates point at objects every map provides ("/StartMarker", "/Traffic", ...), so they
// load as parts of a map: EveryScene loads them in City, and hud_map_templates in a map of their own.
std::vector<std::string> standalone_templates() {
    std::vector<std::string> names;
    for (const std::string& n : dl::ContentLibrary(real_content()).template_names())
        if (n.rfind("map/", 0) != 0) names.push_back(n);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Content, EveryTemplate, testing::ValuesIn(standalone_templates()), test_name);

TEST(ContentTree, HasTheScenesAndTemplatesTheGameNeeds) {
    // Guards the walk itself: an empty list would pass every case above.
    const dl::ContentLibrary library(real_content());
    const auto scenes = library.scene_names();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "City"), scenes.end());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Bos"), scenes.end());
    EXPECT_TRUE(library.has_template("cars/Car0"));
}

}  // namespace
