/*
 * Drives three buttons, a slider and covered buttons with scripted touches, mouse, keys and
 * console operations, and checks which widget each pointer holds. Tests feed input, run frames so
 * the UI can act on it, then compare held() with the calls the bindings left in recorder(). A
 * pointer stays with the widget it went down on, wherever it moves, until it is lifted or
 * cancelled or the widget is hidden. Several checks compare the whole call list, so the order and
 * number of calls matter as well.
 */
#include "UiTestWorld.h"

#include "ui/Slider.h"
#include "ui/Text.h"

#include "kit/Cases.h"

namespace dl::test {
namespace {

// The buttons do not overlap: Gas covers x 1100..1250 and y 500..700, Left x 40..160 and y
// 560..680, HandBrake x 900..1200 and y 380..470. The touch points (1150, 600), (100, 620) and
// (1000, 420) fall in one each, so a button that is moved needs its point moved too.
class PointerRouting : public UiWorld {
protected:
    PointerRouting() {
        gas = &button("Gas", {1100, 500}, {150, 200});
        left = &button("Left", {40, 560}, {120, 120});
        handbrake = &button("HandBrake", {900, 380}, {300, 90});
        gas->on_press = {bind("CallRecorder.Say", "gas down")};
        gas->on_release = {bind("CallRecorder.Say", "gas up")};
        left->on_press = {bind("CallRecorder.Say", "left down")};
        left->on_release = {bind("CallRecorder.Say", "left up")};
        handbrake->on_press = {bind("CallRecorder.Say", "brake down")};
        handbrake->on_release = {bind("CallRecorder.Say", "brake up")};
        frames();
    }
    Button* gas = nullptr;
    Button* left = nullptr;
    Button* handbrake = nullptr;
};

TEST_F(PointerRouting, ThreeFingersHoldThreeButtonsAtOnce) {
    input().touch_down(1, 1150, 600);
    input().touch_down(2, 100, 620);
    input().touch_down(3, 1000, 420);
    frames();
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(left->held());
    EXPECT_TRUE(handbrake->held());
    // Five frames without new input: the holds last by themselves, and on_press must not repeat,
    // which the exact list of three calls below would show.
    frames(5);
    EXPECT_TRUE(gas->held() && left->held() && handbrake->held());
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"Say gas down", "Say left down", "Say brake down"}));
}

TEST_F(PointerRouting, ReleasingOneFingerReleasesOnlyItsButton) {
    input().touch_down(1, 1150, 600);
    input().touch_down(2, 100, 620);
    input().touch_down(3, 1000, 420);
    frames();
    // Drops the three press calls so that the list below holds only what the lift causes.
    recorder().calls.clear();
    input().touch_up(2, 100, 620);
    frames(2);
    EXPECT_TRUE(gas->held());
    EXPECT_FALSE(left->held());
    EXPECT_TRUE(handbrake->held());
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"Say left up"}));
}

TEST_F(PointerRouting, AFingerSlidingOntoAnotherButtonKeepsToTheFirst) {
    input().touch_down(1, 1150, 600);
    frames();
    input().touch_move(1, 1000, 420);  // onto the handbrake
    frames();
    EXPECT_TRUE(gas->held());
    EXPECT_FALSE(handbrake->held());
    // The lift happens over the handbrake, yet it is the gas button that lets go, because the
    // finger still belongs to it.
    input().touch_up(1, 1000, 420);
    frames();
    EXPECT_FALSE(gas->held());
    EXPECT_FALSE(handbrake->held());
}

TEST_F(PointerRouting, ClickNeedsTheFingerLiftedOverTheButton) {
    gas->on_click = {bind("CallRecorder.Hit")};
    input().touch_down(1, 1150, 600);
    frames();
    input().touch_up(1, 1150, 600);
    frames();
    input().touch_down(1, 1150, 600);
    frames();
    // (600, 100) lies on none of the buttons, so this second press ends without a click and the
    // count stays at 1 instead of 2.
    input().touch_move(1, 600, 100);
    input().touch_up(1, 600, 100);
    frames();
    EXPECT_EQ(std::count(recorder().calls.begin(), recorder().calls.end(), "Hit"), 1);
}

TEST_F(PointerRouting, ACancelledTouchReleasesWithoutAClick) {
    gas->on_click = {bind("CallRecorder.Hit")};
    input().touch_down(1, 1150, 600);
    frames();
    // The finger is still over the button here, so an ordinary lift would have clicked; a cancel
    // only ends the hold.
    input().touch_cancel(1);
    frames();
    EXPECT_FALSE(gas->held());
    EXPECT_EQ(std::count(recorder().calls.begin(), recorder().calls.end(), "Hit"), 0);
}

TEST_F(PointerRouting, TheMouseIsOneMoreFinger) {
    input().touch_down(1, 1150, 600);
    input().press_mouse_button(0, {100, 620});
    frames();
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(left->held());
    input().release_mouse_button(0, {100, 620});
    frames(2);
    EXPECT_TRUE(gas->held());
    EXPECT_FALSE(left->held());
}

TEST_F(PointerRouting, ADragOnTheSliderMovesOnlyTheSlider) {
    // The track spans x 400..800, so a touch at 500 gives (500 - 400) / 400 = 0.25.
    GameObject& track = image("Volume", {400, 300}, {400, 40});
    Slider& slider = track.add_component<Slider>();
    frames();
    input().touch_down(4, 500, 320);  // a quarter along
    frames();
    EXPECT_NEAR(slider.value, 0.25f, 1e-3f);
    // x 1000 is past the track's right end at 800, so the value is held at 1.
    input().touch_move(4, 1000, 420);  // across onto the handbrake
    frames();
    EXPECT_FLOAT_EQ(slider.value, 1.0f);
    EXPECT_FALSE(handbrake->held());
    EXPECT_EQ(ui->captured_by(4), &slider);
    // y 900 is far below the track but the slider still has the finger, and only x counts: (700 -
    // 400) / 400 = 0.75.
    input().touch_move(4, 700, 900);
    frames();
    EXPECT_NEAR(slider.value, 0.75f, 1e-3f);
}

struct BlockCase {
    bool cover_is_image;
    bool raycast_target;
    bool button_pressed;
    friend std::ostream& operator<<(std::ostream& os, const BlockCase& c) {
        return os << (c.cover_is_image ? "image" : "text") << (c.raycast_target ? " target" : " no target");
    }
};

class CoverOverButton : public UiWorld, public testing::WithParamInterface<BlockCase> {};

// The cover is made after the button and spans x 50..450 and y 50..350, so the touch at (200, 150)
// is inside both. Whether the cover is an image or a text makes no difference; only its
// raycast_target does.
TEST_P(CoverOverButton, RaycastTargetDecidesWhetherItBlocks) {
    const BlockCase c = GetParam();
    Button& b = button("Under", {100, 100}, {200, 100});
    GameObject& cover = rect("Cover", {50, 50}, {400, 300});
    if (c.cover_is_image) cover.add_component<Image>().raycast_target = c.raycast_target;
    else cover.add_component<Text>().raycast_target = c.raycast_target;
    frames();
    input().touch_down(1, 200, 150);
    frames();
    EXPECT_EQ(b.held(), c.button_pressed);
}

INSTANTIATE_TEST_SUITE_P(Table, CoverOverButton,
                         testing::Values(BlockCase{true, true, false}, BlockCase{true, false, true},
                                         BlockCase{false, true, false}, BlockCase{false, false, true}),
                                         dl::test::case_name);

TEST_F(PointerRouting, AHiddenHeldButtonLetsGo) {
    input().touch_down(1, 1150, 600);
    frames();
    recorder().calls.clear();
    // The finger is never lifted in this test: hiding the button must end the hold and run
    // on_release by itself.
    gas->game_object().set_active(false);
    frames();
    EXPECT_FALSE(gas->held());
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"Say gas up"}));
    gas->game_object().set_active(true);
    frames();
    EXPECT_FALSE(gas->held());  // the finger no longer belongs to it
}

TEST_F(PointerRouting, KeyBoundButtonsAreHeldByTheirKeys) {
    handbrake->key = "Space";
    handbrake->on_click = {bind("CallRecorder.Hit")};
    input().press_key("Space");
    frames();
    EXPECT_TRUE(handbrake->held());
    // The key already holds the button, so the finger joins the hold without a second on_press.
    input().touch_down(1, 1000, 420);
    frames();
    // Each holder that lets go gives a click, but on_release waits for the last one. That is why
    // the expected list has "Hit" once before "Say brake up" and once after it.
    input().release_key("Space");
    frames();
    EXPECT_TRUE(handbrake->held()) << "the finger still holds it";
    input().touch_up(1, 1000, 420);
    frames();
    EXPECT_FALSE(handbrake->held());
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"Say brake down", "Hit", "Say brake up", "Hit"}));
}

TEST_F(PointerRouting, ConsolePressReleaseAndClickReachTheBindings) {
    gas->on_click = {bind("CallRecorder.Hit")};
    const TypeInfo* type = Registry::instance().find("Button");
    ASSERT_NE(type, nullptr);
    // The operations act at once, with no frame needed before held() changes, and the hold then
    // lasts through frames in which no pointer or key is down.
    type->operation("ui_press")->call(*gas, nullptr);
    EXPECT_TRUE(gas->held());
    frames(3);
    EXPECT_TRUE(gas->held());
    type->operation("ui_release")->call(*gas, nullptr);
    type->operation("ui_click")->call(*gas, nullptr);
    EXPECT_FALSE(gas->held());
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"Say gas down", "Say gas up", "Hit"}));
}

TEST_F(PointerRouting, APressedButtonShowsThePressedTint) {
    Image* img = gas->get_component<Image>();
    frames();
    EXPECT_EQ(img->tint(), Color::white());
    input().touch_down(1, 1150, 600);
    frames();
    EXPECT_EQ(img->tint(), gas->pressed_tint);
}

}  // namespace
}  // namespace dl::test
