/*
 * Feeds hand-built SDL events to SdlInputSource and checks what Input reads after a frame. The
 * helpers fill in an event, handle_event passes it on, and the fixture's frame() latches it, after
 * which keys, pointers, touches and axes can be queried. The window size is the exception and is
 * read straight after its event. The tilt cases call a plain conversion function, and the device
 * test builds its own Input and source so that it can capture the log around them.
 */
#include "input/SdlInputSource.h"

#include <gtest/gtest.h>

#include "core/Log.h"

#include "kit/Cases.h"

namespace dl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The event starts zeroed and just the keycode identifies the key; the scancode stays 0, so these
// tests depend on the source going by keysym.sym.
SDL_Event key_event(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// x and y are fractions of the window, 0..1, as SDL reports fingers. The default device stands for
// a real touch device; SDL_MOUSE_TOUCHID marks a finger that SDL made from the mouse.
SDL_Event finger_event(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The default "which" of 0 is an ordinary mouse; SDL_TOUCH_MOUSEID marks a click that SDL made
// from a finger.
SDL_Event mouse_button_event(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The relative motion is passed separately from the position, since the mouse axes are driven by
// dx and dy, not by differences between positions.
SDL_Event mouse_motion_event(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}

class SdlInputSourceTest : public ::testing::Test {
protected:
    // Events handled since the last call become visible here, so a test calls it once for each
    // frame it wants to tell apart.
    void frame() {
        in.begin_frame(kDt);
        in.end_fixed_steps();
    }
    Input in;
    SdlInputSource source{in};
};

struct KeyNameCase {
    SDL_Keycode sym;
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const KeyNameCase& c) {
        return os << c.name;
    }
};

class SdlKeyNames : public SdlInputSourceTest, public ::testing::WithParamInterface<KeyNameCase> {};

// Press and release are latched in separate frames so that both edges can be seen.
TEST_P(SdlKeyNames, KeyEventsReachTheKeyOfTheirSdlName) {
    const auto& c = GetParam();
    // A spelling that Input does not know fails here by itself, which tells a wrong name from a
    // lost event.
    EXPECT_TRUE(Input::is_key_name(c.name));
    source.handle_event(key_event(SDL_KEYDOWN, c.sym));
    frame();
    EXPECT_TRUE(in.key(c.name));
    EXPECT_TRUE(in.key_down(c.name));
    source.handle_event(key_event(SDL_KEYUP, c.sym));
    frame();
    EXPECT_FALSE(in.key(c.name));
    EXPECT_TRUE(in.key_up(c.name));
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyNames,
                         ::testing::Values(KeyNameCase{SDLK_w, "W"}, KeyNameCase{SDLK_h, "H"},
                                           KeyNameCase{SDLK_SPACE, "Space"}, KeyNameCase{SDLK_LEFT, "Left"},
                                           KeyNameCase{SDLK_RETURN, "Return"}, KeyNameCase{SDLK_ESCAPE, "Escape"},
                                           KeyNameCase{SDLK_F11, "F11"}, KeyNameCase{SDLK_LSHIFT, "Left Shift"}),
                                           dl::test::case_name);

// A repeat is tried both ways: with no press before it, where it must not press the key, and
// during a hold, where the key stays held but key_down must not fire again.
TEST_F(SdlInputSourceTest, KeyRepeatIsIgnored) {
    source.handle_event(key_event(SDL_KEYDOWN, SDLK_t, 1));
    frame();
    EXPECT_FALSE(in.key("T"));
    source.handle_event(key_event(SDL_KEYDOWN, SDLK_t));
    frame();
    source.handle_event(key_event(SDL_KEYDOWN, SDLK_t, 1));
    frame();
    EXPECT_TRUE(in.key("T"));
    EXPECT_FALSE(in.key_down("T"));
}

// With a 1280 by 720 window, (0.5, 0.25) becomes (640, 180). Moving to x = 0.75 gives 960, a delta
// of 320 pixels.
TEST_F(SdlInputSourceTest, FingersAreScaledToTheWindow) {
    in.set_window_size(1280, 720);
    source.handle_event(finger_event(SDL_FINGERDOWN, 11, 0.5f, 0.25f));
    frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).id, 11);
    EXPECT_EQ(in.touch(0).position, Vec2(640, 180));
    source.handle_event(finger_event(SDL_FINGERMOTION, 11, 0.75f, 0.25f));
    frame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).delta, Vec2(320, 0));
    // The lift carries a new y of 0.5, so the ended touch must take its last position, 0.5 * 720 =
    // 360, from the up event itself.
    source.handle_event(finger_event(SDL_FINGERUP, 11, 0.75f, 0.5f));
    frame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(0).position, Vec2(960, 360));
}

// SDL can report one finger both as a touch and as a mouse. If both got through, the list would
// hold two pointers and the motion of 40 would turn the Mouse X axis.
TEST_F(SdlInputSourceTest, MouseMadeFromTouchIsIgnored) {
    source.handle_event(finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    source.handle_event(mouse_motion_event(640, 360, 40, 0, SDL_TOUCH_MOUSEID));
    source.handle_event(mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_FALSE(in.mouse_button());
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.pointers().size(), 1u);  // one finger, counted once
}

// The reverse case: the finger carries SDL's mouse touch id and is dropped, while the real mouse
// event makes the one pointer.
TEST_F(SdlInputSourceTest, TouchMadeFromMouseIsIgnored) {
    source.handle_event(finger_event(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    source.handle_event(mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    frame();
    EXPECT_EQ(in.touch_count(), 0);
    ASSERT_EQ(in.pointers().size(), 1u);
    EXPECT_EQ(in.pointers()[0].id, Input::kMousePointerId);
}

TEST_F(SdlInputSourceTest, MouseEventsMoveAndPress) {
    source.handle_event(mouse_motion_event(200, 150, 20, -10));
    source.handle_event(mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 150));
    frame();
    EXPECT_EQ(in.mouse_position(), Vec2(200, 150));
    // The motion is scaled by 0.1: 20 pixels give 2.0. SDL's y grows downwards and the axis
    // upwards, so -10 gives +1.0.
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 1.0f);
    // The button numbers differ: SDL counts left as 1 and right as 3, while Input uses 0 for left
    // and 1 for right.
    EXPECT_TRUE(in.mouse_button(1));
    EXPECT_FALSE(in.mouse_button(0));
    source.handle_event(mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150));
    frame();
    EXPECT_TRUE(in.mouse_button_down(0));
}

TEST_F(SdlInputSourceTest, WheelHonoursFlippedDirection) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The integer wheel.y stays 0, so the reading must come from preciseY: 1.0, negated for the
    // flipped direction, times 0.1 gives -0.1.
    e.wheel.preciseY = 1.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    source.handle_event(e);
    frame();
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), -0.1f);
}

// No device-added event is sent, so the source must accept button and axis events from an instance
// id it has not seen opened.
TEST_F(SdlInputSourceTest, ControllerButtonsAndAxes) {
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 3;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    source.handle_event(b);
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.which = 3;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest raw value must give exactly -1; dividing by 32767 without a clamp would give
    // about -1.00003.
    a.caxis.value = -32768;
    source.handle_event(a);
    frame();
    EXPECT_TRUE(in.gamepad_button("a"));
    EXPECT_EQ(in.gamepad_axis("leftx"), -1.0f);
    EXPECT_EQ(in.axis("Horizontal"), -1.0f);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, so it has to match the id of the events above;
    // for an added device the same field is a device index.
    removed.cdevice.which = 3;
    source.handle_event(removed);
    frame();
    EXPECT_EQ(in.gamepad_count(), 0);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

// No key-up is sent, because a window without focus may never receive it; the focus event alone
// has to release the key.
TEST_F(SdlInputSourceTest, FocusLossReleasesHeldKeys) {
    source.handle_event(key_event(SDL_KEYDOWN, SDLK_w));
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    source.handle_event(e);
    frame();
    EXPECT_FALSE(in.key("W"));
}

TEST_F(SdlInputSourceTest, WindowResizeUpdatesTheTouchScale) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800;
    e.window.data2 = 600;
    source.handle_event(e);
    // Read without calling frame(), so the size must apply as soon as the event is handled.
    EXPECT_EQ(in.window_size(), Vec2(800, 600));
}

// The reading is in SDL's accelerometer units, m/s², and the expected tilt is in multiples of
// gravity.
struct TiltCase : dl::test::Named {
    float reading[3];
    Vec3 expected;
};

class LandscapeTilt : public ::testing::TestWithParam<TiltCase> {};

// Together the cases fix both axes and signs: game x is reading y, game y is minus reading x and
// game z is minus reading z, each divided by gravity. Half of gravity on y therefore gives x =
// 0.5.
TEST_P(LandscapeTilt, ReadingBecomesGameTilt) {
    const auto& c = GetParam();
    Vec3 t = landscape_tilt_from_accelerometer(c.reading[0], c.reading[1], c.reading[2]);
    EXPECT_NEAR(t.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(t.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(t.z, c.expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, LandscapeTilt,
    ::testing::Values(TiltCase{"upright", {SDL_STANDARD_GRAVITY, 0, 0}, {0, -1, 0}},
                      TiltCase{"flat_face_up", {0, 0, SDL_STANDARD_GRAVITY}, {0, 0, -1}},
                      TiltCase{"right_edge_down", {0, SDL_STANDARD_GRAVITY * 0.5f, 0}, {0.5f, 0, 0}}), dl::test::case_name);

TEST(SdlInputSourceDevices, FailedControllerOpenIsReportedAndNotAdded) {
    std::vector<std::string> lines;
    LogSink previous = set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    Input in;
    {
        // The inner scope destroys the source while the sink is still in place, so a line logged
        // during its destruction would also count against the single expected one.
        SdlInputSource source(in);
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = 0;  // SDL is not initialised here: the open fails
        source.handle_event(e);
    }
    // The sink is put back before the checks: a failing ASSERT returns at once and would otherwise
    // leave a sink that refers to the destroyed lines vector.
    set_log_sink(previous);
    EXPECT_EQ(in.gamepad_count(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("game controller"), std::string::npos);
}

}  // namespace
}  // namespace dl
