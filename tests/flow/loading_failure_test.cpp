#include "LoadingWorld.h"

#include <string>

#include "kit/Cases.h"

namespace {

// A change of scene the game asks for and cannot make counts against the run (a headless run
// ends on it), once, and the player stays where they were.
struct FailedChange : dl::test::Named {
    const char* scene;
    const char* file;  // written as scenes/<scene>.json; nullptr: no such scene
    const char* said;  // in the one log line
};

class FailedChanges : public LoadingWorld, public testing::WithParamInterface<FailedChange> {};

TEST_P(FailedChanges, CountOnceAndLeaveThePlayerWhereTheyWere) {
    const FailedChange c = GetParam();
    if (c.file) content.write(std::string("scenes/") + c.scene + ".json", c.file);
    Loading::GameLoading("Garage");
    frames(3);
    ASSERT_EQ(engine.content_failures(), 0);
    Loading::GameLoading(c.scene);
    frames(5);
    EXPECT_EQ(engine.content_failures(), 1);
    EXPECT_EQ(engine.scene().name(), "Garage");
    EXPECT_TRUE(holds("InGarage"));
    EXPECT_FALSE(screens().at(0)->active_self());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.said), std::string::npos) << log[0];
    // The next change is a fresh one.
    Loading::GameLoading("City");
    frames(3);
    EXPECT_EQ(engine.scene().name(), "City");
    EXPECT_EQ(engine.content_failures(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, FailedChanges, testing::Values(
    FailedChange{{"NoSuchScene"}, "Nowhere", nullptr, "\"Nowhere\" not found"},
    FailedChange{{"AnObjectOfAnUnknownType"}, "Broken",
                 R"({"objects": [{"name": "Box", "components": [{"type": "NoSuchComponent"}]}]})", "NoSuchComponent"},
    FailedChange{{"NotJson"}, "Garbled", "{\"objects\": [", "Garbled"}),
    dl::test::case_name);

TEST_F(LoadingWorld, ALoadThatAnotherReplacedIsNoFailure) {
    Loading::GameLoading("Garage");
    Loading::Instance->Sayfa->set_enabled(false);  // holds it back
    frames(2);
    engine.load_scene_async("City");  // not through the screen
    frames(3);
    EXPECT_EQ(engine.scene().name(), "City");
    EXPECT_EQ(engine.content_failures(), 0);
}

}  // namespace
