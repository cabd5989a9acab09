// City's car driven with a gamepad the whole way a player's pad goes: a virtual SDL pad, SDL's
// events, SdlInputSource, Input, the touch controls of the chosen scheme, the car. In each of the
// four schemes the trigger drives it forward, the stick steers the front wheels its way and turns
// the car that way, and X holds the handbrake.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "driving_ui/AndroidPhone.h"
#include "input/Input.h"
#include "physics/PhysicsWheel.h"
#include "physics/RigidBody.h"
#include "platform/input/VirtualPad.h"
#include "prefs/PreferenceStore.h"
#include "ui/FontFolder.h"
#include "vehicle/CarPhysics.h"

#include "kit/Cases.h"
#include "kit/ContentKit.h"
#include "kit/EngineWorld.h"

namespace {

using dl::test::kFrame;

// City loaded headless with the saved scheme and car 0, its frames fed by SDL's events.
class CityPadWorld : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.started()) << sdl.error();
        store.make_current();
        store.set_int("Controls", scheme());
        store.set_int("Playing", 0);
        dl::input().release_all();
        engine.set_content(&content);
        engine.set_blocking_loads(true);
        dl::set_font_folder(content.root() / "fonts");
        world.add_all_systems();  // headless
        const auto load = dl::test::run_load(engine, "City");
        ASSERT_TRUE(load->done && !load->failed) << load->error;
        test_pump();
        pads_before = dl::input().gamepad_count();  // any the machine has of its own
        pad.emplace();
        ASSERT_TRUE(pad->ok()) << pad->error();
        seconds(0.5f);  // the pad is found; the car settles on its wheels
        dl::GameObject* player = dl::find_with_tag("Player");
        ASSERT_NE(player, nullptr);
        car = player->get_component<CarPhysics>();
        body = player->get_component<dl::RigidBody>();
        dl::GameObject* features = dl::find_with_tag("Features");
        ASSERT_NE(features, nullptr);
        phone = features->get_component<AndroidPhone>();
        ASSERT_TRUE(car && body && phone);
        ASSERT_EQ(phone->Controls, scheme()) << "the saved scheme is the one in use";
        ASSERT_TRUE(phone->Android) << "the touch controls, which the pad drives, are on";
        ASSERT_EQ(dl::input().gamepad_count(), pads_before + 1);
    }
    void TearDown() override {
        pad.reset();
        test_pump();
        dl::input().release_all();
        engine.set_content(nullptr);
    }

    virtual int scheme() const = 0;
    void test_pump() { dl::test::pump(source); }
    void seconds(float s) {
        for (int i = 0; i < dl::test::frames_in(s); ++i) {
            test_pump();
            engine.frame(kFrame);
        }
    }
    float forward_speed() const { return car->transform().inverse_transform_direction(body->velocity()).z; }
    float yaw() const { return car->transform().euler_angles().y; }
    dl::PhysicsWheel& wheel(int k) const { return *car->WheelsColliders.at(static_cast<std::size_t>(k)); }

    dl::test::SdlJoysticks sdl;
    dl::PreferenceStore store;
    dl::ContentLibrary content{dl::test::game_content()};
    dl::test::EngineWorld world;
    dl::Engine& engine = world.engine;
    dl::SdlInputSource source{dl::input()};
    std::optional<dl::test::VirtualPad> pad;
    CarPhysics* car = nullptr;
    dl::RigidBody* body = nullptr;
    AndroidPhone* phone = nullptr;
    int pads_before = 0;
};

class CityWithPad : public CityPadWorld, public testing::WithParamInterface<int> {
protected:
    int scheme() const override { return GetParam(); }
};

const char* const kSchemeNames[] = {"Pedals", "Wheel", "Automatic", "Tilt"};

struct SteerCase {
    int scheme;
    float stick;  // 1 right, -1 left
    friend std::ostream& operator<<(std::ostream& os, const SteerCase& c) {
        return os << kSchemeNames[c.scheme] << (c.stick > 0 ? " right" : " left");
    }
};

class CityPadSteering : public CityPadWorld, public testing::WithParamInterface<SteerCase> {
protected:
    int scheme() const override { return GetParam().scheme; }
};

// Signed difference of two headings in degrees, -180..180.
float turned(float from, float to) { return std::remainder(to - from, 360.0f); }

TEST_P(CityWithPad, TheRightTriggerDrivesTheCarForward) {
    const dl::Vec3 start = car->transform().position();
    const dl::Vec3 ahead = car->transform().forward();
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    seconds(2.5f);
    EXPECT_TRUE(phone->Gas);
    EXPECT_GT(car->InputMotoring, 0.9f);
    EXPECT_GT(car->Mph, 10);
    EXPECT_GT(forward_speed(), 3);
    EXPECT_GT(dl::dot(car->transform().position() - start, ahead), 3) << "it went ahead, not back";
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    seconds(0.5f);
    // The automatic scheme keeps its own throttle on.
    if (scheme() != 2) {
        EXPECT_LT(car->InputMotoring, 0.1f) << "the gas comes off with the trigger";
    }
}

// One way per run from the start, which leaves room for a second of driving either way.
TEST_P(CityPadSteering, TheStickSteersTheFrontWheelsAndTheCarItsWay) {
    const float stick = GetParam().stick;
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTX, stick);
    seconds(1.5f);  // the on-screen wheel and the tilt take a moment to follow
    for (int k = 0; k < 2; ++k) EXPECT_GT(wheel(k).steer_angle * stick, 10) << "front wheel " << k;
    for (int k = 2; k < 4; ++k) EXPECT_EQ(wheel(k).steer_angle, 0) << "rear wheel " << k;
    const float before = yaw();
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    seconds(1);
    EXPECT_GT(turned(before, yaw()) * stick, 5) << "the car turns toward the stick";
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    seconds(1.5f);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(wheel(k).steer_angle, 0, 0.5f) << "centred again, front wheel " << k;
}

TEST_P(CityWithPad, HoldingXHoldsTheHandbrake) {
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    seconds(1.5f);
    pad->set_button(SDL_CONTROLLER_BUTTON_X, true);
    seconds(0.3f);
    EXPECT_TRUE(phone->HandBrake);
    EXPECT_TRUE(car->Handbrake);
    EXPECT_TRUE(car->Smoke);
    pad->set_button(SDL_CONTROLLER_BUTTON_X, false);
    seconds(0.3f);
    EXPECT_FALSE(phone->HandBrake);
    EXPECT_FALSE(car->Handbrake);
}

TEST_P(CityWithPad, UnpluggingThePadMidDriveLetsGoOfTheGas) {
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTX, 1);
    seconds(1);
    ASSERT_TRUE(phone->Gas || scheme() == 2);
    pad->unplug();
    seconds(1.5f);
    EXPECT_EQ(dl::input().gamepad_count(), pads_before);
    if (scheme() != 2) {  // the automatic scheme keeps its own throttle on
        EXPECT_FALSE(phone->Gas);
        EXPECT_LT(car->InputMotoring, 0.1f);
    }
    EXPECT_FALSE(phone->Right);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(wheel(k).steer_angle, 0, 0.5f) << "front wheel " << k;
}

INSTANTIATE_TEST_SUITE_P(Schemes, CityWithPad, testing::Values(0, 1, 2, 3),
                         [](const testing::TestParamInfo<int>& p) { return std::string(kSchemeNames[p.param]); });

INSTANTIATE_TEST_SUITE_P(Schemes, CityPadSteering,
                         testing::Values(SteerCase{0, 1}, SteerCase{0, -1}, SteerCase{1, 1}, SteerCase{1, -1},
                                         SteerCase{2, 1}, SteerCase{2, -1}, SteerCase{3, 1}, SteerCase{3, -1}), dl::test::case_name);

}  // namespace
