/*
 * Runs the settings screen through whole frames and compares its controls, the keys in the store
 * and the engine's state. Keys are written before the first frame, because the screen loads them
 * as the scene starts; after that a test moves a control, runs a frame and looks at the result.
 * Indices in the tables are positions in the rig's lists: sliders 0 to 2 are Music, Sounds and
 * Distance, drop-downs 0 to 4 are Trafik, Graphics, Controls, Resolutions and Color Correction.
 * Each fixture test starts with a store of its own, so no key carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SettingsWorld.h"
#include "core/Registry.h"
#include "data/SavedKeys.h"

#include "kit/Cases.h"

namespace {

// ---- every control is read before the first frame and written back every frame ----

struct ControlCase {
    const char* key;
    bool slider;  // else a drop-down
    int index;
    // All three values are floats, so one row type serves sliders and drop-downs; they are cast to
    // int where the control or its key needs one.
    float stored;  // in the store before the scene starts
    float moved;   // the player's new value
    float saved;   // what the key then holds
    // Without this operator GoogleTest would print a failing row as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const ControlCase& c) {
        return os << c.key;
    }
};

// Sliders 0 and 1 are kept as floats, while the view distance and the drop-downs are kept as ints.
// The helper has to use the same kind as the screen, or the test would write a value the screen
// does not read.
void put(const ControlCase& c, float v) {
    if (c.slider && c.index < 2) dl::prefs().set_float(c.key, v);
    else dl::prefs().set_int(c.key, static_cast<int>(v));
}
// Reads with the same split as put and widens ints to float, so the test can compare every row in
// one way.
float stored_value(const ControlCase& c) {
    return c.slider && c.index < 2 ? dl::prefs().get_float(c.key) : static_cast<float>(dl::prefs().get_int(c.key));
}

class Controls : public SettingsTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(Controls, AreLoadedBeforeTheFirstFrameAndSavedEveryFrame) {
    const ControlCase c = GetParam();
    put(c, c.stored);
    open();
    // Reads the widget afresh at each call, so the check sees the value loaded during the frame
    // and not the one from before it.
    auto control = [&]() -> float {
        return c.slider ? rig.sliders[static_cast<std::size_t>(c.index)]->value
                        : static_cast<float>(rig.dropdowns[static_cast<std::size_t>(c.index)]->value);
    };
    frames();
    EXPECT_FLOAT_EQ(control(), c.stored);
    EXPECT_FLOAT_EQ(stored_value(c), c.stored) << "the first frame writes back what was read";

    if (c.slider) rig.sliders[static_cast<std::size_t>(c.index)]->set_value(c.moved);
    else rig.dropdowns[static_cast<std::size_t>(c.index)]->set_value(static_cast<int>(c.moved));
    frames();
    EXPECT_FLOAT_EQ(stored_value(c), c.saved);

    // Not only on change: a value written behind the screen's back is overwritten next frame.
    put(c, c.stored);
    frames();
    EXPECT_FLOAT_EQ(stored_value(c), c.saved);
}

// In every row the moved value differs from the stored one, so a save that did not happen fails
// the test. Distance moves to 999.75 and is expected as 999, because its key holds whole numbers.
INSTANTIATE_TEST_SUITE_P(Table, Controls, testing::Values(
    ControlCase{"Music", true, 0, 0.25f, 0.75f, 0.75f},
    ControlCase{"Sounds", true, 1, 0.5f, 0.1f, 0.1f},
    ControlCase{"Distance", true, 2, 150, 999.75f, 999},
    ControlCase{"Trafik", false, 0, 1, 0, 0},
    ControlCase{"Graphics", false, 1, 2, 5, 5},
    ControlCase{"Controls", false, 2, 1, 3, 3},
    ControlCase{"Resolutions", false, 3, 2, 0, 0},
    ControlCase{"Color Correction", false, 4, 1, 0, 0}),
    dl::test::case_name);

// ---- the view distance is saved truncated toward zero ----

struct DistanceCase {
    float slider_min, slider_max, value;
    int saved;
    friend std::ostream& operator<<(std::ostream& os, const DistanceCase& c) {
        return os << c.value;
    }
};

class DistanceTruncation : public SettingsTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceTruncation, SavesTheWholePart) {
    const DistanceCase c = GetParam();
    open();
    dl::Slider& s = *rig.sliders[2];
    s.min_value = c.slider_min;
    s.max_value = c.slider_max;
    // This frame lets the screen load its stored values first; a value set before it would be
    // replaced by the loaded one.
    frames();
    s.value = c.value;  // as the player or the console leaves it
    frames();
    EXPECT_EQ(store.get_int("Distance"), c.saved);
    // NaN is unequal even to itself, so the comparison would fail for that row however the camera
    // was set.
    if (!std::isnan(c.value)) {
        EXPECT_FLOAT_EQ(rig.cameras[0]->far_clip, c.value) << "the cameras get the exact value";
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// 150.9 giving 150 rules out rounding, and -3.7 giving -3 rules out rounding down, which would
// give -4. 5e9 lies above the largest 32-bit int, 2147483647, and is expected as that limit; NaN
// is expected as 0.
INSTANTIATE_TEST_SUITE_P(Table, DistanceTruncation, testing::Values(
    DistanceCase{0, 3000, 150.9f, 150},
    DistanceCase{0, 3000, 999.999f, 999},
    DistanceCase{0, 3000, 0.5f, 0},
    DistanceCase{-100, 3000, -3.7f, -3},
    // Slider ranges are scene data: beyond int the saved value is pinned, never undefined.
    DistanceCase{0, 1e10f, 5e9f, std::numeric_limits<int>::max()},
    DistanceCase{-1e10f, 0, -5e9f, std::numeric_limits<int>::min()},
    DistanceCase{0, 3000, kNaN, 0}),
    dl::test::case_name);

// ---- with no camera, the camera keys are not written ----

TEST_F(SettingsTest, WithNoCameraNeitherDistanceNorColourCorrectionIsWritten) {
    open("City", 0);
    frames();
    rig.sliders[2]->set_value(500);
    rig.dropdowns[4]->set_value(0);
    frames(3);
    // A null result from find means that the key was never written; a stored 0 would still be
    // found.
    EXPECT_EQ(store.find("Distance"), nullptr);
    EXPECT_EQ(store.find("Color Correction"), nullptr);
    EXPECT_NE(store.find("Graphics"), nullptr) << "the other settings are still saved";
}

TEST_F(SettingsTest, ADestroyedCameraIsSkipped) {
    open("City", 1);
    frames();
    // The rig's raw pointer is dead from here on, so the rest of the test looks only at the store.
    engine.destroy(rig.cameras[0]->game_object());
    frames();
    rig.sliders[2]->set_value(500);
    frames();
    // The first frame saved the slider's starting 0 while the camera was alive; the later 500 must
    // not replace it.
    EXPECT_EQ(store.get_int("Distance"), 0) << "saved only while a camera takes it";
}

// ---- out-of-range drop-down values are ignored ----

struct OutOfRangeCase {
    int dropdown;
    int value;
    const char* key;
    friend std::ostream& operator<<(std::ostream& os, const OutOfRangeCase& c) {
        return os << c.key << " " << c.value;
    }
};

class OutOfRangeDropdowns : public SettingsTest, public testing::WithParamInterface<OutOfRangeCase> {};

// Takes a snapshot after one valid frame, sets the bad value and expects the key and all four
// engine effects to be unchanged. Checking every effect for each row also catches a drop-down that
// acts on the wrong setting.
TEST_P(OutOfRangeDropdowns, NeitherApplyNorSave) {
    const OutOfRangeCase c = GetParam();
    store.set_int("Trafik", 1);
    store.set_int("Graphics", 2);
    store.set_int("Resolutions", 1);
    store.set_int("Color Correction", 0);
    open();
    // With eight entries the values 2, 4 and 6 are real choices of the drop-down, so it is the
    // screen's own limit that has to turn them down.
    rig.dropdowns[static_cast<std::size_t>(c.dropdown)]->options.assign(8, "entry");  // a seventh entry and more
    frames();
    const int before = store.get_int(c.key);
    const bool traffic_shown = rig.traffic->active_self();
    const int quality = dl::quality_level();
    const auto resolution = dl::render_resolution();
    const bool corrected = rig.cameras[0]->color_correction;

    rig.dropdowns[static_cast<std::size_t>(c.dropdown)]->set_value(c.value);
    frames();
    EXPECT_EQ(store.get_int(c.key), before);
    EXPECT_EQ(rig.traffic->active_self(), traffic_shown);
    EXPECT_EQ(dl::quality_level(), quality);
    EXPECT_EQ(dl::render_resolution().width, resolution.width);
    EXPECT_EQ(dl::render_resolution().height, resolution.height);
    EXPECT_EQ(rig.cameras[0]->color_correction, corrected);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

// Each drop-down is tried just past its last valid entry and just below the first: Graphics takes
// 0 to 5, so its rows use 6 and -1.
INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeDropdowns, testing::Values(
    OutOfRangeCase{0, 2, "Trafik"}, OutOfRangeCase{0, -1, "Trafik"},
    OutOfRangeCase{1, 6, "Graphics"}, OutOfRangeCase{1, -1, "Graphics"},
    OutOfRangeCase{3, 4, "Resolutions"}, OutOfRangeCase{3, -1, "Resolutions"},
    OutOfRangeCase{4, 2, "Color Correction"}, OutOfRangeCase{4, -1, "Color Correction"}),
    dl::test::case_name);

// A saved value no entry shows (an older build's list) is not applied either.
TEST_F(SettingsTest, AnOutOfRangeSavedQualityIsNotApplied) {
    store.set_int("Graphics", 9);
    open();
    // Read after the scene is built but before its first frame, so this is still the level from
    // before the saved 9 is loaded.
    const int quality = dl::quality_level();
    frames();
    EXPECT_EQ(dl::quality_level(), quality);
    // The saved 9 must also survive the frame: the screen neither applies it nor replaces it with
    // a valid level.
    EXPECT_EQ(store.get_int("Graphics"), 9);
    EXPECT_TRUE(log.empty()) << log.front();
}

// ---- the control scheme reaches the touch controls outside the garage only ----

struct SchemeCase {
    const char* scene;
    bool passed;
    friend std::ostream& operator<<(std::ostream& os, const SchemeCase& c) {
        return os << c.scene;
    }
};

class SchemeByScene : public SettingsTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeByScene, IsSavedEverywhereAndPassedOutsideTheGarage) {
    const SchemeCase c = GetParam();
    store.set_int("Controls", 1);
    open(c.scene);
    // Starts at a value that is neither the stored 1 nor the later 3, so a 0 at the end shows that
    // nothing was passed on.
    rig.phone->Controls = 0;
    frames();
    rig.dropdowns[2]->set_value(3);
    frames();
    EXPECT_EQ(store.get_int("Controls"), 3);
    EXPECT_EQ(rig.phone->Controls, c.passed ? 3 : 0);
}

// The lower-case "garage" row expects the scheme to be passed, which fixes the scene name as
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(Table, SchemeByScene, testing::Values(
    SchemeCase{"Garage", false}, SchemeCase{"City", true}, SchemeCase{"garage", true}, SchemeCase{"Bos", true}),
    dl::test::case_name);

// ---- the settings act on the engine ----

struct EffectCase : dl::test::Named {
    bool slider;
    int index;
    float before, after;  // the control's value in the first frame, then the player's choice
    // A plain function pointer that reads the effect from the rig or the engine. It returns a
    // list, so a single volume, a width and height, or the state of two cameras are all compared
    // by the same line.
    std::vector<float> (*observe)(const SettingsRig&);
    std::vector<float> expected;
};

std::vector<float> music_volume(const SettingsRig& r) { return {r.music->volume}; }
std::vector<float> master_volume(const SettingsRig&) { return {dl::audio().master_volume()}; }
// Reads two cameras, so the rows that use it rely on the default camera count of open(). Checking
// both shows that the setting does not stop at the first camera.
std::vector<float> far_clips(const SettingsRig& r) { return {r.cameras[0]->far_clip, r.cameras[1]->far_clip}; }
std::vector<float> traffic_shown(const SettingsRig& r) { return {r.traffic->active_self() ? 1.0f : 0.0f}; }
std::vector<float> quality(const SettingsRig&) { return {static_cast<float>(dl::quality_level())}; }
std::vector<float> resolution(const SettingsRig&) {
    return {static_cast<float>(dl::render_resolution().width), static_cast<float>(dl::render_resolution().height)};
}
std::vector<float> corrected(const SettingsRig& r) {
    return {r.cameras[0]->color_correction ? 1.0f : 0.0f, r.cameras[1]->color_correction ? 1.0f : 0.0f};
}

class Effects : public SettingsTest, public testing::WithParamInterface<EffectCase> {};

// Frame one loads the stored values, frame two applies the row's first value and frame three the
// player's choice.
TEST_P(Effects, ReachTheEngine) {
    const EffectCase c = GetParam();
    open();
    auto set = [&](float v) {
        if (c.slider) rig.sliders[static_cast<std::size_t>(c.index)]->set_value(v);
        else rig.dropdowns[static_cast<std::size_t>(c.index)]->set_value(static_cast<int>(v));
    };
    frames();
    set(c.before);
    frames();
    // Without this check a setting that did nothing would pass whenever the engine already had the
    // expected state. It is an ASSERT because the rest of the test means nothing after it fails.
    ASSERT_NE(c.observe(rig), c.expected) << "the first value must look different";
    set(c.after);
    frames();
    EXPECT_EQ(c.observe(rig), c.expected);
}

// Entry 0 means on for traffic and colour correction: choosing 0 expects 1, choosing 1 expects 0.
// The quality rows start from a different level than the one they expect, 5 for level 0 and 0 for
// the others, so that the check on the first value holds.
INSTANTIATE_TEST_SUITE_P(Table, Effects, testing::Values(
    EffectCase{"MusicVolume", true, 0, 1, 0.3f, music_volume, {0.3f}},
    EffectCase{"MasterVolume", true, 1, 1, 0.4f, master_volume, {0.4f}},
    EffectCase{"FarClipOnEveryCamera", true, 2, 1000, 150.5f, far_clips, {150.5f, 150.5f}},
    EffectCase{"TrafficShown", false, 0, 1, 0, traffic_shown, {1}},
    EffectCase{"TrafficHidden", false, 0, 0, 1, traffic_shown, {0}},
    EffectCase{"Quality0", false, 1, 5, 0, quality, {0}},
    EffectCase{"Quality1", false, 1, 0, 1, quality, {1}},
    EffectCase{"Quality2", false, 1, 0, 2, quality, {2}},
    EffectCase{"Quality3", false, 1, 0, 3, quality, {3}},
    EffectCase{"Quality4", false, 1, 0, 4, quality, {4}},
    EffectCase{"Quality5", false, 1, 0, 5, quality, {5}},
    EffectCase{"Resolution0", false, 3, 3, 0, resolution, {640, 360}},
    EffectCase{"Resolution1", false, 3, 0, 1, resolution, {800, 480}},
    EffectCase{"Resolution2", false, 3, 0, 2, resolution, {1024, 600}},
    EffectCase{"Resolution3", false, 3, 0, 3, resolution, {1280, 720}},
    EffectCase{"ColourCorrectionOn", false, 4, 1, 0, corrected, {1, 1}},
    EffectCase{"ColourCorrectionOff", false, 4, 0, 1, corrected, {0, 0}}), dl::test::case_name);

// The first-run presets' values take effect in the garage's very first frame.
TEST_F(SettingsTest, PresetValuesApplyInTheGaragesFirstFrame) {
    // Written before the scene is built, so the single frame below has to both load the values and
    // apply them.
    SavedKeys::write_first_run(SavedKeys::Preset::Low);
    open("Garage");
    frames();
    EXPECT_EQ(dl::quality_level(), 1);
    EXPECT_EQ(dl::render_resolution().width, 640);
    EXPECT_EQ(dl::render_resolution().height, 360);
    EXPECT_FLOAT_EQ(rig.cameras[0]->far_clip, 150);
    EXPECT_FALSE(rig.cameras[0]->color_correction);
    EXPECT_FALSE(rig.traffic->active_self());
}

// The garage has no traffic root; the traffic choice is still saved for the levels.
TEST_F(SettingsTest, TrafficIsSavedWithoutATrafficRoot) {
    open("Garage");
    // The rig builds a traffic root for every scene name, so it is taken off the settings here,
    // before the first frame.
    rig.settings->Intelligence = nullptr;
    frames();
    rig.dropdowns[0]->set_value(0);
    frames();
    EXPECT_EQ(store.get_int("Trafik"), 0);
}

// A scene that lists fewer controls than the screen expects: the missing ones are skipped with
// one line each, and the rest still work.
TEST_F(SettingsTest, MissingControlsAreSkippedWithOneLine) {
    open();
    // Cut before the first frame, leaving Music and Sounds among the sliders and Trafik among the
    // drop-downs.
    rig.settings->Kaydirici.resize(2);
    rig.settings->Isaretleyici.resize(1);
    frames(3);
    rig.sliders[0]->set_value(0.2f);
    frames();
    EXPECT_FLOAT_EQ(store.get_float("Music"), 0.2f);
    EXPECT_EQ(store.find("Distance"), nullptr);
    EXPECT_EQ(store.find("Graphics"), nullptr);
    // One slider and four drop-downs are missing over four frames, yet two lines are expected: one
    // for each list, naming its first missing index, sliders first.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("GameSettings.Kaydirici[2]"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("GameSettings.Isaretleyici[1]"), std::string::npos) << log[1];
}

// Looks the type up in the registry alone, so it needs neither a scene nor the fixture.
TEST(GameSettingsType, RegistersEveryPublicField) {
    const dl::TypeInfo* type = dl::Registry::instance().find("GameSettings");
    ASSERT_NE(type, nullptr);
    const std::pair<const char*, const char*> fields[] = {
        {"Kaydirici", "array<ref<Slider>>"}, {"Isaretleyici", "array<ref<Dropdown>>"},
        {"Kameralar", "array<ref<Camera>>"}, {"Muzik", "ref<AudioSource>"}, {"Intelligence", "ref<GameObject>"}};
    for (const auto& [name, kind] : fields) {
        // Ends the test at the first field that is not registered, since the next line reads
        // through the same pointer.
        ASSERT_NE(type->field(name), nullptr) << name;
        EXPECT_EQ(type->field(name)->kind, kind) << name;
    }
}

}  // namespace
