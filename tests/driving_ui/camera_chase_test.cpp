/*
 * Tests the chase camera in its two views: the follow view behind the car and the orbit view
 * turned by finger or mouse. The ChaseCamera fixture adds a car and then its camera; tests set
 * switches, speed and input directly, run frames, and read back distance, field of view, pitch and
 * yaw. Expected values come from the length of a frame, or are compared after six seconds, when
 * the eased turning has settled. Input is global, so whatever a test holds down it also releases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "dashboard_world.h"
#include "input/Input.h"

#include "kit/Cases.h"

namespace {

using dash_test::DashWorld;

// An angle in -180..180, for comparing Euler angles read back in 0..360.
float Signed(float deg) { return dl::delta_angle(0, deg); }

class ChaseCamera : public DashWorld {
protected:
    ChaseCamera() {
        add_car();
        add_chase_camera();
        // Half of this, 75, is the speed at which the speed responses reach their full size.
        car.physics->MaxSpeed = 150;
    }
    dl::Transform& cam() { return chase->transform(); }
    // A view lifted by ten degrees may read back as 350; Signed makes it -10, so that comparisons
    // with negative limits work.
    float pitch() { return Signed(cam().euler_angles().x); }
    float yaw() { return Signed(cam().euler_angles().y); }
    // Keys stay held across frames until the same list is passed again with down set to false.
    void hold_keys(const std::vector<std::string>& keys, bool down) {
        for (const auto& k : keys) down ? dl::input().press_key(k) : dl::input().release_key(k);
    }
};

// ---- speed response ----

struct SpeedCase {
    float mph;
    float distance, fov, damping;
    friend std::ostream& operator<<(std::ostream& os, const SpeedCase& c) {
        return os << c.mph << " mph";
    }
};

class SpeedResponse : public ChaseCamera, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedResponse, DistanceViewAndDampingFollowSpeedUpToHalfTheTopSpeed) {
    const SpeedCase c = GetParam();
    chase->isDistance = true;
    chase->isRotation = true;
    car.physics->Mph = c.mph;
    frames(2);
    // The expected values grow linearly with speed over half the top speed, capped at 1. At 37.5
    // the share is 37.5 / 75 = 0.5, giving distance 5 + 0.5 x 0.5 = 5.25, view 50 + 0.5 x 10 = 55
    // and damping 2.5 + 0.5 x 2 = 3.5. From 75 upwards nothing changes.
    EXPECT_NEAR(chase->Distance, c.distance, 1e-4f);
    EXPECT_NEAR(chase_view->field_of_view, c.fov, 1e-4f);
    EXPECT_NEAR(chase->Dampening, c.damping, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedResponse,
                         testing::Values(SpeedCase{0, 5, 50, 2.5f}, SpeedCase{37.5f, 5.25f, 55, 3.5f},
                                         SpeedCase{75, 5.5f, 60, 4.5f}, SpeedCase{150, 5.5f, 60, 4.5f},
                                         SpeedCase{300, 5.5f, 60, 4.5f}),
                                         dl::test::case_name);

TEST_F(ChaseCamera, SwitchedOffResponsesLeaveTheSceneValues) {
    // 7 and 70 are values the response would not give at this speed (4.5 and 60), so any write to
    // them shows.
    chase->Dampening = 7;
    chase_view->field_of_view = 70;
    car.physics->Mph = 75;
    frames(2);
    EXPECT_EQ(chase->Distance, 5);
    EXPECT_EQ(chase_view->field_of_view, 70);
    EXPECT_EQ(chase->Dampening, 7);
}

TEST_F(ChaseCamera, ACarWithoutTopSpeedGivesFullResponseWhileMovingAndNoneAtRest) {
    chase->isDistance = true;
    // Half the top speed is now 0, so a plain division at rest would be 0 / 0, which is NaN. The
    // rule is no response at rest and the full 0.5 once moving; the last check looks for a NaN
    // reaching the camera's position.
    car.physics->MaxSpeed = 0;
    frames(2);
    EXPECT_EQ(chase->Distance, 5);
    car.physics->Mph = 10;
    frames(1);
    EXPECT_EQ(chase->Distance, 5.5f);
    EXPECT_FALSE(std::isnan(cam().position().x));
}

// ---- shake ----

struct ShakeCase {
    float mph;
    bool shakes;
    friend std::ostream& operator<<(std::ostream& os, const ShakeCase& c) {
        return os << c.mph << " mph";
    }
};

class Shake : public ChaseCamera, public testing::WithParamInterface<ShakeCase> {};

TEST_P(Shake, HeightAndOffsetPulseOnlyAboveSeventy) {
    const ShakeCase c = GetParam();
    chase->isShake = true;
    // Neither value survives: with isShake on, both fields are rewritten, below the limit to the
    // resting 1.63 and 0.
    chase->Height = 2;
    chase->Right = 0.5f;
    car.physics->Mph = c.mph;
    // 90 frames are 1.5 seconds, longer than the 1.2 seconds of one pulse there and back.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        if (c.shakes) {
            // p climbs from 0 to 1 in 0.6 seconds and falls back in the next 0.6. Halfway, at p =
            // 0.5, the height is 1.63 and the offset 0, the same as the resting values.
            const float p = dl::ping_pong(now() / 0.6f, 1);
            ASSERT_NEAR(chase->Height, dl::smooth_step(1.62f, 1.64f, p), 1e-6f);
            ASSERT_NEAR(chase->Right, dl::smooth_step(-0.01f, 0.01f, p), 1e-6f);
        } else {
            ASSERT_EQ(chase->Height, 1.63f);
            ASSERT_EQ(chase->Right, 0);
        }
    }
}

// 70 itself does not shake and 70.01 does, so the comparison is strict.
INSTANTIATE_TEST_SUITE_P(Table, Shake, testing::Values(ShakeCase{0, false}, ShakeCase{70, false}, ShakeCase{70.01f, true},
                                                       ShakeCase{140, true}),
                                                       dl::test::case_name);

// ---- follow view ----

struct FollowCase : dl::test::Named {
    float car_yaw;
    float position_z;
    std::vector<std::string> keys;
    float view_yaw;  // relative to the car's
};

class FollowView : public ChaseCamera, public testing::WithParamInterface<FollowCase> {};

TEST_P(FollowView, TurnsToTheTargetYaw) {
    const FollowCase c = GetParam();
    car.root->transform().set_euler_angles({0, c.car_yaw, 0});
    car.physics->PositionZ = c.position_z;
    hold_keys(c.keys, true);
    // Each frame leaves 1 - 2.5 / 60 of the remaining angle, so after 360 frames less than a
    // millionth of it is left.
    run_seconds(6);
    // The difference is wrapped as a whole because half a turn may read as 180 or -180; taken
    // plainly, the two would be 360 apart.
    EXPECT_NEAR(Signed(yaw() - c.car_yaw - c.view_yaw), 0, 0.05f) << c.name;
    EXPECT_NEAR(pitch(), 10, 1e-3f) << c.name;
    hold_keys(c.keys, false);
}

// The view turns at -1 but not at -0.9, which brackets the reversing limit. The rows with two
// inputs fix the priority: B before E, E before Q, and Q before reversing.
INSTANTIATE_TEST_SUITE_P(
    Table, FollowView,
    testing::Values(FollowCase{"behind a car going forward", 30, 1, {}, 0},
                    FollowCase{"behind a car standing still", -120, 0, {}, 0},
                    FollowCase{"reversing turns to face the front", 30, -1, {}, 180},
                    FollowCase{"-0.9 is not yet reversing", 30, -0.9f, {}, 0},
                    FollowCase{"Q looks left", 30, 1, {"Q"}, 90},
                    FollowCase{"E looks right", 30, 1, {"E"}, -90},
                    FollowCase{"B looks back", 30, 1, {"B"}, 180},
                    FollowCase{"E wins over Q", 30, 1, {"Q", "E"}, -90},
                    FollowCase{"B wins over E", 30, 1, {"E", "B"}, 180},
                    FollowCase{"a key overrides reversing", 30, -1, {"Q"}, 90}),
                    dl::test::case_name);

TEST_F(ChaseCamera, TurnsAtTheDampingRateTheShorterWayRound) {
    car.root->transform().set_euler_angles({0, 170, 0});
    frames(1);
    // From the camera's yaw 0 the first frame moves Dampening x dt of the way.
    EXPECT_NEAR(yaw(), 170 * 2.5f / 60, 1e-3f);
    // The camera is at about 7.1 degrees. Going down to -170 takes 177.1 degrees and going up
    // through 180 takes 182.9, so the yaw must fall.
    car.root->transform().set_euler_angles({0, -170, 0});
    const float before = yaw();
    frames(1);
    EXPECT_LT(yaw(), before);  // toward -170 through 0, not through 180
}

TEST_F(ChaseCamera, SitsDistanceBehindTheMarkerHeightUpAndRightToTheSide) {
    chase->Right = 0.3f;
    car.root->transform().set_position({10, 2, -4});
    car.root->transform().set_euler_angles({0, 60, 0});
    run_seconds(6);
    // The expected position uses the camera's own settled rotation for the backward and sideways
    // offsets, while the height is added along the world's up axis and does not tilt with the
    // view.
    const dl::Quat r = cam().rotation();
    const dl::Vec3 want = car.center_of_mass->transform().position() - r * dl::Vec3::forward() * 5 +
                          dl::Vec3{0, 1.63f, 0} + r * dl::Vec3::right() * 0.3f;
    EXPECT_NEAR(dl::distance(cam().position(), want), 0, 1e-4f);
}

struct ScrollCase {
    bool is_distance;
    float after_next_frame;
    friend std::ostream& operator<<(std::ostream& os, const ScrollCase& c) {
        return os << (c.is_distance ? "distance" : "orbit");
    }
};

class ScrollWheel : public ChaseCamera, public testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollWheel, ChangesTheDistanceUntilTheSpeedResponseRewritesIt) {
    chase->isDistance = GetParam().is_distance;
    // Lets the camera find its marker and take 5 as the base distance before the wheel changes it.
    frames(1);
    dl::input().scroll_mouse(1);  // 0.1 on the axis
    frames(1);
    // One notch takes off 0.1 x 5 = 0.5, leaving 4.5. On the next frame the speed response, if on,
    // writes the base distance of 5 again because the car is at rest; otherwise 4.5 stays.
    EXPECT_NEAR(chase->Distance, 5 - 0.1f * 5, 1e-5f);
    frames(1);
    EXPECT_NEAR(chase->Distance, GetParam().after_next_frame, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollWheel, testing::Values(ScrollCase{true, 5}, ScrollCase{false, 4.5f}),
dl::test::case_name);

// ---- orbit view ----

class Orbit : public ChaseCamera {
protected:
    // Runs after the base constructor, so the camera already exists. The frame lets the orbit view
    // take over before a test reads angles.
    Orbit() {
        chase->isUcyuzAltmis = true;
        frames(1);
    }
    // One finger (or several) down at once, then moved by (dx, dy) window pixels per frame.
    void drag(const std::vector<int>& moving, int fingers, float dx, float dy, int n) {
        // Touch ids start at 1 while the indices in moving start at 0. The starting points must
        // match the array below, whose size limits this to three fingers.
        for (int f = 0; f < fingers; ++f) dl::input().touch_down(f + 1, 300.0f + 100 * f, 300);
        // A frame with the fingers down but still separates the touch itself from the movement
        // that follows.
        frames(1);
        dl::Vec2 at[3] = {{300, 300}, {400, 300}, {500, 300}};
        for (int i = 0; i < n; ++i) {
            // Fingers not listed stay down without moving, so they still count towards the number
            // of touches.
            for (int f : moving) {
                at[f] = at[f] + dl::Vec2{dx, dy};
                dl::input().touch_move(f + 1, at[f].x, at[f].y);
            }
            frames(1);
        }
        for (int f = 0; f < fingers; ++f) dl::input().touch_up(f + 1, at[f].x, at[f].y);
        frames(1);
    }
};

TEST_F(Orbit, KeyVSwitchesViewsAndTheOrbitKeepsItsPitch) {
    chase->Hunding(1);
    drag({0}, 1, 0, -20, 30);  // finger up: the view lifts
    const float orbit_pitch = pitch();
    EXPECT_LT(orbit_pitch, 0);
    // The switch shows in the frame of the tap, and the pitch is checked one frame later. Going
    // back must restore the dragged pitch, so the orbit may not share its angle with the follow
    // view.
    dl::input().tap_key("V");
    frames(1);
    EXPECT_FALSE(chase->isUcyuzAltmis);
    frames(1);
    EXPECT_NEAR(pitch(), 10, 1e-3f);  // the follow view's Elevation
    dl::input().tap_key("V");
    frames(2);
    EXPECT_TRUE(chase->isUcyuzAltmis);
    EXPECT_NEAR(pitch(), orbit_pitch, 1e-3f);
}

TEST_F(Orbit, StartsAtPitchZeroWithTheElevationAsYawOffset) {
    // The Elevation of 10 is added to the yaw here, not to the pitch: with the car at 20 the view
    // settles at 30.
    car.root->transform().set_euler_angles({0, 20, 0});
    run_seconds(6);
    EXPECT_NEAR(pitch(), 0, 1e-3f);
    EXPECT_NEAR(yaw(), 20 + 10, 0.05f);
}

struct ArmCase : dl::test::Named {
    std::vector<int> calls;
    bool drags;
};

class Arming : public Orbit, public testing::WithParamInterface<ArmCase> {};

TEST_P(Arming, OnlyHundingOneArmsTheDrag) {
    const ArmCase c = GetParam();
    for (int v : c.calls) chase->Hunding(v);
    const float before = pitch();
    drag({0}, 1, 0, 10, 10);
    // Compared exactly, since an unarmed drag must not change the pitch at all.
    EXPECT_EQ(pitch() != before, c.drags) << c.name;
}

// The value 2 leaves the state as it was: after 1 the drag stays armed, and on its own it does not
// arm it. 0 disarms until the next 1.
INSTANTIATE_TEST_SUITE_P(Table, Arming,
                         testing::Values(ArmCase{"never armed", {}, false}, ArmCase{"armed", {1}, true},
                                         ArmCase{"2 keeps it armed", {1, 2}, true},
                                         ArmCase{"2 does not arm", {2}, false},
                                         ArmCase{"disarmed", {1, 0}, false},
                                         ArmCase{"re-armed", {1, 0, 1}, true}),
                                         dl::test::case_name);

struct FingerCase : dl::test::Named {
    int fingers;
    // Indices from 0 of the fingers that move; the others rest on the screen.
    std::vector<int> moving;
    bool drags;
};

class Fingers : public Orbit, public testing::WithParamInterface<FingerCase> {};

TEST_P(Fingers, OneFingerOrTheSecondOfTwoDrags) {
    const FingerCase c = GetParam();
    chase->Hunding(1);
    const float before = pitch();
    drag(c.moving, c.fingers, 0, 10, 10);
    EXPECT_EQ(pitch() != before, c.drags) << c.name;
}

// With two fingers down the second one alone steers, so moving just the first does nothing. Three
// fingers do nothing even when all move.
INSTANTIATE_TEST_SUITE_P(Table, Fingers,
                         testing::Values(FingerCase{"one moving finger", 1, {0}, true},
                                         FingerCase{"one finger held still", 1, {}, false},
                                         FingerCase{"second of two moving", 2, {1}, true},
                                         FingerCase{"only the first of two moving", 2, {0}, false},
                                         FingerCase{"three fingers", 3, {0, 1, 2}, false}),
                                         dl::test::case_name);

TEST_F(Orbit, DragMovesPitchAndYawByTwelvePerPixelSecond) {
    chase->Hunding(1);
    const float yaw_before = yaw();
    drag({0}, 1, 6, 6, 1);  // 6 px right and 6 px down in one frame
    // Down on screen is -6 with up positive: pitch += -6 x -12 x dt; yaw offset += 6 x 12 x dt.
    EXPECT_NEAR(pitch(), 6 * 12 * dash_test::kFrame, 1e-3f);
    // Just the direction is checked, because the yaw is eased towards its target and has not
    // arrived after these few frames.
    EXPECT_GT(Signed(yaw() - yaw_before), 0);
}

TEST_F(Orbit, PitchStaysWithinMinusTenAndEighty) {
    chase->Hunding(1);
    // 50 pixels a frame turn the view by 50 x 12 / 60 = 10 degrees, so the limit of 80 is reached
    // after eight of the 120 frames and the rest push against it.
    drag({0}, 1, 0, 50, 120);
    EXPECT_NEAR(pitch(), 80, 1e-3f);
    drag({0}, 1, 0, -50, 240);
    EXPECT_NEAR(pitch(), -10, 1e-3f);
}

TEST_F(Orbit, TheMouseDragsWhileItsButtonIsHeld) {
    chase->isAndroid = false;
    chase->Hunding(1);
    dl::input().move_mouse({640, 360});
    frames(1);
    dl::input().move_mouse({640, 300});  // 60 px up, without the button
    frames(1);
    EXPECT_NEAR(pitch(), 0, 1e-3f);
    // The press happens at the pointer's present position and gets a frame of its own, so it
    // brings no movement with it.
    dl::input().press_mouse_button(0, {640, 300});
    frames(1);
    dl::input().move_mouse({640, 240});  // 60 px up: Mouse Y = 6
    frames(1);
    // The turn is 6 x 90 / 60 = 9 degrees upwards, just inside the limit of -10. A longer move
    // would be cut off and no longer test the rate.
    EXPECT_NEAR(pitch(), -6 * 90 * dash_test::kFrame, 1e-3f);
    dl::input().release_mouse_button(0, {640, 240});
}

TEST_F(Orbit, FingersDoNotDragInMouseMode) {
    chase->isAndroid = false;
    chase->Hunding(1);
    drag({0}, 1, 0, 10, 10);
    EXPECT_NEAR(pitch(), 0, 1e-3f);
}

// ---- the target ----

TEST_F(ChaseCamera, StaysPutUntilItsMarkerExistsThenFindsIt) {
    // The camera finds its target by tag, so taking the tag away hides the marker without
    // destroying it.
    car.center_of_mass->set_tag("Untagged");
    cam().set_position({1, 2, 3});
    frames(3);
    EXPECT_EQ(cam().position(), (dl::Vec3{1, 2, 3}));
    car.center_of_mass->set_tag("CenterofMass");
    run_seconds(6);
    // The camera looks down by 10 degrees from 5 behind, which raises it by 5 x sin(10), about
    // 0.87, on top of the height of 1.63.
    EXPECT_NEAR(cam().position().y, car.center_of_mass->transform().position().y + 1.63f + 5 * std::sin(10 * dl::kDeg2Rad),
                1e-3f);
}

TEST_F(ChaseCamera, ALostMarkerIsFoundAgainAndTheBaseDistanceRead) {
    chase->isDistance = true;
    frames(1);
    engine.destroy(*car.center_of_mass);
    frames(1);  // gone at the end of this frame
    dl::GameObject& marker = engine.scene().create_object("NewMarker", &car.root->transform());
    marker.set_tag("CenterofMass");
    // Set before the new marker is found, because finding it reads the base distance again. The
    // car is at rest, so the response adds nothing and 8 remains; had the old base been kept,
    // isDistance would have written 5.
    chase->Distance = 8;  // read again as the base distance
    frames(2);
    EXPECT_EQ(chase->CenterOfMass.get(), &marker.transform());
    EXPECT_EQ(chase->Distance, 8);
}

TEST(CameraPhysicsRegistry, EveryPublicFieldAndHundingAreRegistered) {
    const dl::TypeInfo* info = dl::Registry::instance().find("CameraPhysics");
    ASSERT_NE(info, nullptr);
    // Names and kinds are compared as registered, so renaming a field or changing its type has to
    // be repeated here.
    const std::pair<const char*, const char*> fields[] = {
        {"Distance", "float"}, {"Height", "float"}, {"Right", "float"}, {"Elevation", "float"},
        {"Dampening", "float"}, {"CenterOfMass", "ref<Transform>"}, {"isDistance", "bool"}, {"isRotation", "bool"},
        {"isShake", "bool"}, {"isUcyuzAltmis", "bool"}, {"isAndroid", "bool"}};
    for (const auto& [name, kind] : fields) {
        ASSERT_NE(info->field(name), nullptr) << name;
        EXPECT_EQ(info->field(name)->kind, kind) << name;
    }
    ASSERT_NE(info->operation("Hunding"), nullptr);
    EXPECT_EQ(info->operation("Hunding")->arg, dl::ArgKind::Int);
    CameraPhysics fresh;
    // A newly made camera takes touch input; the mouse tests have to switch this off first.
    EXPECT_TRUE(fresh.isAndroid);
}

}  // namespace
