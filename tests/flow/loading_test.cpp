/*
 * Requests scenes through Loading::GameLoading, a button binding or dl::change_scene, then steps
 * frames by hand to see when the scene changes and when the screen hides. Loading::Instance is the
 * shared state: it exists once a load has been requested and holds the load in progress, the page
 * that gates it and the text. The progress cases swap in a load of their own to check the text,
 * and the template test builds the screen from the game's content instead of the fixture.
 */
#include "LoadingWorld.h"

#include <string>

#include "core/SceneChange.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include "kit/Cases.h"

namespace {

TEST_F(LoadingWorld, TheNewSceneArrivesBehindTheScreenWhichThenHides) {
    Loading::GameLoading("Garage");
    ASSERT_EQ(screens().size(), 1u);
    EXPECT_TRUE(screens()[0]->active_self());
    ASSERT_TRUE(Loading::Instance);
    EXPECT_FALSE(Loading::Instance->LoadingQuery->allow_activation);  // not before the page is up
    // Two frames bring the scene in with the screen still up; hiding takes the third, which is why
    // the steps are counted separately.
    frames(2);
    EXPECT_EQ(engine.scene().name(), "Garage");
    EXPECT_TRUE(holds("InGarage"));
    ASSERT_EQ(screens().size(), 1u);  // it came along
    frames();
    EXPECT_FALSE(screens()[0]->active_self());
    EXPECT_EQ(Loading::Instance->Yazi->text, "Loading %100");
}

TEST_F(LoadingWorld, OneScreenServesEveryLoadAndAReloadOfTheSceneInPlace) {
    Loading::GameLoading("Garage");
    frames(3);
    // The pointer is kept so that the later checks can tell the same screen from a new one that
    // merely looks alike.
    dl::GameObject* first = screens().at(0);
    Loading::GameLoading("City");
    frames(3);
    EXPECT_EQ(engine.scene().name(), "City");
    // The scene that is already there comes again, fresh, through the same screen.
    engine.scene().find_path("/InCity")->set_name("Marked");
    Loading::GameLoading("City");
    // Checked before any frame runs: the request itself must bring the hidden screen back.
    EXPECT_TRUE(first->active_self());
    frames(3);
    // A reload that did nothing would leave the renamed object, so InCity must be back and Marked
    // gone.
    EXPECT_TRUE(holds("InCity"));
    EXPECT_FALSE(holds("Marked"));
    ASSERT_EQ(screens().size(), 1u);
    EXPECT_EQ(screens()[0], first);
    EXPECT_FALSE(first->active_self());
}

TEST_F(LoadingWorld, WhileThePageIsDisabledTheNewSceneWaits) {
    Loading::GameLoading("Garage");
    // Disabled before the first frame, so the load never gets leave to activate; ten frames are
    // far more than the two it otherwise needs.
    Loading::Instance->Sayfa->set_enabled(false);
    frames(10);
    EXPECT_EQ(engine.scene().name(), "Untitled");
    EXPECT_TRUE(screens()[0]->active_self());
    Loading::Instance->Sayfa->set_enabled(true);
    frames(2);
    EXPECT_EQ(engine.scene().name(), "Garage");
}

TEST_F(LoadingWorld, AnUnknownSceneLeavesThePlayerWhereTheyWereWithOneLine) {
    Loading::GameLoading("Garage");
    frames(3);
    Loading::GameLoading("Nowhere");
    frames(3);
    EXPECT_EQ(engine.scene().name(), "Garage");
    EXPECT_FALSE(screens()[0]->active_self());
    // The whole log is compared, so a second line fails as well as a missing one.
    EXPECT_EQ(log, (std::vector<std::string>{"scene \"Nowhere\" not found"}));
}

TEST_F(LoadingWorld, AnUnknownSceneAskedForDuringALoadLeavesThatLoadInCharge) {
    Loading::GameLoading("Garage");
    // No frame has run since the first request, so the Garage load is still under way when the
    // unknown name arrives.
    Loading::GameLoading("Nowhere");
    frames(3);
    EXPECT_EQ(engine.scene().name(), "Garage");
    EXPECT_FALSE(screens()[0]->active_self());
}

TEST_F(LoadingWorld, EngineSceneChangesGoThroughTheScreen) {
    const auto load = dl::change_scene("City");
    ASSERT_TRUE(Loading::Instance);
    // Both sides point at the same load object, so the screen follows the very load the caller
    // waits on.
    EXPECT_EQ(Loading::Instance->LoadingQuery, load);
    frames(2);
    EXPECT_TRUE(load->done);
    EXPECT_EQ(engine.scene().name(), "City");
}

TEST_F(LoadingWorld, ContentCallsTheLoaderWithoutAnObject) {
    content.write("scenes/Menu.json", R"({"objects": [{"name": "Go", "components": [{"type": "Button",
        "on_click": [{"operation": "Loading.GameLoading", "argument": "City"}]}]}]})");
    ASSERT_TRUE(dl::test::run_load(engine, "Menu")->done);
    // The Menu scene holds only the button, so the click has to reach the loader through the
    // operation's name.
    engine.scene().find_path("/Go")->get_component<dl::Button>()->ui_click();
    frames(3);
    EXPECT_EQ(engine.scene().name(), "City");
}

TEST_F(LoadingWorld, ABindingToASceneThatDoesNotExistStopsTheLoad) {
    content.write("scenes/Menu.json", R"({"objects": [{"name": "Go", "components": [{"type": "Button",
        "on_click": [{"operation": "Loading.GameLoading", "argument": "Citty"}]}]}]})");
    const auto load = dl::test::run_load(engine, "Menu");
    // The wrong name is caught while Menu itself loads, so no click is needed to find it.
    ASSERT_TRUE(load->failed);
    EXPECT_NE(load->error.find("argument: no scene \"Citty\""), std::string::npos) << load->error;
}

TEST(LoadingTemplate, ItsPageIsEnabledAndItsTextAndTagAreThere) {
    dl::test::EngineWorld world({"ui"});
    dl::ContentLibrary library(dl::test::game_content());
    world.engine.set_content(&library);
    dl::GameObject* screen = world.engine.instantiate("LoadingLevel", {}, dl::Quat::identity());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tag(), "Loading");
    auto* loading = screen->get_component<Loading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->Sayfa);
    EXPECT_TRUE(loading->Sayfa->enabled());
    ASSERT_TRUE(loading->Yazi);
}

struct ProgressCase : dl::test::Named {
    float progress;
    const char* text;
};

class ProgressText : public LoadingWorld, public testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressText, ShowsThePercentageInThreeDigits) {
    Loading::GameLoading("Garage");
    Loading& screen = *Loading::Instance;
    screen.Sayfa->set_enabled(false);  // holds the load where the case puts it
    // A load with no scene behind it: the text then depends on the progress value alone.
    auto shown = std::make_shared<dl::SceneLoad>();
    shown->progress = GetParam().progress;
    screen.LoadingQuery = shown;
    frames();
    EXPECT_EQ(screen.Yazi->text, GetParam().text);
}

// The value is rounded and padded with zeros: 0.456 is 45.6 percent and reads 046, where cutting
// off would give 045.
INSTANTIATE_TEST_SUITE_P(Table, ProgressText,
                         testing::Values(ProgressCase{{"Nothing"}, 0.0f, "Loading %000"},
                                         ProgressCase{{"Built"}, 0.9f, "Loading %090"},
                                         ProgressCase{{"Rounded"}, 0.456f, "Loading %046"},
                                         ProgressCase{{"Active"}, 1.0f, "Loading %100"}),
                         dl::test::case_name);

}  // namespace
