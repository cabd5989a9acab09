/*
 * Puts a car, a phone and a DashboardDisplay in a small world and checks how the display links
 * them: it finds the car, lends it nitro power, and drives the needles, texts and six cameras.
 * Tests write the inputs into the car or the gauge, step frames and read the results back. The
 * first frame with a tagged car does the set-up, so most tests run one before they press a button.
 * Some buttons act at once, while a camera change is carried out by the following frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Registry.h"
#include "dashboard_world.h"

#include "kit/Cases.h"

namespace {

using dash_test::DashWorld;

// The car's own figures are set here, ahead of the first frame, because the display reads them
// during its set-up. Tests that want another starting state must also write it before their first
// frames call.
class Dash : public DashWorld {
protected:
    Dash() {
        add_car();
        add_dashboard();
        car.physics->MaxSpeed = 150;
        car.physics->EngineTorque = 600;
    }
    DashboardDisplay& d() { return *dash.display; }
    CarPhysics& p() { return *car.physics; }
    // The one camera shown, or -1 when not exactly one is.
    int shown_camera() const {
        int shown = -1;
        for (std::size_t i = 0; i < dash.cameras.size(); ++i)
            if (dash.cameras[i]->active_self()) {
                if (shown >= 0) return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

// ---- before the first frame ----

TEST_F(Dash, AddsTheCarsOwnTopSpeedAndTorqueToTheBoosts) {
    frames(1);
    EXPECT_EQ(d().MaxSpeedPlayer, 150);
    EXPECT_EQ(d().EngineTorquePlayer, 600);
    // The car's own figure plus the display's default boost: 150 + 50 = 200 for speed and 600 +
    // 500 = 1100 for torque. The own figures stay in the two Player fields, so that they can be
    // given back when nitro ends.
    EXPECT_EQ(d().MaxSpeed, 200);
    EXPECT_EQ(d().EngineTorque, 1100);
    EXPECT_EQ(d().Player.get(), car.physics);
    EXPECT_EQ(d().Playing.get(), car.root);
    EXPECT_EQ(d().Android.get(), dash.phone);
}

TEST_F(Dash, ReadsTheSavedBalance) {
    // Stored before the first frame, since that is when the balance is read.
    store.set_int("Cashing", 1234);
    frames(1);
    EXPECT_EQ(d().Dollaring, 1234);
}

TEST_F(Dash, PlacesTheInteriorCameraTheRigAndTheActionCamera) {
    // Moves the car well away from the origin, so that a world position and one relative to the
    // car can't be mistaken for each other below.
    car.root->transform().set_position({30, 0.15f, 40});
    frames(1);
    dl::Transform& interior = dash.cameras[3]->transform();
    EXPECT_EQ(interior.parent(), car.interior->transform().parent());
    EXPECT_NEAR(dl::distance(interior.position(), car.interior->transform().position()), 0, 1e-5f);

    dl::Transform& rig = dash.cameras[5]->transform();
    EXPECT_EQ(rig.parent(), &car.root->transform());
    // The rig becomes a child of the car but keeps its place in the world, near the origin, rather
    // than jumping to the car at x 30.
    EXPECT_NEAR(dl::distance(rig.position(), {0, -0.1f, 0}), 0, 1e-5f);

    dl::Transform& rider = dash.viewpoints[10]->transform();
    EXPECT_EQ(rider.parent(), &car.root->transform());
    EXPECT_NEAR(rider.position().y, 1, 1e-5f);

    const dl::Vec3 base = dash.viewpoints[0]->transform().position();
    // The action camera starts 5 m above viewpoint 0.
    EXPECT_NEAR(dl::distance(dash.cameras[4]->transform().position(), base + dl::Vec3{0, 5, 0}), 0, 1e-5f);

    // From then on the rig rides with the car.
    car.root->transform().set_position({40, 0.15f, 40});
    // The car went from x 30 to 40, so its child moves by the same 10, from 0 to 10.
    EXPECT_NEAR(dl::distance(rig.position(), {10, -0.1f, 0}), 0, 1e-4f);
}

TEST_F(Dash, ACarThatTurnsUpLaterIsFoundAndSetUp) {
    // Without the tag the lookup finds nothing. The two frames must pass without harm and leave
    // the display ready to search again.
    car.root->set_tag("Untagged");
    frames(2);
    EXPECT_FALSE(d().Player);
    car.root->set_tag("Player");
    frames(1);
    EXPECT_EQ(d().Player.get(), car.physics);
    // The boost is added once, when the car is found. Had the empty frames or a repeated set-up
    // added it too, this would not be 200.
    EXPECT_EQ(d().MaxSpeed, 200);
    EXPECT_EQ(dash.cameras[5]->transform().parent(), &car.root->transform());
}

// ---- nitro ----

struct NitroCase : dl::test::Named {
    // Share of the gauge, from 0 for empty to 1 for full. Burning takes 1/10 of it per second and
    // refilling gives 1/12 per second.
    float fill;
    bool nitro;
    float seconds;
    float fill_after;
    bool nitro_after;
};

class Nitro : public Dash, public testing::WithParamInterface<NitroCase> {};

TEST_P(Nitro, BurnsTenSecondsAndRefillsInTwelve) {
    const NitroCase c = GetParam();
    dash.gauge->fill_amount = c.fill;
    p().Nitro = c.nitro;
    // Seconds become frames at 60 per second. Adding 0.5 rounds to the nearest, as a product just
    // under a whole number would otherwise lose a frame.
    frames(static_cast<int>(c.seconds * 60 + 0.5f));
    // The tolerance is a little more than one frame of burning, 1/600, so the switch-off may fall
    // a frame early or late.
    EXPECT_NEAR(dash.gauge->fill_amount, c.fill_after, 2e-3f) << c.name;
    EXPECT_EQ(p().Nitro, c.nitro_after) << c.name;
    // Speed, torque and flame must follow the nitro flag as it stands at the end of the run, not
    // as it was at the start.
    EXPECT_EQ(p().MaxSpeed, c.nitro_after ? 200 : 150) << c.name;
    EXPECT_EQ(p().EngineTorque, c.nitro_after ? 1100 : 600) << c.name;
    EXPECT_EQ(dash.flame->enabled(), c.nitro_after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Nitro,
    testing::Values(NitroCase{"empty gauge: off the next frame", 0, true, 1 / 60.0f, 1 / 720.0f, false},
                    NitroCase{"full gauge still burning at 9.9 s", 1, true, 9.9f, 0.01f, true},
                    NitroCase{"full gauge off after 10 s", 1, true, 10.1f, 0.1f / 12, false},
                    NitroCase{"half a gauge lasts 5 s", 0.5f, true, 5.1f, 0.1f / 12, false},
                    NitroCase{"refilling from empty, 11.9 s", 0, false, 11.9f, 11.9f / 12, false},
                    NitroCase{"full after 12 s and no further", 0, false, 13, 1, false},
                    NitroCase{"off: the car keeps its own values", 0.5f, false, 1, 0.5f + 1 / 12.0f, false}),
                    dl::test::case_name);

TEST_F(Dash, BurningNitroHoldsFullThrottle) {
    dash.gauge->fill_amount = 1;
    p().Nitro = true;
    frames(1);
    // Full throttle comes in a single frame with no pedal pressed, so it is set outright instead
    // of climbing in steps.
    EXPECT_EQ(dash.phone->Vertical, 1);
}

TEST_F(Dash, TurboButtons) {
    frames(1);
    d().TurboPlus();
    EXPECT_TRUE(p().Nitro);
    d().TurboMinus();
    EXPECT_FALSE(p().Nitro);
    // Unlike the plus and minus buttons, which set a fixed state, this one flips the current
    // state.
    d().TurboAutomatic();
    EXPECT_TRUE(p().Nitro);
    d().TurboAutomatic();
    EXPECT_FALSE(p().Nitro);
}

// ---- indicators, lights, reset ----

struct IndicatorCase {
    // The state is 0 for off or 1 to 3 for a chosen indicator, while count is the button's
    // argument, one lower than the state it selects.
    float state;
    int count;
    float after;
    friend std::ostream& operator<<(std::ostream& os, const IndicatorCase& c) {
        return os << "state " << c.state << " count " << c.count;
    }
};

class Indicators : public Dash, public testing::WithParamInterface<IndicatorCase> {};

// Count 1 selects state 2, whether the state was 0 or 1, but pressed while the state is already 2
// it goes back to 0. Counts outside 0 to 2, here 3 and -1, change nothing.
TEST_P(Indicators, SelectOrSwitchOffAState) {
    frames(1);
    p().IndicatorNexting = GetParam().state;
    d().Indicatoring(GetParam().count);
    EXPECT_EQ(p().IndicatorNexting, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, Indicators,
                         testing::Values(IndicatorCase{0, 0, 1}, IndicatorCase{0, 1, 2}, IndicatorCase{0, 2, 3},
                                         IndicatorCase{2, 1, 0}, IndicatorCase{1, 1, 2}, IndicatorCase{3, 2, 0},
                                         IndicatorCase{3, 0, 1}, IndicatorCase{2, 3, 2}, IndicatorCase{1, -1, 1}),
                                         dl::test::case_name);

TEST_F(Dash, IndicatorTwiceSwitchesItOff) {
    frames(1);
    d().Indicatoring(1);
    EXPECT_EQ(p().IndicatorNexting, 2);
    d().Indicatoring(1);
    EXPECT_EQ(p().IndicatorNexting, 0);
}

TEST_F(Dash, LightsButtonTogglesTheHeadlights) {
    frames(1);
    d().FarlarYaniyorMu();
    EXPECT_TRUE(p().HeadLing);
    d().FarlarYaniyorMu();
    EXPECT_FALSE(p().HeadLing);
}

struct ResetCase : dl::test::Named {
    float roll;
    bool turned_upright;
};

class Reset : public Dash, public testing::WithParamInterface<ResetCase> {};

// The reset shifts the car by {2, 3, 2}, so {10, 1, 20} becomes {12, 4, 22}. Righting it sets the
// identity rotation, which also drops the heading of 45 degrees; below the limit the rotation is
// left untouched. The roll is read as 0 to 360, so -3 counts as 357 and is past the limit.
TEST_P(Reset, LiftsTheCarAndRightsItWhenRolledPastFiveDegrees) {
    const ResetCase c = GetParam();
    frames(1);
    dl::Transform& t = car.root->transform();
    t.set_position({10, 1, 20});
    t.set_euler_angles({0, 45, c.roll});
    const dl::Quat before = t.rotation();
    // No frame runs between posing the car and the checks, so nothing else can move it.
    d().ResetCaring();
    EXPECT_NEAR(dl::distance(t.position(), {12, 4, 22}), 0, 1e-5f) << c.name;
    EXPECT_EQ(t.rotation(), c.turned_upright ? dl::Quat::identity() : before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Reset,
                         testing::Values(ResetCase{"on its roof", 180, true}, ResetCase{"upright", 0, false},
                                         ResetCase{"rolled 4.9 degrees", 4.9f, false},
                                         ResetCase{"rolled 6 degrees", 6, true},
                                         ResetCase{"rolled -3 degrees reads 357", -3, true}),
                                         dl::test::case_name);

TEST_F(Dash, ResetWorksOncePerSecond) {
    frames(1);
    dl::Transform& t = car.root->transform();
    d().ResetCaring();
    const dl::Vec3 once = t.position();
    run_seconds(0.9f);
    d().ResetCaring();
    // At 0.9 s the press is ignored. The exact compare also relies on the car staying put while
    // the frames run.
    EXPECT_EQ(t.position(), once);
    run_seconds(0.2f);
    d().ResetCaring();
    // At 1.1 s after the first reset the press works, so the ignored one at 0.9 s did not restart
    // the wait.
    EXPECT_NEAR(dl::distance(t.position(), once + dl::Vec3{2, 3, 2}), 0, 1e-5f);
}

// ---- gauges ----

struct GaugeCase {
    float mph;
    int gear;
    // Speed is rounded to a whole number and padded with zeros to three digits: 7.6 gives 008 and
    // 99.4 gives 099. Longer numbers are not cut, so 1234 keeps its four digits. The gear is not
    // padded.
    const char* speed_text;
    const char* gear_text;
    friend std::ostream& operator<<(std::ostream& os, const GaugeCase& c) {
        return os << c.mph << " mph gear " << c.gear;
    }
};

class Gauges : public Dash, public testing::WithParamInterface<GaugeCase> {};

TEST_P(Gauges, GearAndSpeedTexts) {
    p().Mph = GetParam().mph;
    p().CurrentGear = GetParam().gear;
    frames(1);
    EXPECT_EQ(dash.meter[1]->text, GetParam().speed_text);
    EXPECT_EQ(dash.meter[0]->text, GetParam().gear_text);
}

INSTANTIATE_TEST_SUITE_P(Table, Gauges,
                         testing::Values(GaugeCase{0, 0, "000", "0"}, GaugeCase{7.6f, 1, "008", "1"},
                                         GaugeCase{123.5f, 4, "124", "4"}, GaugeCase{99.4f, 3, "099", "3"},
                                         GaugeCase{1234, 5, "1234", "5"}),
                                         dl::test::case_name);

TEST_F(Dash, NeedlesTurnWithSpeedAndEnginePitchKeepingTheirTilt) {
    dash.kmh->transform().set_local_euler_angles({0, 0, 30});
    p().Kmh = 66;
    car.engine_sound->pitch = 0.5f;
    frames(1);
    // One degree per km/h, turning in the negative direction.
    EXPECT_NEAR(dl::delta_angle(dash.kmh->rotation(), -66), 0, 1e-3f);
    // -290 * 0.5 - 240 is -385, the same direction as -25. Comparing by angle difference accepts
    // either form.
    EXPECT_NEAR(dl::delta_angle(dash.rpm->rotation(), -290 * 0.5f - 240), 0, 1e-3f);
}

// ---- cameras ----

TEST_F(Dash, ChangingCameraShowsOnlyTheNextAndNamesIt) {
    frames(1);
    // The press advances Cameraying and raises Degisting. The next frame sees the flag, swaps the
    // visible camera, writes its name and clears the flag.
    d().ChangeKameraing();
    EXPECT_EQ(d().Cameraying, 1);
    EXPECT_TRUE(d().Degisting);
    EXPECT_EQ(shown_camera(), 0);  // the switch happens in the next frame
    frames(1);
    EXPECT_EQ(shown_camera(), 1);
    EXPECT_EQ(dash.camera_name->text, "HighCamera");
    EXPECT_FALSE(d().Degisting);
}

TEST_F(Dash, TheLastCameraWrapsToTheFirst) {
    // 5 is the last index of the six cameras, so the next press has to give 0 and not 6.
    d().Cameraying = 5;
    frames(1);
    d().ChangeKameraing();
    EXPECT_EQ(d().Cameraying, 0);
    frames(1);
    EXPECT_EQ(shown_camera(), 0);
    EXPECT_EQ(dash.camera_name->text, "ChaseCamera");
}

struct ActionCase : dl::test::Named {
    float mph;
    bool far;
    bool jumps;
    bool hands_over;
};

class ActionCamera : public Dash, public testing::WithParamInterface<ActionCase> {};

// Below 100 mph a camera that is too far away jumps to the next viewpoint, and above 100 it hands
// over to camera 5 at any distance. Exactly 100 does neither, even when far. The distance limit
// itself is pinned down just to somewhere between 20 and 55 m.
TEST_P(ActionCamera, JumpsWhenFarAndSlowHandsOverWhenFast) {
    const ActionCase c = GetParam();
    // Choosing a camera by hand takes both fields: the index alone would not make the next frame
    // switch.
    d().Cameraying = 4;
    d().Degisting = true;
    frames(1);
    ASSERT_EQ(shown_camera(), 4);
    dl::Transform& cam = dash.cameras[4]->transform();
    // Far: the camera 55 m from the car; near: 20 m.
    cam.set_position({0, 2, c.far ? 55.0f : 20.0f});
    // Taken before the frame, so that a jump shows as exactly one more.
    const int count = d().ActioningCount;
    p().Mph = c.mph;
    frames(1);
    const bool jumped = d().ActioningCount == count + 1;
    EXPECT_EQ(jumped, c.jumps) << c.name;
    if (jumped) {
        const dl::Vec3 viewpoint = dash.viewpoints[static_cast<std::size_t>(count + 1)]->transform().position();
        EXPECT_NEAR(dl::distance(cam.position(), viewpoint), 0, 1e-4f) << c.name;
    }
    EXPECT_EQ(d().Cameraying, c.hands_over ? 5 : 4) << c.name;
    // A handover changes Cameraying in one frame and the visible camera in the next, hence this
    // extra frame.
    frames(1);
    EXPECT_EQ(shown_camera(), c.hands_over ? 5 : 4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ActionCamera,
                         testing::Values(ActionCase{"far and slow", 50, true, true, false},
                                         ActionCase{"near and slow", 50, false, false, false},
                                         ActionCase{"exactly 100: neither", 100, true, false, false},
                                         ActionCase{"far above 100", 101, true, false, true},
                                         ActionCase{"near above 100", 101, false, false, true}),
                                         dl::test::case_name);

TEST_F(Dash, ActionCameraLooksAtTheCar) {
    d().Cameraying = 4;
    d().Degisting = true;
    // Away from the origin, so a camera aimed at the world's centre would fail.
    car.root->transform().set_position({3, 0.15f, -7});
    frames(2);
    dl::Transform& cam = dash.cameras[4]->transform();
    const dl::Vec3 to_car = (car.root->transform().position() - cam.position()).normalized();
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(dl::dot(cam.forward(), to_car), 1, 1e-4f);
}

TEST_F(Dash, ActionViewpointsCycleWithoutTheLast) {
    d().Cameraying = 4;
    d().Degisting = true;
    frames(1);
    std::vector<int> seen;
    for (int i = 0; i < 14; ++i) {
        // Sends the camera out of range again before each frame, with the car slow, so every pass
        // forces one jump.
        dash.cameras[4]->transform().set_position({0, 2, 300});
        frames(1);
        seen.push_back(d().ActioningCount);
    }
    // Entries 1 .. 10 (12 entries: the last, 11, is never used), then round again from 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4}));
}

TEST_F(Dash, RandomRigShowsOneViewButTheLastEveryTenSeconds) {
    d().Cameraying = 5;
    d().Degisting = true;
    frames(1);
    // Index of the single active view among the first three, or -1 when none or several are
    // active.
    auto shown_views = [&] {
        int count = 0, which = -1;
        for (int i = 0; i < 3; ++i)
            if (dash.views[static_cast<std::size_t>(i)]->active_self()) ++count, which = i;
        return count == 1 ? which : -1;
    };
    ASSERT_GE(shown_views(), 0);
    EXPECT_EQ(d().RandomationCount, shown_views());
    EXPECT_TRUE(dash.views[3]->active_self());  // the last is left as the scene had it
    // The frame that picks a view sets the timer to the full 10 without counting itself down.
    EXPECT_NEAR(d().TimeingRandomation, 10, 1e-4f);
    run_seconds(9.9f);
    EXPECT_NEAR(d().TimeingRandomation, 0.1f, 2e-3f);
    run_seconds(0.2f);
    // With 0.1 s left, 0.2 s more runs past zero: a new pick sets 10 and the last 0.1 s brings it
    // to 9.9. The pick is random and may repeat, so the test doesn't ask for a different view.
    EXPECT_NEAR(d().TimeingRandomation, 9.9f, 2e-3f);
    EXPECT_EQ(d().RandomationCount, shown_views());
}

TEST_F(Dash, RandomRigTimerWaitsWhileTheRigIsHidden) {
    frames(30);
    // The timer stays at 0 while another camera is shown, which is why the rig picks a view in the
    // first frame it appears.
    EXPECT_EQ(d().TimeingRandomation, 0);
}

TEST_F(Dash, TooFewCamerasAreReportedOnceAndSkipped) {
    // Must exist before the first frame, where the missing entries are first met.
    dash_test::LogCapture log;
    // Leaves entries 0 to 2, though set-up also uses 3, 4 and 5. The one line logged names the
    // first missing index, and switching between the remaining cameras still works.
    d().Kameralar.resize(3);
    frames(3);
    d().ChangeKameraing();
    frames(3);
    EXPECT_EQ(shown_camera(), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("DashboardDisplay.Kameralar[3]: index out of range (3 entries)"), std::string::npos)
        << log.lines[0];
}

TEST(DashboardDisplayRegistry, EveryFieldHoldsItsKindAndEveryButtonTakesItsArgument) {
    const dl::TypeInfo* info = dl::Registry::instance().find("DashboardDisplay");
    ASSERT_NE(info, nullptr);
    const std::string objects = "array<ref<GameObject>>", texts = "array<ref<Text>>";
    // Fields are looked up by name and their kinds compared as text, so a renamed or retyped field
    // shows up here and not at compile time.
    const std::pair<const char*, std::string> fields[] = {
        {"Playing", "ref<GameObject>"}, {"Player", "ref<CarPhysics>"}, {"Android", "ref<AndroidPhone>"},
        {"Yavaslasinmi", "bool"}, {"Degisting", "bool"}, {"RandomationDegisting", "bool"}, {"Cameraying", "int"},
        {"ActioningCount", "int"}, {"RandomationCount", "int"}, {"MaxSpeed", "float"}, {"EngineTorque", "float"},
        {"MaxSpeedPlayer", "float"}, {"EngineTorquePlayer", "float"}, {"Resulting", "float"}, {"Kaymaying", "float"},
        {"Moneying", "float"}, {"Timering", "float"}, {"Dollaring", "float"}, {"ResetTime", "float"},
        {"TimeingRandomation", "float"}, {"TextingMeter", texts}, {"RPMNeedle", "ref<UiRect>"},
        {"KMHNeedle", "ref<UiRect>"}, {"Shifter", "ref<Image>"}, {"NitroImage", "ref<GameObject>"},
        {"TextingDrift", texts}, {"Panelling", "ref<GameObject>"}, {"Kameralar", objects}, {"Randomation", objects},
        {"Actioning", objects}, {"TextingKamera", "ref<Text>"}, {"WheelsPhysics", "ref<Dropdown>"}};
    for (const auto& [name, kind] : fields) {
        ASSERT_NE(info->field(name), nullptr) << name;
        EXPECT_EQ(info->field(name)->kind, kind) << name;
    }
    const std::pair<const char*, dl::ArgKind> ops[] = {
        {"TurboPlus", dl::ArgKind::None},     {"TurboMinus", dl::ArgKind::None},  {"TurboAutomatic", dl::ArgKind::None},
        {"Indicatoring", dl::ArgKind::Int},   {"ResetCaring", dl::ArgKind::None}, {"FarlarYaniyorMu", dl::ArgKind::None},
        {"ChangeKameraing", dl::ArgKind::None}, {"Yavasliyormu", dl::ArgKind::None}, {"DursunmuZaman", dl::ArgKind::Bool}};
    for (auto [name, arg] : ops) {
        // Stops at the first missing name, as the next line would dereference null.
        ASSERT_NE(info->operation(name), nullptr) << name;
        EXPECT_EQ(info->operation(name)->arg, arg) << name;
    }
    // An object outside any scene still holds the bare boosts, before a car's own figures are
    // added to them.
    DashboardDisplay fresh;
    EXPECT_EQ(fresh.MaxSpeed, 50);
    EXPECT_EQ(fresh.EngineTorque, 500);
}

}  // namespace
