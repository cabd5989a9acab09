/*
 * Exercises the dropdown, steering wheel, scrollbar and scroll view through touches, keys and
 * direct calls. Each fixture lays out its widget at fixed window coordinates, and the expected
 * values follow from those numbers. Input takes effect over the frames run after it, and some
 * checks wait two frames so that a change can pass from one widget to another. Callbacks are read
 * back from recorder(), where an empty list shows that nothing fired.
 */
#include "UiTestWorld.h"

#include "ui/Dropdown.h"
#include "ui/ScrollView.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/SteeringWheel.h"

namespace dl::test {
namespace {

// Press and lift come with no frame between them, so the UI must notice a tap that begins and ends
// within a single frame.
void tap(std::int64_t id, Vec2 p) {
    input().touch_down(id, p.x, p.y);
    input().touch_up(id, p.x, p.y);
}

// The closed box covers x 100..400 and y 100..140. Its open list runs down from y 140 in four rows
// of 40, to y 300, right over the "Behind" button, which covers y 140..540. A tap on the list that
// fell through would therefore record "Hit".
class DropdownTest : public UiWorld {
protected:
    DropdownTest() {
        dropdown = &image("Quality", {100, 100}, {300, 40}).add_component<Dropdown>();
        dropdown->options = {"Low", "Medium", "High", "Ultra"};
        dropdown->on_value_changed = {bind("CallRecorder.Count")};
        image("Behind", {100, 140}, {300, 400}).add_component<Button>().on_click = {bind("CallRecorder.Hit")};
        frames();
    }
    Dropdown* dropdown = nullptr;
};

TEST_F(DropdownTest, ATapOpensItAndATapOnAnEntrySelectsIt) {
    tap(1, {200, 120});
    frames(2);
    ASSERT_TRUE(dropdown->is_open());
    // Two rows of 40 are skipped and 20 more reaches the middle of the third, so y is 240 and the
    // index chosen is 2.
    tap(1, {200, 140 + 2 * 40 + 20});  // third entry
    frames(2);
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"Count 2"})) << "the list lies above the button behind it";
}

TEST_F(DropdownTest, ATapOutsideClosesItWithoutChoosing) {
    dropdown->show();
    frames();
    // (900, 600) is clear of the box, the list and the button behind, so the tap can only close
    // the list.
    tap(1, {900, 600});
    frames(2);
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->value, 0);
    EXPECT_TRUE(recorder().calls.empty());
}

TEST_F(DropdownTest, TheOpenListIsDrawnAfterEverythingElse) {
    dropdown->show();
    frames();
    const auto& v = ui_draw_list().vertices;
    // first_list starts at the vertex count, which stands for "not found" and is what the
    // assertion below looks for.
    std::size_t last_behind = 0, first_list = v.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The two bottom edges tell the shapes apart: 540 is the button behind (140 + 400) and 300
        // is the list (140 + 4 * 40). Later vertices are drawn on top, so the list's first must
        // come after the button's last.
        if (std::fabs(v[i].position.y - 540) < 0.5f) last_behind = i;
        if (std::fabs(v[i].position.y - 300) < 0.5f && first_list == v.size()) first_list = i;
    }
    ASSERT_LT(first_list, v.size()) << "no list drawn down to the fourth entry";
    EXPECT_GT(first_list, last_behind);
}

TEST_F(DropdownTest, AlternativeOptionsReplaceTheEntriesAndTheCaption) {
    dropdown->alternative_options = {"Düşük", "Orta", "Yüksek", "Ultra"};
    dropdown->value = 1;
    EXPECT_EQ(dropdown->caption(), "Medium");
    dropdown->use_alternative_options();
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"Düşük", "Orta", "Yüksek", "Ultra"}));
    EXPECT_EQ(dropdown->caption(), "Orta");
    EXPECT_EQ(dropdown->value, 1) << "the choice itself stays";
}

TEST_F(DropdownTest, EntriesWithoutAnAlternativeKeepTheirTextWithOneLine) {
    LogCapture log;
    dropdown->alternative_options = {"Düşük", "Orta"};
    dropdown->use_alternative_options();
    // The second call must neither change the entries again nor log a second line.
    dropdown->use_alternative_options();
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"Düşük", "Orta", "High", "Ultra"}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/Canvas/Quality: Dropdown.alternative_options: 2 entries for 4 options"),
              std::string::npos)
        << log.lines[0];
}

TEST_F(DropdownTest, NoAlternativesLeaveTheEntriesAlone) {
    LogCapture log;
    dropdown->use_alternative_options();
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    EXPECT_TRUE(log.lines.empty());
}

class WheelTest : public UiWorld {
protected:
    WheelTest() {
        GameObject& go = image("Wheel", {100, 400}, {200, 200});
        go.get_component<Image>()->shape = ImageShape::circle;
        UiRect& r = *go.get_component<UiRect>();
        // With the pivot in the middle the picture turns about its own centre. The anchored
        // position then has to name that centre, (200, 500), for the wheel to stay over x 100..300
        // and y 400..600.
        r.pivot = {0.5f, 0.5f};
        r.anchored_position = {200, 500};
        wheel = &go.add_component<SteeringWheel>();
        wheel->max_angle = 180;
        wheel->return_speed = 360;
        frames();
    }
    // A finger going round the centre (200, 500) at radius 80 by `degrees`, clockwise positive.
    void turn(std::int64_t id, float from_deg, float degrees, int steps) {
        // Window y grows downwards, so a growing angle runs clockwise on screen: -90 is the top of
        // the wheel and 0 its right side.
        auto at = [](float deg) {
            const float r = deg * kDeg2Rad;
            return Vec2{200 + 80 * std::cos(r), 500 + 80 * std::sin(r)};
        };
        Vec2 p = at(from_deg);
        input().touch_down(id, p.x, p.y);
        frames();
        // The turn is cut into small moves with a frame after each, because a finger's end point
        // alone does not tell its path: -300 degrees ends where +60 does. The finger is still down
        // when this returns.
        for (int i = 1; i <= steps; ++i) {
            p = at(from_deg + degrees * static_cast<float>(i) / static_cast<float>(steps));
            input().touch_move(id, p.x, p.y);
            frames();
        }
    }
    SteeringWheel* wheel = nullptr;
};

TEST_F(WheelTest, TurningClockwiseSteersRight) {
    // A quarter turn from the top: 90 of the 180 degrees allowed gives 0.5. The rect's rotation
    // has the opposite sign to the wheel's angle.
    turn(1, -90, 90, 6);
    EXPECT_NEAR(wheel->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(wheel->get_component<UiRect>()->rotation(), -90, 1e-2f) << "the picture turns with it";
}

TEST_F(WheelTest, ValueStaysWithinMinusOneToOne) {
    // Twelve moves of -25 degrees reach -300, well past the limit of -180, so the value stops at
    // -1.
    turn(1, 0, -300, 12);
    EXPECT_FLOAT_EQ(wheel->value(), -1.0f);
}

TEST_F(WheelTest, ReleasedItSpringsBackToZero) {
    turn(1, -90, 90, 6);  // 90 degrees
    // (280, 500) is where the turn ended, at angle 0 and radius 80, so the lift adds no turning of
    // its own.
    input().touch_up(1, 280, 500);
    frames(6);  // 0.1 s at 360 deg/s: 36 degrees back
    EXPECT_NEAR(wheel->angle(), 54, 0.5f);
    // Twelve frames allow 72 degrees, more than the 54 left, so the wheel must stop at zero and
    // not swing past it.
    frames(12);
    EXPECT_FLOAT_EQ(wheel->value(), 0.0f);
}

TEST_F(WheelTest, HeldKeysTurnItAndLettingGoReturnsIt) {
    input().press_key("Left");
    frames(60);
    EXPECT_FLOAT_EQ(wheel->value(), -1.0f);
    input().release_key("Left");
    frames(60);
    EXPECT_FLOAT_EQ(wheel->value(), 0.0f);
    // A set target holds the wheel without finger or key; it does not spring back over the 60
    // frames.
    wheel->set_target(0.5f);
    frames(60);
    EXPECT_FLOAT_EQ(wheel->value(), 0.5f);
}

TEST(ScrollbarSteps, TwoStepsMakeASwitch) {
    // Values snap to 0 or 1 with two steps.
    struct Case {
        float dragged_to;
        float value;
    };
    for (Case c : {Case{0.3f, 0.0f}, Case{0.6f, 1.0f}, Case{0.95f, 1.0f}}) {
        Scrollbar bar;
        bar.number_of_steps = 2;
        bar.set_value(c.dragged_to);
        EXPECT_FLOAT_EQ(bar.value, c.value) << c.dragged_to;
    }
}

// The view shows x 100..500 of a content 1200 wide, which leaves 800 to scroll. The button sits at
// 300 inside the content, so unscrolled it spans x 400..600 and its right half is outside the
// view.
class ScrollTest : public UiWorld {
protected:
    ScrollTest() {
        GameObject& view_go = image("Levels", {100, 100}, {400, 200});
        view = &view_go.add_component<ScrollView>();
        view->vertical = false;
        GameObject& content_go = rect("Content", {0, 0}, {1200, 200}, &view_go);
        view->content = Ref<UiRect>(content_go.get_component<UiRect>());
        level = &button("Level2", {300, 20}, {200, 160}, &content_go);
        level->on_click = {bind("CallRecorder.Hit")};
        frames();
    }
    ScrollView* view = nullptr;
    Button* level = nullptr;
};

TEST_F(ScrollTest, ADragMovesTheContentWithinItsEdges) {
    input().touch_down(1, 300, 200);
    frames();
    input().touch_move(1, 100, 200);
    frames();
    EXPECT_NEAR(view->normalized_position().x, 200.0f / 800.0f, 1e-3f);
    // This asks for far more than the 800 available, and the position stops at the right edge.
    input().touch_move(1, -2000, 200);
    frames();
    EXPECT_FLOAT_EQ(view->normalized_position().x, 1.0f);
}

TEST_F(ScrollTest, ADragStartingOnAButtonScrollsAndDoesNotClick) {
    input().touch_down(1, 480, 200);  // on the level button (window x 400..600)
    frames();
    EXPECT_TRUE(level->held());
    // The drag moves the content by 100 as well, so the button now spans x 300..500 and is still
    // under the finger. There is no click because the view has taken the pointer over from the
    // button.
    input().touch_move(1, 380, 200);
    frames();
    EXPECT_FALSE(level->held());
    EXPECT_EQ(ui->captured_by(1), view);
    input().touch_up(1, 380, 200);
    frames();
    EXPECT_TRUE(recorder().calls.empty());
    EXPECT_NEAR(view->normalized_position().x, 100.0f / 800.0f, 1e-3f);
}

TEST_F(ScrollTest, ContentOutsideTheViewIsClipped) {
    frames();
    const DrawList2D& list = ui_draw_list();
    bool clipped = false;
    for (const auto& c : list.commands)
        if (c.clip_w == 400 && c.clip_h == 200 && c.clip_x == 100 && c.clip_y == 100) clipped = true;
    EXPECT_TRUE(clipped);
    // Hidden by the clip, the button cannot be pressed either.
    input().touch_down(1, 550, 200);  // the button's far part, outside the view
    frames();
    EXPECT_TRUE(!level->held());
}

TEST_F(ScrollTest, SettingTheNormalisedPositionMovesTheContent) {
    // Half of the 800 hidden units puts the content's left edge at -400.
    view->set_normalized_position({0.5f, 0});
    frames();
    EXPECT_FLOAT_EQ(view->content->top_left_in_parent().x, -400.0f);
}

TEST_F(ScrollTest, TheScrollbarFollowsTheViewAndMovesIt) {
    GameObject& bar_go = image("Bar", {100, 310}, {400, 20});
    Scrollbar& bar = bar_go.add_component<Scrollbar>();
    view->horizontal_scrollbar = Ref<Scrollbar>(&bar);
    frames();
    EXPECT_FLOAT_EQ(bar.size, 400.0f / 1200.0f);
    input().touch_down(1, 300, 200);
    frames();
    input().touch_move(1, 100, 200);
    frames(2);
    EXPECT_NEAR(bar.value, 0.25f, 1e-3f);
    // The finger has to be off the view before the bar is moved, so that only the bar drives the
    // position from here on.
    input().touch_up(1, 100, 200);
    frames();
    bar.set_value(1);
    frames(2);
    EXPECT_FLOAT_EQ(view->normalized_position().x, 1.0f);
    EXPECT_FLOAT_EQ(view->content->top_left_in_parent().x, -800.0f);
}

}  // namespace
}  // namespace dl::test
