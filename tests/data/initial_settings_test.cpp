/*
 * Runs InitialSettings in a small engine world and checks what it does to preferences, time scale,
 * sound and the current scene. The fixture writes temporary content and makes its own
 * PreferenceStore current, so the tests and the component reach the same values through
 * dl::prefs(). A test seeds that store, calls open() to create the component, may call one of its
 * preset methods, then runs five frames to see whether the scene became Garage. Seeding has to
 * come before open(), because the component reads its marker and writes the language while it is
 * being added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "audio/AudioSystem.h"
#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "data/InitialSettings.h"
#include "data/SavedKeys.h"
#include "prefs/PreferenceStore.h"
#include "services/LaunchOptions.h"

#include "kit/Cases.h"
#include "kit/ContentKit.h"
#include "kit/EngineWorld.h"

namespace {

// A start scene over content holding a garage (and the game's loading screen, which every scene
// change goes through), on a memory-only store of the test's own.
class StartScene : public testing::Test {
protected:
    // The scene files are written before the library is built over their folder, and the store is
    // made current before a component can read it. Blocking loads keep the scene change
    // independent of load time, so a fixed number of frames is enough.
    StartScene() {
        content.write("scenes/Garage.json", R"({"objects": [{"name": "Showroom"}]})");
        content.write("templates/flow/LoadingLevel.json",
                      dl::test::read_file(dl::test::game_content() / "templates/flow/LoadingLevel.json"));
        library = std::make_unique<dl::ContentLibrary>(content.root());
        engine.set_content(library.get());
        engine.set_blocking_loads(true);
        store.make_current();
        engine.reset_scene("Start");
    }
    // Launch options and the audio pause are reached through global functions and would otherwise
    // carry over into the next test.
    ~StartScene() override {
        dl::set_launch_options(saved_options);
        dl::audio().set_paused(false);
    }

    // The start scene's object being created, on a device speaking `language`.
    InitialSettings& open(const std::string& language = "en") {
        // Starting from the saved copy changes the language alone. The options must be in place
        // before add_component, since the Language key is expected to be written by the time this
        // returns.
        dl::LaunchOptions o = saved_options;
        o.language = language;
        dl::set_launch_options(o);
        auto& go = engine.scene().create_object("Setup");
        return go.add_component<InitialSettings>();
    }
    // Five frames leave room for a change that passes through the loading screen, and also give a
    // component that should stay put time to leave wrongly.
    std::string scene_after_a_few_frames() {
        world.frames(5);
        return engine.scene().name();
    }

    // Copied before the constructor body runs, so it holds the options from before the test.
    dl::LaunchOptions saved_options = dl::launch_options();
    dl::test::TempContent content;
    // Built late because the content must exist first. Members are destroyed in reverse order, so
    // the engine, which holds a raw pointer to the library, goes before it, and the library goes
    // before its folder.
    std::unique_ptr<dl::ContentLibrary> library;
    dl::PreferenceStore store;
    dl::test::EngineWorld world;
    dl::Engine& engine = world.engine;
};

using KeyValue = std::variant<int, float>;
// The alternative held by the variant is also the expected type, so a literal's suffix matters:
// 1.0f makes stored() read a float, 1 an int.
struct KeyRow {
    std::string key;
    KeyValue value;
};

// Returns the same alternative as the row holds, because comparing two variants fails on a
// different alternative even when the numbers agree.
KeyValue stored(const KeyRow& row) {
    if (std::holds_alternative<float>(row.value)) return dl::prefs().get_float(row.key);
    return dl::prefs().get_int(row.key);
}

// The four parameters are the columns in which the presets differ; the remaining rows are the same
// for all three.
std::vector<KeyRow> preset_table(int distance, int graphics, int resolution, int color_correction) {
    return {{"Music", 1.0f},           {"Sounds", 1.0f},           {"Distance", distance},
            {"Trafik", 1},             {"Graphics", graphics},     {"Controls", 1},
            {"Resolutions", resolution}, {"Color Correction", color_correction}, {"Cashing", 571},
            {"InitialSettings", 5},    {"Playing", 2},             {"UpDowning 0", -0.096f},
            {"LeftRighting 0", 0.0f},  {"UpDowning 1", -0.093f},   {"LeftRighting 1", 0.0f},
            {"UpDowning 2", -0.074f},  {"LeftRighting 2", 0.0f}};
}

struct PresetCase : dl::test::Named {
    void (InitialSettings::*button)();
    std::vector<KeyRow> keys;
};

class Presets : public StartScene, public testing::WithParamInterface<PresetCase> {};

TEST_P(Presets, WriteTheirWholeTableOverWhatWasThereAndOpenTheGarage) {
    const PresetCase& c = GetParam();
    // Whatever a store held before is overwritten, and only the preset keys are touched.
    dl::prefs().set_int("Cashing", 123456);
    // The seeds differ from the preset values 571 and 2, so a key that was not written would show.
    // Car3 and TaskLock are outside the table and must survive.
    dl::prefs().set_int("Playing", 7);
    dl::prefs().set_int("Car3", 1);
    dl::prefs().set_int("TaskLock", 2);
    InitialSettings& setup = open();
    // No marker is stored, so it reads 0 and the component waits. This shows that the later move
    // to Garage comes from the button.
    EXPECT_EQ(scene_after_a_few_frames(), "Start");
    (setup.*c.button)();
    for (const KeyRow& row : c.keys) EXPECT_EQ(stored(row), row.value) << row.key;
    EXPECT_EQ(dl::prefs().get_int("Car3"), 1);
    EXPECT_EQ(dl::prefs().get_int("TaskLock"), 2);
    // This 1 comes from open() with "en", not from the preset table.
    EXPECT_EQ(dl::prefs().get_int("Language"), 1);
    EXPECT_EQ(scene_after_a_few_frames(), "Garage");
}

INSTANTIATE_TEST_SUITE_P(Table, Presets,
                         testing::Values(PresetCase{{"Low"}, &InitialSettings::LowGraphics, preset_table(150, 1, 0, 1)},
                                         PresetCase{{"Medium"}, &InitialSettings::MediumGraphics, preset_table(1000, 2, 1, 0)},
                                         PresetCase{{"Ultra"}, &InitialSettings::UltraGraphics, preset_table(1000, 2, 2, 0)}),
                         dl::test::case_name);

struct MarkerCase : dl::test::Named {
    int marker;
    const char* scene;
};

class Marker : public StartScene, public testing::WithParamInterface<MarkerCase> {};

TEST_P(Marker, AboveOneGoesStraightToTheGarage) {
    dl::prefs().set_int("InitialSettings", GetParam().marker);
    EXPECT_EQ(open().counting(), GetParam().marker);
    EXPECT_EQ(scene_after_a_few_frames(), GetParam().scene);
}

// One stays and two leaves, which fixes the limit; -3 stays, so a test for a nonzero marker would
// not do.
INSTANTIATE_TEST_SUITE_P(Table, Marker,
                         testing::Values(MarkerCase{{"NeverSetUp"}, 0, "Start"}, MarkerCase{{"One"}, 1, "Start"},
                                         MarkerCase{{"Two"}, 2, "Garage"}, MarkerCase{{"SetUp"}, 5, "Garage"},
                                         MarkerCase{{"Negative"}, -3, "Start"}),
                         dl::test::case_name);

struct LanguageCase : dl::test::Named {
    int marker;
    int before;
    const char* device;
    int after;
};

class DeviceLanguage : public StartScene, public testing::WithParamInterface<LanguageCase> {};

TEST_P(DeviceLanguage, IsWrittenOnEveryRun) {
    const LanguageCase& c = GetParam();
    dl::prefs().set_int("InitialSettings", c.marker);
    dl::prefs().set_int("Language", c.before);
    open(c.device);
    EXPECT_EQ(dl::prefs().get_int("Language"), c.after);
}

// In each row the value before is the opposite of the value after, so a skipped write fails.
// Markers 0 and 5 cover both a waiting and a leaving component, and "tr_TR" counts as Turkish just
// like "tr".
INSTANTIATE_TEST_SUITE_P(Table, DeviceLanguage,
                         testing::Values(LanguageCase{{"TurkishFirstRun"}, 0, 1, "tr", 0},
                                         LanguageCase{{"TurkishLaterRun"}, 5, 1, "tr_TR", 0},
                                         LanguageCase{{"SwitchedAway"}, 5, 0, "en", 1},
                                         LanguageCase{{"OtherFirstRun"}, 0, 0, "de", 1}),
                         dl::test::case_name);

struct LeavingCase : dl::test::Named {
    int marker;
    void (InitialSettings::*button)();  // nullptr: leaves on its own
};

class Leaving : public StartScene, public testing::WithParamInterface<LeavingCase> {};

TEST_P(Leaving, RestoresNormalSpeedAndSound) {
    // Slow time and paused sound are set first so that a reset can be seen. Both are checked
    // before a frame runs, so the reset has to happen inside open() or the button call.
    engine.set_time_scale(0.01f);
    dl::audio().set_paused(true);
    dl::prefs().set_int("InitialSettings", GetParam().marker);
    InitialSettings& setup = open();
    if (GetParam().button) (setup.*GetParam().button)();
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
    EXPECT_FALSE(dl::audio().paused());
    EXPECT_EQ(engine.target_frame_rate(), 60);
    EXPECT_EQ(scene_after_a_few_frames(), "Garage");
}

INSTANTIATE_TEST_SUITE_P(Table, Leaving,
                         testing::Values(LeavingCase{{"SetUpBefore"}, 5, nullptr},
                                         LeavingCase{{"LowPreset"}, 0, &InitialSettings::LowGraphics},
                                         LeavingCase{{"UltraPreset"}, 0, &InitialSettings::UltraGraphics}),
                         dl::test::case_name);

// The counterpart of Leaving: with no marker stored and no button called, nothing may be reset.
TEST_F(StartScene, WaitingForAChoiceLeavesSpeedAndSoundAsTheyAre) {
    engine.set_time_scale(0.5f);
    dl::audio().set_paused(true);
    open();
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.5f);
    EXPECT_TRUE(dl::audio().paused());
    EXPECT_EQ(scene_after_a_few_frames(), "Start");
}

}  // namespace
