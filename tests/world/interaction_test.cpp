/*
 * Checks a car with two driver figures: which figure shows, what the camera view changes on the
 * car, whether the hands follow the steering wheel, and whether the wheel's mesh has the right
 * shape. The tests build a DriverCar, which saves the character choice, loads a scene and places
 * the car in it. They then change the dashboard, the keys or the figures and step frames, because
 * the components react during a frame and not at the assignment. The geometry test at the end
 * needs no frames and samples the mesh directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "anim/Animator.h"
#include "anim/SkinnedMeshRenderer.h"
#include "content_world.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "driving_ui/DashboardDisplay.h"
#include "input/Input.h"
#include "kit/Cases.h"
#include "render/MeshRenderer.h"
#include "vehicle/CarPhysics.h"
#include "world/IKInteractionControlling.h"
#include "world/Interaction.h"

namespace {

// A real map car (with its two figures) in the empty scene, and a dashboard tagged "Features".
class DriverCar {
public:
    // The order matters: the character is stored before the scene and car exist, so the car sees
    // it from its first frame. Without a character the key stays unset, which is a different case
    // from a stored 0.
    explicit DriverCar(std::optional<int> character = std::nullopt, bool swap_authored_figures = false, bool with_dashboard = true)
        : game(content_world::real_content()) {
        if (character) game.store.set_int("Charactering", *character);
        EXPECT_TRUE(game.load("Bos")->done);
        if (with_dashboard) {
            dl::GameObject& features = game.engine.scene().create_object("Features");
            features.set_tag("Features");
            dashboard = &features.add_component<DashboardDisplay>();
        }
        car = dl::instantiate("Car2", {0, 0.5f, 0}, dl::Quat::identity());
        interaction = car->get_component<Interaction>();
        figure0 = part("Chassis/Shell/Driver0");
        figure1 = part("Chassis/Shell/Driver1");
        if (swap_authored_figures) {  // before the first frame: as if the scene had them so
            figure0->set_active(false);
            figure1->set_active(true);
        }
    }
    // A path that isn't found records a test failure with the path and gives null.
    dl::GameObject* part(const std::string& path) const {
        dl::Transform* t = car->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->game_object() : nullptr;
    }

    content_world::Game game;
    DashboardDisplay* dashboard = nullptr;
    dl::GameObject* car = nullptr;
    Interaction* interaction = nullptr;
    dl::GameObject* figure0 = nullptr;
    dl::GameObject* figure1 = nullptr;
};

TEST(Interaction, WithoutASavedCharacterFigureZeroShows) {
    DriverCar world;
    // Both figures are put in the opposite state first, so the test passes only if the frame
    // really switched them.
    world.figure0->set_active(false);
    world.figure1->set_active(true);
    world.game.frames(1);
    EXPECT_TRUE(world.figure0->active_self());
    EXPECT_FALSE(world.figure1->active_self());
}

// One row: the stored choice, the state the figures start in, and the state expected after three
// frames.
struct CharacterCase : dl::test::Named {
    int saved;
    bool swapped;  // the scene shows figure 1 and hides figure 0
    bool shows0, shows1;
};

class InteractionCharacters : public testing::TestWithParam<CharacterCase> {};

TEST_P(InteractionCharacters, ShowsTheSavedFigureOrLeavesBothAsAuthored) {
    const CharacterCase c = GetParam();
    DriverCar world(c.saved, c.swapped);
    world.game.frames(3);
    EXPECT_EQ(world.figure0->active_self(), c.shows0);
    EXPECT_EQ(world.figure1->active_self(), c.shows1);
}

// Rows 0 and 1 start with the wrong figure showing, so the step has to act. Value 2 runs from both
// starts, which tells "leaves them alone" apart from "falls back to figure 0"; 9 and -1 cover
// values further out on either side.
INSTANTIATE_TEST_SUITE_P(Table, InteractionCharacters, testing::Values(
    CharacterCase{{"Zero"}, 0, true, true, false},
    CharacterCase{{"One"}, 1, false, false, true},
    CharacterCase{{"TwoChangesNothing"}, 2, false, true, false},
    CharacterCase{{"TwoChangesNothingSwapped"}, 2, true, false, true},
    CharacterCase{{"NineChangesNothing"}, 9, true, false, true},
    CharacterCase{{"MinusOneChangesNothing"}, -1, true, false, true}),
    dl::test::case_name);

// Materials holds two entries for each view: 0 and 1 dress figures 0 and 1 from outside, 2 and 3
// dress them inside. With Cameraying 3, figure 1 therefore wears entry 1 + 2 = 3, and with 2 it
// goes back to entry 1.
TEST(Interaction, TheInteriorCameraSwapsObjectsMaterialsAndLeanInTheSameFrame) {
    DriverCar world;
    world.game.frames(2);
    auto* car = world.car->get_component<CarPhysics>();
    auto* skin0 = world.part("Chassis/Shell/Driver0/HeadSkin")->get_component<dl::SkinnedMeshRenderer>();
    auto* skin1 = world.part("Chassis/Shell/Driver1/HeadSkin")->get_component<dl::SkinnedMeshRenderer>();
    ASSERT_TRUE(skin0 && skin1);
    const auto& m = world.interaction->Materials;
    ASSERT_EQ(m.size(), 4u);
    // If these two were the same material, the checks on skin0 below could not show a swap.
    ASSERT_NE(m[0], m[2]);
    dl::GameObject* mirrors = world.part("Chassis/Shell/Mirrors");
    dl::GameObject* cockpit = world.part("Chassis/Shell/Cabin");

    EXPECT_FLOAT_EQ(car->ChassisHorizontalLean, 3);
    EXPECT_TRUE(mirrors->active_self());
    EXPECT_FALSE(cockpit->active_self());
    EXPECT_EQ(skin0->shared_material(), m[0]);

    world.dashboard->Cameraying = 3;
    // Only one frame is run after each change, so a swap that took a frame longer for any of the
    // parts would fail.
    world.game.frames(1);
    EXPECT_FLOAT_EQ(car->ChassisHorizontalLean, 1.5f);
    EXPECT_FALSE(mirrors->active_self());
    EXPECT_TRUE(cockpit->active_self());
    EXPECT_EQ(skin0->shared_material(), m[2]);  // the material itself, not a copy
    EXPECT_EQ(skin1->shared_material(), m[3]);

    world.dashboard->Cameraying = 2;
    world.game.frames(1);
    EXPECT_FLOAT_EQ(car->ChassisHorizontalLean, 3);
    EXPECT_TRUE(mirrors->active_self());
    EXPECT_FALSE(cockpit->active_self());
    EXPECT_EQ(skin0->shared_material(), m[0]);
    EXPECT_EQ(skin1->shared_material(), m[1]);
}

// Without a dashboard the camera view is unknown: the car keeps its scene set-up (lean 3 of car
// 2's template, mirrors shown, cockpit hidden) until one appears; the figure choice still holds.
TEST(Interaction, WithoutADashboardTheCarIsLeftAsItIsUntilOneAppears) {
    DriverCar world(1, false, false);
    auto* car = world.car->get_component<CarPhysics>();
    // The lean is read before any frame has run with the car in the scene, so it is the template's
    // own value.
    const float authored = car->ChassisHorizontalLean;
    world.game.frames(3);
    EXPECT_FLOAT_EQ(car->ChassisHorizontalLean, authored);
    EXPECT_TRUE(world.part("Chassis/Shell/Mirrors")->active_self());
    EXPECT_FALSE(world.part("Chassis/Shell/Cabin")->active_self());
    EXPECT_FALSE(world.figure0->active_self());
    EXPECT_TRUE(world.figure1->active_self());

    dl::GameObject& features = world.game.engine.scene().create_object("Features");
    features.set_tag("Features");
    features.add_component<DashboardDisplay>().Cameraying = 3;
    // A dashboard that appears late gets two frames to take effect, where the test above allows
    // one.
    world.game.frames(2);
    EXPECT_FLOAT_EQ(car->ChassisHorizontalLean, 1.5f);
    EXPECT_TRUE(world.part("Chassis/Shell/Cabin")->active_self());
}

// The IK pass runs after the car's own steps, so both hands sit on the rim however it turns.
TEST(IKInteractionControlling, HandsStayOnTheirTargetsWhileTheWheelTurns) {
    // Both figures are tried, because each has its own arm bones while the hand targets belong to
    // the shared wheel.
    for (int character : {0, 1}) {
        SCOPED_TRACE("character " + std::to_string(character));
        DriverCar world(character);
        dl::GameObject* figure = character == 0 ? world.figure0 : world.figure1;
        dl::Transform* hand_l = figure->transform().find("Hips/Spine/Chest/UpperArmL/ForearmL/HandL");
        dl::Transform* hand_r = figure->transform().find("Hips/Spine/Chest/UpperArmR/ForearmR/HandR");
        dl::Transform* target_l = world.car->transform().find("Chassis/Shell/SteeringWheel/HandTargetL");
        dl::Transform* target_r = world.car->transform().find("Chassis/Shell/SteeringWheel/HandTargetR");
        dl::Transform* wheel = world.car->transform().find("Chassis/Shell/SteeringWheel");
        ASSERT_TRUE(hand_l && hand_r && target_l && target_r && wheel);
        // Figure 1 is shown by the first frame's step, and pinned from its second frame on.
        dl::input().release_all();
        world.game.frames(1);
        float turned = 0;
        // Frames 0 to 9 run with no key held, 10 to 69 steer right and 70 to 149 steer left, so
        // the wheel passes through its rest position while the hands are being checked.
        for (int i = 0; i < 150; ++i) {
            if (i == 10) dl::input().press_key("Right");
            if (i == 70) {
                dl::input().release_key("Right");
                dl::input().press_key("Left");
            }
            world.game.frames(1);
            // Keeps the largest turn seen so far. Hands would also stay on their targets if the
            // wheel never moved, so the check after the loop needs this.
            turned = std::max(turned, dl::angle_between(wheel->local_rotation(), dl::Quat::identity()));
            ASSERT_LT(dl::distance(hand_l->position(), target_l->position()), 0.01f) << "frame " << i;
            ASSERT_LT(dl::distance(hand_r->position(), target_r->position()), 0.01f) << "frame " << i;
        }
        // The input state is shared, so a key left down would carry over into the next character's
        // run.
        dl::input().release_key("Left");
        EXPECT_GT(turned, 60);  // the wheel really turned
    }
}

// Removes the Animator, lets two frames pass, and records the elbow's rotation. Thirty frames of
// steering must then leave that rotation exactly equal, which holds only if no IK step wrote to
// the arm.
TEST(IKInteractionControlling, AFigureWithoutAnAnimationControllerIsLeftAlone) {
    DriverCar world;
    dl::GameObject* figure = world.figure0;
    dl::Transform* forearm = figure->transform().find("Hips/Spine/Chest/UpperArmL/ForearmL");
    dl::Transform* hand = figure->transform().find("Hips/Spine/Chest/UpperArmL/ForearmL/HandL");
    dl::destroy(*figure->get_component<dl::Animator>());
    world.game.frames(2);
    const dl::Quat elbow = forearm->local_rotation();
    world.dashboard->Cameraying = 0;
    dl::input().press_key("Right");
    world.game.frames(30);
    dl::input().release_key("Right");
    // The hand keeps its authored pose in the car; nothing pinned it to the turning wheel.
    EXPECT_EQ(forearm->local_rotation(), elbow);
    // The gap shows that the hand isn't resting on the target by chance, which would make the
    // unchanged elbow prove little.
    EXPECT_GT(dl::distance(hand->position(), world.car->transform().find("Chassis/Shell/SteeringWheel/HandTargetL")->position()), 0.005f);
}

// Whether the wheel's meshes cover the point (x, y) of the wheel's face, seen along its axis.
bool wheel_covers(dl::Transform& wheel, float x, float y) {
    for (dl::MeshRenderer* r : wheel.game_object().get_components_in_children<dl::MeshRenderer>()) {
        const dl::Mesh& m = *r->mesh.get();
        // Takes the indices three at a time as triangles; the i + 2 bound skips an incomplete
        // group at the end.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            // The corners go from mesh space through world space into the wheel's space, so
            // renderers on child objects can be compared in one frame. Depth is then ignored by
            // using only x and y.
            dl::Vec3 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = wheel.inverse_transform_point(r->transform().transform_point(m.vertices[m.indices[i + k]].position));
            // A 2D cross product whose sign tells on which side of the edge from a to b the point
            // lies. For corners (0,0), (1,0), (0,1) and the point (0.25, 0.25) the three values
            // are 0.25, 0.5 and 0.25, all positive, so the point is inside.
            const auto side = [&](dl::Vec3 a, dl::Vec3 b) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
            const float d0 = side(p[0], p[1]), d1 = side(p[1], p[2]), d2 = side(p[2], p[0]);
            // Either sign is accepted, since triangles facing away have the opposite winding. Zero
            // counts too, so a point on a shared edge is not taken for a gap.
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) {
                // When the signs agree, this sum is twice the area of the flattened triangle, 1.0
                // in the example above. Triangles seen edge-on come out near zero and must not
                // count as cover.
                if (std::fabs(d0) + std::fabs(d1) + std::fabs(d2) > 1e-9f) return true;
            }
        }
    }
    return false;
}

// The steering wheel is a rim on spokes, open between them, and the hands' targets are on the rim.
TEST(SteeringWheel, IsARimWithSpokesThatTheHandsHold) {
    DriverCar world;
    dl::Transform* wheel = world.car->transform().find("Chassis/Shell/SteeringWheel");
    ASSERT_NE(wheel, nullptr);
    // Samples every 15 degrees at two radii: 0.155 has to hit the rim and 0.2 has to miss it,
    // which bounds the rim's outer edge between them.
    for (int k = 0; k < 24; ++k) {
        const float a = 2 * dl::kPi * static_cast<float>(k) / 24;
        EXPECT_TRUE(wheel_covers(*wheel, 0.155f * std::cos(a), 0.155f * std::sin(a))) << "a gap in the rim at " << k * 15 << " degrees";
        EXPECT_FALSE(wheel_covers(*wheel, 0.2f * std::cos(a), 0.2f * std::sin(a))) << "past the rim at " << k * 15 << " degrees";
    }
    EXPECT_TRUE(wheel_covers(*wheel, 0, 0)) << "the hub";
    // Eight samples 45 degrees apart, at radius 0.1 between hub and rim. Each adds to exactly one
    // of the two counters, so they sum to 8.
    int spokes = 0, open = 0;
    for (int k = 0; k < 8; ++k) {
        const float a = 2 * dl::kPi * static_cast<float>(k) / 8;
        (wheel_covers(*wheel, 0.1f * std::cos(a), 0.1f * std::sin(a)) ? spokes : open) += 1;
    }
    EXPECT_EQ(spokes, 3) << "spokes at three, six and nine o'clock";
    EXPECT_EQ(open, 5);
    for (const char* hand : {"HandTargetL", "HandTargetR"}) {
        // In the wheel's space the distance from the axis is the length of (x, y), whatever the
        // depth. The tolerance allows 0.135 to 0.175.
        const dl::Vec3 at = wheel->inverse_transform_point(wheel->find(hand)->position());
        EXPECT_NEAR(std::hypot(at.x, at.y), 0.155f, 0.02f) << hand;
    }
}

}  // namespace
