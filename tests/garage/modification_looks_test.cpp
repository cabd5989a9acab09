// One car's look: what absent keys show, the palette, previews and saved choices, the stance
// sliders in the garage and on a map, key J, and stored indices the lists do not have.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LooksWorld.h"
#include "input/Input.h"
#include "math/Math.h"

#include "kit/Cases.h"

namespace {

const dl::Color kAmber{0.4577079f, 0.2922214f, 0, 1};
const dl::Color kGrey{0.5073529f, 0.5073529f, 0.5073529f, 1};
// The same grey with alpha 0. Only the alpha separates a car without neon from one with grey neon.
const dl::Color kClearGrey{0.5073529f, 0.5073529f, 0.5073529f, 0};
const dl::Color kDarkBlue{0, 0, 0.2270291f, 1};
const dl::Color kBlack{0, 0, 0, 1};

TEST_F(LooksTest, AbsentKeysShowTheDefaultLook) {
    // No key is written first, and a map is used so that the garage sliders play no part in the
    // default stance.
    open("City");
    frames();
    EXPECT_EQ(body->material().color, kAmber);
    EXPECT_EQ(neon->material().color, kClearGrey) << "no neon: grey, fully transparent";
    EXPECT_EQ(glass->material().color, kGrey);
    for (auto* wheel : wheel_models) {
        EXPECT_EQ(wheel->mesh.mesh, wheel_meshes[0]);
        EXPECT_EQ(wheel->material().color, (dl::Color{0, 0.5f, 0.5f, 1})) << "the model's material comes too";
    }
    EXPECT_TRUE(Shown(spoilers, 0));
    EXPECT_TRUE(Shown(hoods, 0));
    EXPECT_TRUE(Shown(roofs, 0));
    EXPECT_EQ(chassis->transform().local_position(), (dl::Vec3{0, 0, 0}));
    EXPECT_EQ(looks->UpDowning, 0.0f);
    EXPECT_EQ(looks->LeftRighting, 0.0f);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(LooksTest, EachCarColoursItsOwnMaterialNotTheSharedOne) {
    open();
    dl::MeshRenderer& other = engine.scene().create_object("Other").add_component<dl::MeshRenderer>();
    frames();
    // The body has no shared material assigned, and neither has the other part. Paint for the body
    // must therefore not end up in something that both of them draw with.
    ASSERT_FALSE(body->shared_material());
    looks->SaveDatabaseColoring(3);
    frames();
    EXPECT_NE(other.material().color, body->material().color) << "a white part elsewhere stays white";
    EXPECT_EQ(other.material().color, dl::Color::white());
}

struct PaletteCase : dl::test::Named {
    // Position in kLookKeys. Only 0 for paint, 3 for neon and 6 for glass are used here, as the
    // test picks the renderer from these numbers and treats anything else as glass.
    int category;
    int index;
    dl::Color color;
};

class Palette : public LooksTest, public testing::WithParamInterface<PaletteCase> {};

TEST_P(Palette, TheIndexPicksTheColour) {
    const PaletteCase c = GetParam();
    // Stored before opening, as a choice saved in an earlier session would be.
    store.set_int(kLookKeys[static_cast<std::size_t>(c.category)], c.index);
    open();
    frames();
    const dl::MeshRenderer* part = c.category == 0 ? body : c.category == 3 ? neon : glass;
    EXPECT_EQ(part->material().color, c.color);
}

// The palettes differ by part. Index 6 is grey for paint but amber for neon and glass, and index 0
// is grey for glass but amber for paint, so one common list would fail these rows.
INSTANTIATE_TEST_SUITE_P(Table, Palette, testing::Values(
    PaletteCase{{"Paint6IsGrey"}, 0, 6, kGrey},
    PaletteCase{{"Neon6IsAmber"}, 3, 6, kAmber},
    PaletteCase{{"Glass6IsAmber"}, 6, 6, kAmber},
    PaletteCase{{"Paint1IsDarkBlue"}, 0, 1, kDarkBlue},
    PaletteCase{{"Neon5IsBlack"}, 3, 5, kBlack},
    PaletteCase{{"Glass0IsGrey"}, 6, 0, kGrey}),
    dl::test::case_name);

struct OffPaletteCase : dl::test::Named {
    // The palette ends at 6, so 7 is the first index past it; -1 tests the other end.
    int index;
};

class OffPalette : public LooksTest, public testing::WithParamInterface<OffPaletteCase> {};

TEST_P(OffPalette, AnIndexOutsideThePaletteLeavesTheColour) {
    const dl::Color before{0.3f, 0.6f, 0.9f, 1};
    for (const std::string& key : {kLookKeys[0], kLookKeys[3], kLookKeys[6]}) store.set_int(key, GetParam().index);
    open();
    // Coloured by hand after opening with a colour that is in no palette row. If any frame wrote a
    // colour for the bad index, even a default, this one would be lost.
    for (auto* part : {body, neon, glass}) part->set_color(before);
    frames(3);
    for (auto* part : {body, neon, glass}) EXPECT_EQ(part->material().color, before) << part->game_object().name();
    // A bad colour index is passed over silently, unlike a bad part index, which is logged.
    EXPECT_TRUE(log.empty()) << "nothing is read past a list: " << log.front();
}

INSTANTIATE_TEST_SUITE_P(Table, OffPalette,
                         testing::Values(OffPaletteCase{{"Seven"}, 7}, OffPaletteCase{{"Hundred"}, 100},
                                         OffPaletteCase{{"MinusOne"}, -1}),
                         dl::test::case_name);

TEST_F(LooksTest, APreviewShowsWithoutSavingAndIsGoneAfterAReload) {
    // A saved spoiler other than 0 makes the reload tell something: falling back to 1 means that
    // the key was read, not that a default was shown.
    store.set_int(kLookKeys[2], 1);
    open();
    frames();
    // The preview calls change the look held by the car and leave the store alone; the
    // SaveDatabase calls in the next test do both.
    looks->LockedSpoilering(4);
    looks->LockedWheeling(5);
    frames();
    EXPECT_TRUE(Shown(spoilers, 4));
    EXPECT_EQ(wheel_models[0]->mesh.mesh, wheel_meshes[5]);
    EXPECT_EQ(store.get_int(kLookKeys[2]), 1) << "a preview saves nothing";
    EXPECT_EQ(store.get_int(kLookKeys[1]), 0);
    // Opening again builds the car anew from the store, so whatever was only previewed is lost.
    open();
    frames();
    EXPECT_TRUE(Shown(spoilers, 1)) << "the saved spoiler again";
    EXPECT_EQ(wheel_models[0]->mesh.mesh, wheel_meshes[0]);
}

TEST_F(LooksTest, SavingSelectsAndWritesTheKey) {
    open();
    frames();
    looks->SaveDatabaseHooding(3);
    // Sets the glass, category 6, where index 1 is dark blue.
    looks->SaveDatabaseCaming(1);
    EXPECT_EQ(store.get_int(kLookKeys[4]), 3) << "written at once";
    frames();
    EXPECT_TRUE(Shown(hoods, 3));
    EXPECT_EQ(glass->material().color, kDarkBlue);
    open();
    frames();
    EXPECT_TRUE(Shown(hoods, 3)) << "and still there after a reload";
}

TEST_F(LooksTest, OnAMapTheSlidersAreNeverReadAndTheStanceStaysAsLoaded) {
    store.set_float(kHeightKey, -0.09f);
    store.set_float(kTiltKey, 2.5f);
    open("City");
    // Both sliders are set to values that disagree with the keys. Copying in either direction,
    // slider to key or key to slider, would then change one of the values checked below.
    sliders[0]->value = 0.15f;
    sliders[1]->value = -7.0f;
    frames(3);
    EXPECT_EQ(store.get_float(kHeightKey), -0.09f);
    EXPECT_EQ(store.get_float(kTiltKey), 2.5f);
    EXPECT_EQ(sliders[0]->value, 0.15f) << "not set from the key either";
    EXPECT_NEAR(chassis->transform().local_position().y, -0.09f, 1e-6f);
    EXPECT_NEAR(chassis->transform().local_euler_angles().x, 2.5f, 1e-3f);
}

TEST_F(LooksTest, InTheGarageTheSliderWritesItsKeyInTheSameFrameAndMovesTheCarOneFrameLater) {
    store.set_float(kHeightKey, -0.074f);
    open();
    // The first frame places the slider from the key. Without that, the slider's own starting
    // value would overwrite the saved height.
    frames();
    EXPECT_NEAR(sliders[0]->value, -0.074f, 1e-6f) << "the slider starts at the saved height";
    EXPECT_NEAR(chassis->transform().local_position().y, -0.074f, 1e-6f);
    sliders[0]->set_value(0.05f);
    sliders[1]->set_value(-3.0f);
    frames();
    EXPECT_EQ(store.get_float(kHeightKey), 0.05f) << "saved in the frame it moved";
    EXPECT_EQ(store.get_float(kTiltKey), -3.0f);
    // The car is posed with the stance from before the slider was read, so a move is saved in this
    // frame and seen in the next.
    EXPECT_NEAR(chassis->transform().local_position().y, -0.074f, 1e-6f) << "the car still where it was";
    frames();
    EXPECT_NEAR(chassis->transform().local_position().y, 0.05f, 1e-6f);
    // Euler angles are reported from 0 up to 360, so a tilt of -3 reads as 357.
    EXPECT_NEAR(chassis->transform().local_euler_angles().x, 357.0f, 1e-3f);
}

TEST_F(LooksTest, KeyJTriesRandomLooksWithoutSavingAndNeverPicks6) {
    open();
    frames();
    std::set<int> seen;
    // 120 presses over seven categories give 840 readings, enough for each of 0 to 5 to turn up
    // and for a 6 to show itself if it were possible.
    for (int press = 0; press < 120; ++press) {
        // The input's frame protocol by hand: this test program links no input system.
        dl::input().tap_key("J");
        // The tap has to come before the input frame begins, and that frame has to stay open while
        // the world steps, or the car would not see the key as pressed.
        dl::input().begin_frame(dl::test::kFrame);
        frames();
        dl::input().end_fixed_steps();
        for (int category = 0; category < 7; ++category) seen.insert(looks->Shown(category));
    }
    // Equality checks both sides: each index from 0 to 5 was tried, and nothing outside them was.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
    // The keys were never written, so they read as 0; a random look that was saved would leave
    // other numbers here.
    for (const std::string& key : kLookKeys) EXPECT_EQ(store.get_int(key), 0) << key;
}

TEST_F(LooksTest, AStoredIndexBeyondAListShowsTheFirstPartAndSaysSoOnce) {
    store.set_int(kLookKeys[2], 9);
    store.set_int(kLookKeys[1], 7);
    open("City");
    // Five frames with two bad indices must still leave just two lines in the log.
    frames(5);
    EXPECT_TRUE(Shown(spoilers, 0));
    EXPECT_EQ(wheel_models[0]->mesh.mesh, wheel_meshes[0]);
    // Only the part on show falls back to the first one. The car keeps 9 as its choice and does
    // not correct it, unlike the carousel with a bad car number.
    EXPECT_EQ(looks->Shown(2), 9) << "the index itself is kept";
    ASSERT_EQ(log.size(), 2u) << "one line for the wheels, one for the spoiler";
    // The wheels are reported first, so the spoiler's line is the second one.
    EXPECT_NE(log[1].find("variant 9 (key \"T Spoiler\")"), std::string::npos) << log[1];
}

TEST_F(LooksTest, TheResetSwitchWritesZerosButTheShownLookStays) {
    // All seven choices start at 4, so both a key that was not cleared and a look that changed
    // would be noticed.
    for (const std::string& key : kLookKeys) store.set_int(key, 4);
    store.set_float(kHeightKey, -0.05f);
    open();
    // Switched on after the car was opened. The zeros go to the store, while the car keeps the
    // index 4 that it holds itself.
    looks->Reset = true;
    frames();
    for (const std::string& key : kLookKeys) EXPECT_EQ(store.get_int(key), 0) << key;
    EXPECT_EQ(store.get_float(kHeightKey), 0.0f);
    EXPECT_TRUE(Shown(spoilers, 4));
}

}  // namespace
