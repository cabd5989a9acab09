/*
 * Checks where the UI places and draws its widgets, from canvas scaling and anchors to text
 * layout, fill clipping and draw order. Most tests build a small tree, run a frame so that the
 * systems lay it out, then read either a rect's to_window transform, a text's mesh or the finished
 * draw list. Changes made to a widget show only after another frame, except text_size, which
 * measures on demand. The fill tests call the geometry functions directly and need no engine. The
 * font folder and the window size are shared by all tests, so a test that changes the folder sets
 * it back.
 */
#include "UiTestWorld.h"

#include <cmath>

#include "ui/GlyphAtlas.h"
#include "ui/ShapeGeometry.h"
#include "ui/Text.h"

#include "kit/Cases.h"

namespace dl::test {
namespace {

const char* shape_word(ImageShape s) {
    switch (s) {
        case ImageShape::rectangle: return "rectangle";
        case ImageShape::rounded_rectangle: return "rounded rectangle";
        case ImageShape::circle: return "circle";
        case ImageShape::ring: return "ring";
        // Arrow has no case of its own, so a shape added later would also print as "arrow" until
        // it gets one.
        default: return "arrow";
    }
}

const char* method_word(FillMethod m) {
    return m == FillMethod::horizontal ? "horizontal" : m == FillMethod::vertical ? "vertical" : "radial";
}

struct ScaleCase {
    int width, height;
    CanvasScaleMode mode;
    // Window pixels per canvas unit, for a reference size of 1280 x 720.
    float scale;
    // Window rect of a 200 x 100 widget anchored to the bottom right corner, 20 units in.
    float right, bottom;
    friend std::ostream& operator<<(std::ostream& os, const ScaleCase& c) {
        return os << c.width << "x" << c.height << (c.mode == CanvasScaleMode::expand ? " expand" : " match height");
    }
};

class CanvasScaling : public UiWorld, public testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, ReferenceUnitsMapToWindowPixels) {
    const ScaleCase c = GetParam();
    input().set_window_size(c.width, c.height);
    canvas->scale_mode = c.mode;
    GameObject& go = image("Gas", {0, 0}, {200, 100});
    UiRect& r = *go.get_component<UiRect>();
    // With anchor and pivot both at (1, 1), the anchored position runs from the parent's bottom
    // right corner to the widget's own, so -20 means 20 units inward.
    r.anchor_min = r.anchor_max = {1, 1};
    r.pivot = {1, 1};
    r.anchored_position = {-20, -20};
    frames();
    EXPECT_FLOAT_EQ(r.canvas_scale(), c.scale);
    // Local coordinates start at the rect's top left with y downward, so rect_size is the bottom
    // right corner.
    const Vec2 br = r.to_window().apply(r.rect_size());
    const Vec2 tl = r.to_window().apply({0, 0});
    EXPECT_NEAR(br.x, c.right, 1e-3f);
    EXPECT_NEAR(br.y, c.bottom, 1e-3f);
    EXPECT_NEAR(br.x - tl.x, 200 * c.scale, 1e-3f);
    EXPECT_NEAR(br.y - tl.y, 100 * c.scale, 1e-3f);
}

// Expand takes the smaller of the two ratios: 800 x 480 gives min(0.625, 0.667) = 0.625, and the
// 20 unit margin becomes 12.5 pixels. Match height looks only at 480 / 720 = 0.667, so the same
// margin is 13.3 pixels.
INSTANTIATE_TEST_SUITE_P(Table, CanvasScaling,
                         testing::Values(ScaleCase{1280, 720, CanvasScaleMode::expand, 1, 1260, 700},
                                         ScaleCase{800, 480, CanvasScaleMode::expand, 0.625f, 800 - 12.5f, 480 - 12.5f},
                                         ScaleCase{800, 480, CanvasScaleMode::match_height, 480.0f / 720, 800 - 20 * 480.0f / 720,
                                                   480 - 20 * 480.0f / 720},
                                         ScaleCase{2560, 1440, CanvasScaleMode::expand, 2, 2520, 1400}),
                                         dl::test::case_name);

// With anchors at opposite corners, size is added to the parent's size: 400 - 20 = 380 and 300 -
// 20 = 280. The centred pivot splits the 20 evenly, so the child starts 10 units inside (100, 50),
// at (110, 60).
TEST_F(UiWorld, StretchedAnchorsFillTheParentLessTheSize) {
    GameObject& panel = image("Panel", {100, 50}, {400, 300});
    GameObject& child = image("Inner", {0, 0}, {-20, -20}, &panel);
    UiRect& r = *child.get_component<UiRect>();
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    r.pivot = {0.5f, 0.5f};
    frames();
    EXPECT_EQ(r.rect_size(), (Vec2{380, 280}));
    const Vec2 tl = r.to_window().apply({0, 0});
    EXPECT_NEAR(tl.x, 110, 1e-3f);
    EXPECT_NEAR(tl.y, 60, 1e-3f);
}

// A frame lays out again only rects whose inputs or parents changed; every kind of change still
// shows in the next frame's places, also when the tree was walked again in between.
struct RelayoutCase : Named {
    // A plain function pointer, so the lambdas in the table cannot capture; they reach the four
    // objects as parameters and the window through input().
    void (*change)(GameObject& panel, GameObject& side, GameObject& inner, GameObject& other);
    Vec2 top_left, bottom_right;  // of "Inner" in window pixels
};

class Relayout : public UiWorld, public testing::WithParamInterface<RelayoutCase> {};

TEST_P(Relayout, TheNextFrameShowsTheChange) {
    GameObject& panel = rect("Panel", {100, 50}, {400, 300});
    GameObject& side = image("Side", {0, 0}, {20, 20}, &panel);
    GameObject& inner = image("Inner", {10, 20}, {50, 40}, &panel);
    GameObject& other = rect("Other", {700, 100}, {200, 200});
    // Several frames without a change let the layout settle, so the change meets rects that would
    // otherwise be skipped.
    frames(3);
    GetParam().change(panel, side, inner, other);
    frames();
    const UiRect& r = *inner.get_component<UiRect>();
    const Vec2 tl = r.to_window().apply({0, 0});
    const Vec2 br = r.to_window().apply(r.rect_size());
    EXPECT_NEAR(tl.x, GetParam().top_left.x, 1e-3f);
    EXPECT_NEAR(tl.y, GetParam().top_left.y, 1e-3f);
    EXPECT_NEAR(br.x, GetParam().bottom_right.x, 1e-3f);
    EXPECT_NEAR(br.y, GetParam().bottom_right.y, 1e-3f);
}

// Inner starts at (100 + 10, 50 + 20) = (110, 70) and ends at (160, 110). Its pivot is its top
// left, so scaling by 2 leaves that corner in place and moves the other to (210, 150). Under Other
// it keeps its anchored position and lands at (700 + 10, 100 + 20).
INSTANTIATE_TEST_SUITE_P(Table, Relayout, testing::Values(
    RelayoutCase{{"NothingChanged"}, [](GameObject&, GameObject&, GameObject&, GameObject&) {}, {110, 70}, {160, 110}},
    RelayoutCase{{"ParentMoved"},
                 [](GameObject& p, GameObject&, GameObject&, GameObject&) { p.get_component<UiRect>()->anchored_position = {200, 50}; },
                 {210, 70}, {260, 110}},
    RelayoutCase{{"Resized"},
                 [](GameObject&, GameObject&, GameObject& i, GameObject&) { i.get_component<UiRect>()->size = {80, 10}; },
                 {110, 70}, {190, 80}},
    RelayoutCase{{"ScaledByItsTransform"},
                 [](GameObject&, GameObject&, GameObject& i, GameObject&) { i.transform().set_local_scale({2, 2, 1}); },
                 {110, 70}, {210, 150}},
    RelayoutCase{{"SiblingSwitchedOffAndParentMoved"},
                 [](GameObject& p, GameObject& s, GameObject&, GameObject&) {
                     // Side comes before Inner under the same parent, so switching it off alters
                     // the walk over the tree in the same frame as the parent's move.
                     s.set_active(false);
                     p.get_component<UiRect>()->anchored_position = {200, 50};
                 },
                 {210, 70}, {260, 110}},
    RelayoutCase{{"MovedUnderAnotherParent"},
                 [](GameObject&, GameObject&, GameObject& i, GameObject& o) { i.transform().set_parent(&o.transform()); },
                 {710, 120}, {760, 160}},
    RelayoutCase{{"WindowDoubled"},
                 [](GameObject&, GameObject&, GameObject&, GameObject&) { input().set_window_size(2560, 1440); },
                 {220, 140}, {320, 220}}),
    case_name);

// The pivot (0.5, 1) of a 10 x 100 rect is the local point (5, 100), which stays at (600, 300)
// whatever the angle. The tip lies 100 above it; a clockwise quarter turn puts it 100 to the
// right, at (700, 300).
TEST_F(UiWorld, ANeedleTurnsAboutItsPivot) {
    GameObject& go = image("Needle", {600, 300}, {10, 100});
    UiRect& r = *go.get_component<UiRect>();
    r.pivot = {0.5f, 1};  // the needle's foot
    r.set_rotation(-90);  // clockwise a quarter: the needle points right
    frames();
    // The pivot sits at the anchored position (600, 300).
    const Vec2 foot = r.to_window().apply({5, 100});
    const Vec2 tip = r.to_window().apply({5, 0});
    EXPECT_NEAR(foot.x, 600, 1e-3f);
    EXPECT_NEAR(foot.y, 300, 1e-3f);
    EXPECT_NEAR(tip.x, 700, 1e-3f);
    EXPECT_NEAR(tip.y, 300, 1e-3f);
}

TEST_F(UiWorld, TextIsNotLaidOutAgainUntilItChanges) {
    GameObject& go = rect("Speed", {500, 600}, {280, 100});
    Text& t = go.add_component<Text>();
    t.text = "123";
    t.bold = true;
    t.outline = true;
    frames();
    ASSERT_EQ(t.mesh().layout_count(), 1);
    ASSERT_NE(t.mesh().atlas(), nullptr) << "the font did not load";
    EXPECT_EQ(t.mesh().fill().size(), 3u);
    // The outline is a second set of quads, one for each glyph.
    EXPECT_EQ(t.mesh().outline().size(), 3u);
    // Counts the layouts of all meshes together, so it also catches work that this mesh's own
    // counter would miss.
    const auto total = TextMesh::total_layouts();
    frames(5);
    EXPECT_EQ(t.mesh().layout_count(), 1);
    EXPECT_EQ(TextMesh::total_layouts(), total);
    t.text = "124";
    frames();
    EXPECT_EQ(t.mesh().layout_count(), 2);
    // The scale drops from 1 to 0.625. The text is the same, but its glyphs need another pixel
    // size, so one more layout is right here.
    input().set_window_size(800, 480);  // glyphs baked at a new pixel size
    frames();
    EXPECT_EQ(t.mesh().layout_count(), 3);
}

TEST_F(UiWorld, TextIsDrawnWithItsGlyphAtlas) {
    Text& t = rect("Money", {20, 20}, {300, 60}).add_component<Text>();
    t.text = "571$";
    frames();
    const DrawList2D& list = ui_draw_list();
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& cmd = list.commands[0];
    // Four glyphs with two triangles each; all of them share one command because they come from
    // one atlas.
    EXPECT_EQ(cmd.index_count, 4u * 6u);
    ASSERT_EQ(list.textures.size(), 1u);
    EXPECT_EQ(list.textures[0]->id, cmd.texture);
    // Every glyph lies in the text's rect, centred.
    float x0 = 1e9f, x1 = -1e9f;
    for (const auto& v : list.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        EXPECT_GE(v.position.y, 20);
        EXPECT_LE(v.position.y, 80);
    }
    // The rect spans x from 20 to 320, so its middle is 170. The slack allows for glyphs that do
    // not fill their advance evenly.
    EXPECT_NEAR((x0 + x1) * 0.5f, 170, 3);
}

// The measured size is what a fit check compares with the box: in reference units, so the same
// at every window size, and longer for a longer text.
TEST_F(UiWorld, TextSizeIsTheLaidOutTextInReferenceUnits) {
    Text& t = rect("Caption", {20, 20}, {60, 30}).add_component<Text>();
    t.text = "DRIFT";
    t.font_size = 20;
    EXPECT_EQ(t.text_size().x, 0) << "nothing is measured before the rect is laid out";
    frames();
    const Vec2 at_720 = t.text_size();
    EXPECT_GT(at_720.x, 40);
    EXPECT_NEAR(at_720.y, 24, 3) << "one line of a 20-unit font";
    // Measured without a frame in between: text_size works from the current text and must not
    // touch the mesh that is drawn.
    t.text = "TOPLAM DRIFT";
    EXPECT_GT(t.text_size().x, 60) << "wider than its box: a check can tell it overflows";
    // Set back before the next frame, so the longer text never reaches the drawn mesh. That leaves
    // two layouts: the first one and the one for the new window size, where the scale is 0.5.
    t.text = "DRIFT";
    input().set_window_size(640, 360);
    frames();
    EXPECT_NEAR(t.text_size().x, at_720.x, 3);
    EXPECT_EQ(t.mesh().layout_count(), 2) << "measuring leaves the drawn layout alone";
}

TEST_F(UiWorld, WrappedTextBreaksAtSpaces) {
    Text& t = rect("Note", {20, 20}, {120, 200}).add_component<Text>();
    t.text = "drift to earn money";
    t.wrap = true;
    // Aligned to the top left so that the glyph edges can be compared with the box width directly;
    // at 1280 x 720 a unit is one pixel.
    t.alignment = TextAlign::top_left;
    frames();
    float max_x = 0, max_y = 0;
    for (const auto& q : t.mesh().fill()) {
        max_x = std::max(max_x, q.x1);
        max_y = std::max(max_y, q.y1);
    }
    EXPECT_LE(max_x, 120);
    EXPECT_GT(max_y, 2 * 24) << "more than one line";
}

TEST_F(UiWorld, AMissingFontIsOneClearLineAndNoText) {
    LogCapture log;
    set_font_folder("/nonexistent/fonts");
    Text& t = rect("Label", {20, 20}, {300, 60}).add_component<Text>();
    t.text = "hello";
    // Three frames and one log line: a failed load is not reported again on each frame.
    frames(3);
    EXPECT_EQ(t.mesh().atlas(), nullptr);
    EXPECT_TRUE(ui_draw_list().commands.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << log.lines[0];
    // The same Text must recover on the next frame, with no change to its own fields.
    set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
    frames();
    EXPECT_NE(t.mesh().atlas(), nullptr);
}

TEST(FontFolder, TheDefaultIsFoundUpwardFromHere) {
    // Tests run inside the build tree, below the source tree's content folder.
    set_font_folder({});
    const auto expected = std::filesystem::path(DL_SOURCE_DIR) / "content" / "fonts";
    ASSERT_FALSE(font_folder().empty());
    // Compares the folders on disk, because the path found may be spelled differently from the
    // expected one.
    EXPECT_TRUE(std::filesystem::equivalent(font_folder(), expected)) << font_folder();
    set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
}

float area(const std::vector<Vec2>& tris) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        // Half the cross product of two edges is a triangle's area; the absolute value makes the
        // winding irrelevant. Overlapping triangles would count twice.
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

struct FillCase {
    ImageShape shape;
    FillMethod method;
    int origin;
    float amount;
    // Share of the unclipped shape's own area, not of its 100 x 100 box, so a circle at 0.5 keeps
    // half a circle.
    float area_share;
    Vec2 lo, hi;  // every point within
    friend std::ostream& operator<<(std::ostream& os, const FillCase& c) {
        return os << shape_word(c.shape) << " " << method_word(c.method) << " from " << c.origin << " at " << c.amount;
    }
};

class ImageFill : public testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, FillAmountClipsTheGeometry) {
    const FillCase c = GetParam();
    const Vec2 size{100, 100};
    std::vector<Vec2> full, tris;
    append_shape({c.shape, size, 12, 0.2f}, full);
    tris = full;
    // Clips the list in place, so the copy in full is what the result is measured against. The 1
    // percent slack leaves room for curved shapes made of straight pieces.
    clip_to_fill(tris, size, {c.method, c.amount, c.origin, true});
    EXPECT_NEAR(area(tris), area(full) * c.area_share, area(full) * 0.01f);
    for (Vec2 p : tris) {
        EXPECT_GE(p.x, c.lo.x - 1e-3f);
        EXPECT_GE(p.y, c.lo.y - 1e-3f);
        EXPECT_LE(p.x, c.hi.x + 1e-3f);
        EXPECT_LE(p.y, c.hi.y + 1e-3f);
    }
}

// The bounds show where each origin starts: horizontal 0 at the left and 1 at the right, vertical
// 0 at the bottom and 1 at the top. Horizontal from 1 at 0.3 keeps x from 70 to 100. Radial 0
// starts at the top and runs clockwise, so a quarter is the top right square.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageFill,
    testing::Values(FillCase{ImageShape::rectangle, FillMethod::horizontal, 0, 0.5f, 0.5f, {0, 0}, {50, 100}},
                    FillCase{ImageShape::rectangle, FillMethod::horizontal, 1, 0.3f, 0.3f, {70, 0}, {100, 100}},
                    FillCase{ImageShape::rectangle, FillMethod::vertical, 0, 0.25f, 0.25f, {0, 75}, {100, 100}},
                    FillCase{ImageShape::rectangle, FillMethod::vertical, 1, 0.25f, 0.25f, {0, 0}, {100, 25}},
                    FillCase{ImageShape::rectangle, FillMethod::radial, 0, 0.25f, 0.25f, {50, 0}, {100, 50}},
                    FillCase{ImageShape::circle, FillMethod::radial, 0, 0.5f, 0.5f, {50, 0}, {100, 100}},
                    FillCase{ImageShape::ring, FillMethod::radial, 2, 0.75f, 0.75f, {0, 0}, {100, 100}},
                    FillCase{ImageShape::rounded_rectangle, FillMethod::horizontal, 0, 1.0f, 1.0f, {0, 0}, {100, 100}},
                    FillCase{ImageShape::circle, FillMethod::horizontal, 0, 0.0f, 0.0f, {0, 0}, {0, 0}}),
                    dl::test::case_name);

TEST_F(UiWorld, AnImagesFillAmountReachesTheDrawList) {
    GameObject& go = image("Nitro", {100, 100}, {200, 20});
    Image& img = *go.get_component<Image>();
    img.fill_amount = 0.25f;
    frames();
    float max_x = 0;
    for (const auto& v : ui_draw_list().vertices) max_x = std::max(max_x, v.position.x);
    // A quarter of the 200 wide image is 50, added to its left edge at 100.
    EXPECT_FLOAT_EQ(max_x, 150);
    img.set_enabled(false);
    frames();
    EXPECT_TRUE(ui_draw_list().vertices.empty());
}

TEST_F(UiWorld, CanvasesDrawBySortOrder) {
    image("Low", {0, 0}, {10, 10}).get_component<Image>()->color = Color{1, 0, 0, 1};
    GameObject& top = engine.scene().create_object("Overlay");
    top.add_component<Canvas>().sort_order = 5;
    // Higher orders are drawn later. The fixture's canvas was created first, so creation order
    // would put red before blue, and only sorting gives blue first.
    canvas->sort_order = 10;
    image("High", {0, 0}, {10, 10}, &top).get_component<Image>()->color = Color{0, 0, 1, 1};
    frames();
    const auto& v = ui_draw_list().vertices;
    // A rectangle is two triangles with six separate vertices, and there are two of them.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v.front().color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(v.back().color, (Color{1, 0, 0, 1}));
}

// Undrawn, a canvas keeps its layout and its buttons: only the draw list leaves it out.
TEST_F(UiWorld, AnUndrawnCanvasIsLeftOutOfTheDrawListButStillAnswersFingers) {
    Button& gas = button("Gas", {100, 100}, {200, 100});
    GameObject& top = engine.scene().create_object("Overlay");
    top.add_component<Canvas>().sort_order = 5;
    image("Bar", {0, 0}, {10, 10}, &top);
    canvas->set_drawn(false);
    frames();
    EXPECT_EQ(ui_draw_list().vertices.size(), 6u);  // the overlay's bar alone
    input().touch_down(1, 150, 150);
    frames();
    // The undrawn button still has to take the finger, which shows that its layout and hit test
    // went on without it being drawn.
    EXPECT_TRUE(gas.held());
    input().touch_up(1, 150, 150);
    canvas->set_drawn(true);
    frames();
    // Both rectangles are back after one frame, six vertices each.
    EXPECT_EQ(ui_draw_list().vertices.size(), 12u);
}

}  // namespace
}  // namespace dl::test
