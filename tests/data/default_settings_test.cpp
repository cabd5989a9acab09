/*
 * Loads DefaultSettings into a scene and reads back the keys it leaves in a store of the test's
 * own. Each test writes its earlier keys first and then calls open_map, because the component does
 * its work while the map loads. No frame is run.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "data/DefaultSettings.h"
#include "data/SavedKeys.h"
#include "prefs/PreferenceStore.h"
#include "services/LaunchOptions.h"

namespace {

class DefaultSettingsTest : public testing::Test {
protected:
    DefaultSettingsTest() { store.make_current(); }
    // Launch options outlive the fixture, so the language set by open_map is put back for the
    // tests that follow.
    ~DefaultSettingsTest() override { dl::set_launch_options(saved_options); }

    void open_map(const std::string& language, int preset = 1) {
        dl::LaunchOptions o = saved_options;
        o.language = language;
        dl::set_launch_options(o);
        auto& go = engine.scene().create_object("Settings");
        // The batch stays open until the function returns, so Preset is set before it closes.
        dl::Scene::Batch batch(engine.scene());
        go.add_component<DefaultSettings>().Preset = preset;
    }

    dl::LaunchOptions saved_options = dl::launch_options();
    dl::PreferenceStore store;
    // Declared after the store and so destroyed before it: the scene does not outlive the store it
    // writes to.
    dl::Engine engine;
};

TEST_F(DefaultSettingsTest, AFreshStoreGetsThePresetAndTheDeviceLanguage) {
    open_map("en");
    EXPECT_EQ(SavedKeys::read(SavedKeys::InitialSettings), 5);
    EXPECT_EQ(SavedKeys::read(SavedKeys::Cashing), 571);
    EXPECT_FLOAT_EQ(SavedKeys::read(SavedKeys::Music), 1.0f);
    EXPECT_EQ(SavedKeys::read(SavedKeys::Distance), SavedKeys::first_run(SavedKeys::Distance, SavedKeys::Preset::Medium));
    EXPECT_EQ(SavedKeys::read(SavedKeys::Graphics), SavedKeys::first_run(SavedKeys::Graphics, SavedKeys::Preset::Medium));
    EXPECT_EQ(SavedKeys::read(SavedKeys::Language), 1);
}

// InitialSettings already holds 5, which marks the first run as done. Language starts at 1 and
// "tr" must turn it into 0, so a skipped rewrite would show.
TEST_F(DefaultSettingsTest, AStoreTheStartScreenSetUpKeepsItsSettings) {
    SavedKeys::write(SavedKeys::InitialSettings, 5);
    SavedKeys::write(SavedKeys::Music, 0.25f);
    SavedKeys::write(SavedKeys::Cashing, 9000);
    SavedKeys::write(SavedKeys::Language, 1);
    open_map("tr");
    EXPECT_FLOAT_EQ(SavedKeys::read(SavedKeys::Music), 0.25f);
    EXPECT_EQ(SavedKeys::read(SavedKeys::Cashing), 9000);
    EXPECT_EQ(SavedKeys::read(SavedKeys::Language), 0);  // rewritten on every load
}

// InitialSettings is left unwritten, so the first run does take place and must leave the existing
// key alone.
TEST_F(DefaultSettingsTest, KeysWrittenBeforeTheFirstRunKeepTheirValues) {
    SavedKeys::write(SavedKeys::Playing, 0);  // a car chosen by a script before the map loads
    open_map("en");
    EXPECT_EQ(SavedKeys::read(SavedKeys::Playing), 0);
    EXPECT_EQ(SavedKeys::read(SavedKeys::InitialSettings), 5);
}

TEST_F(DefaultSettingsTest, AnUnknownPresetFallsBackToTheMiddleOne) {
    open_map("en", 7);
    EXPECT_EQ(SavedKeys::read(SavedKeys::Distance), SavedKeys::first_run(SavedKeys::Distance, SavedKeys::Preset::Medium));
}

}  // namespace
