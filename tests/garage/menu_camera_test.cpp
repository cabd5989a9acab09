/*
 * Steps a small world frame by frame and reads transforms to check two camera components.
 * AnimScreen either holds its camera at a fixed place or swings height and depth between bounds;
 * LookPlayer turns its object towards whatever carries the tag "Player". The fixture serves
 * AnimScreen only: a test sets the switches before running frames and judges the motion purely
 * from positions. LookPlayer is tested in a world of its own, where the player appears late.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "garage/AnimScreen.h"
#include "garage/LookPlayer.h"

#include "kit/Cases.h"
#include "kit/EngineWorld.h"

namespace {

class MenuCamera : public testing::Test {
protected:
    MenuCamera() {
        dl::GameObject& cam = engine.scene().create_object("Camera");
        anim = &cam.add_component<AnimScreen>();
        // The component moves the transform it is given here, so it has to be set before the first
        // frame. In this fixture that is its own object.
        anim->Cam = &cam.transform();
        camera = &cam.transform();
    }
    dl::test::EngineWorld world;
    dl::Engine& engine = world.engine;
    AnimScreen* anim = nullptr;
    dl::Transform* camera = nullptr;
};

TEST_F(MenuCamera, WithBothSwitchesOffTheCameraIsHeldAtItsPlace) {
    world.frames();
    for (int i = 0; i < 20; ++i) {
        // Moved away before each frame, so the check passes only if the place is written again on
        // every frame and not just once.
        camera->set_position({1, 2, 3});  // moved by something else
        world.frames();
        const dl::Vec3 p = camera->position();
        ASSERT_FLOAT_EQ(p.x, 4.37286f);
        ASSERT_FLOAT_EQ(p.y, 0.7f);
        ASSERT_FLOAT_EQ(p.z, 4.0f);
    }
}

// ---- each axis swings between its bounds at 0.04 units a second ----

struct SwingCase : dl::test::Named {
    bool depth;  // else height
    float low, high;
    // The distance divided by the speed of 0.04: 0.15 takes 3.75 s and 0.05 takes 1.25 s.
    float seconds_each_way;
};

class Swings : public MenuCamera, public testing::WithParamInterface<SwingCase> {};

TEST_P(Swings, TurnAtTheBoundsAtTheRightTimes) {
    const SwingCase c = GetParam();
    (c.depth ? anim->LeftRight : anim->Up) = true;
    auto value = [&] { return c.depth ? camera->position().z : camera->position().y; };
    auto other = [&] { return c.depth ? camera->position().y : camera->position().z; };
    // The axis that is switched off must stay at its resting value, 0.7 for height or 4 for depth.
    const float other_start = c.depth ? 0.7f : 4.0f;
    std::vector<float> turns;  // times at which the motion changed direction
    float previous = c.low;
    // Both axes start at their lower bound, so the first movement is upwards and must not count as
    // a turn.
    int direction = 1;
    float lowest = 1e9f, highest = -1e9f;
    // Four sweeps and half a second more. Turns are due after one, two and three sweeps, so the
    // three that are needed fit in even if they come slightly late.
    for (int frame = 1; frame <= dl::test::frames_in(4 * c.seconds_each_way + 0.5f); ++frame) {
        world.frames();
        const float v = value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // A frame without movement gives 0 and is ignored. This happens at the top, where the step
        // past the bound is cancelled, and it is not a change of direction by itself.
        const int now = v > previous ? 1 : v < previous ? -1 : 0;
        if (now != 0 && now != direction) {
            turns.push_back(static_cast<float>(frame) / 60.0f);
            direction = now;
        }
        if (now != 0) previous = v;
        ASSERT_FLOAT_EQ(other(), other_start) << "the other axis stays";
        ASSERT_FLOAT_EQ(camera->position().x, 4.37286f);
    }
    ASSERT_GE(turns.size(), 3u);
    // The tolerance is three frames, since a turn can only be noticed on a whole frame.
    EXPECT_NEAR(turns[0], c.seconds_each_way, 0.05f);
    EXPECT_NEAR(turns[1] - turns[0], c.seconds_each_way, 0.05f);
    EXPECT_NEAR(turns[2] - turns[1], c.seconds_each_way, 0.05f);
    // The distance covered in one frame, 0.04 / 60 or about 0.00067. Movement comes in such steps,
    // so the extremes may miss or pass a bound by one of them.
    const float step = 1.0f / 60 / 25;
    EXPECT_GT(highest, c.high - step) << "gets within a step of the top";
    EXPECT_LE(highest, c.high + step);
    EXPECT_LT(lowest, c.low + step);
    EXPECT_GE(lowest, c.low - step);
}

INSTANTIATE_TEST_SUITE_P(Table, Swings, testing::Values(
    SwingCase{{"DepthFrom4To4_15"}, true, 4.0f, 4.15f, 3.75f},
    SwingCase{{"HeightFrom0_7To0_75"}, false, 0.7f, 0.75f, 1.25f}),
    dl::test::case_name);

TEST_F(MenuCamera, TheStepPastTheTopKeepsTheValueItHadThenFalls) {
    anim->Up = true;
    world.frames();
    float before = camera->position().y;
    while (camera->position().y <= 0.75f) {
        before = camera->position().y;
        world.frames();
        const float now = camera->position().y;
        // Two equal heights in a row mark the cancelled step. At that point before holds the last
        // height reached, from which the next frame has to go down.
        if (now == before) break;  // the step that passed the top cancelled
        ASSERT_GT(now, before);
    }
    EXPECT_FLOAT_EQ(camera->position().y, before);
    world.frames();
    EXPECT_LT(camera->position().y, before);
}

TEST_F(MenuCamera, AtTimeScale0TheCameraStandsStill) {
    anim->Up = anim->LeftRight = true;
    // Half a second of movement brings both axes about 0.02 above their start, in mid-swing, so
    // standing still afterwards is not just the pause at a bound.
    world.frames(30);
    const dl::Vec3 before = camera->position();
    engine.set_time_scale(0);
    world.frames(120);
    EXPECT_EQ(camera->position().y, before.y);
    EXPECT_EQ(camera->position().z, before.z);
}

// ---- the camera looks at the object tagged "Player" ----

TEST(LookPlayerTest, FacesThePlayerAndFindsOneThatAppearsLater) {
    dl::test::EngineWorld world;
    dl::GameObject& eye = world.engine.scene().create_object("Eye");
    eye.transform().set_position({4, 1, 4});
    eye.add_component<LookPlayer>();
    world.frames(3);  // nothing to look at yet: it waits
    // Created after the component has already run with nothing to find, so the search must be
    // repeated and not done once at the start.
    dl::GameObject& car = world.engine.scene().create_object("Car");
    car.set_tag("Player");
    car.transform().set_position({0, 0.5f, 0});
    world.frames();
    const dl::Vec3 to_car = (dl::Vec3{0, 0.5f, 0} - dl::Vec3{4, 1, 4}).normalized();
    const dl::Vec3 forward = eye.transform().forward();
    // Both vectors have length 1, so a dot product of 1 means the same direction.
    EXPECT_NEAR(dl::dot(forward, to_car), 1, 1e-4f);
    EXPECT_NEAR(eye.transform().right().y, 0, 1e-4f) << "upright: no roll";
    // The same object on the other side of the eye: the component has to follow it as it moves,
    // not keep the first direction.
    car.transform().set_position({0, 0.5f, 8});
    world.frames();
    EXPECT_NEAR(dl::dot(eye.transform().forward(), (dl::Vec3{0, 0.5f, 8} - dl::Vec3{4, 1, 4}).normalized()), 1, 1e-4f);
}

}  // namespace
