/*
 * Steps a headless engine frame by frame to check that the gear scrollbar decides which of two
 * objects is shown. The fixture wires both objects and the bar to the component. Each test then
 * moves the bar or flips an object, runs frames and reads the active flags. Nothing shows until a
 * frame has run, because the component reads the bar during the frame.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/Registry.h"
#include "driving_ui/Reversing.h"

namespace {

class Selector : public testing::Test {
protected:
    Selector() {
        dl::Scene& s = engine.scene();
        drive = &s.create_object("Drive");
        reverse = &s.create_object("Reverse");
        bar = &s.create_object("Gearing").add_component<dl::Scrollbar>();
        // Two steps leave the bar just its ends, 0 and 1, so a test that wants 0.5 has to free it
        // first.
        bar->number_of_steps = 2;
        dl::GameObject& go = s.create_object("Selector");
        // Stays open to the end of the constructor, so the component's references are filled
        // before it closes.
        dl::Scene::Batch batch(s);
        selector = &go.add_component<Reversing>();
        selector->Drive = drive;
        selector->Reverse = reverse;
        selector->Gearing = bar;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.f);
    }
    bool drive_shown() const { return drive->active_self(); }
    bool reverse_shown() const { return reverse->active_self(); }

    dl::Engine engine;
    dl::GameObject* drive = nullptr;
    dl::GameObject* reverse = nullptr;
    dl::Scrollbar* bar = nullptr;
    Reversing* selector = nullptr;
};

TEST_F(Selector, StartsInDrive) {
    // Hidden first, so that seeing it again proves the component acted on its first frame.
    drive->set_active(false);
    frames();
    EXPECT_TRUE(drive_shown());
    EXPECT_FALSE(reverse_shown());
}

TEST_F(Selector, SwitchesOnlyAtTheEnds) {
    frames();
    bar->set_value(1);
    frames();
    EXPECT_FALSE(drive_shown());
    EXPECT_TRUE(reverse_shown());
    // Dragged halfway (a free bar): neither object changes.
    bar->number_of_steps = 0;
    bar->set_value(0.5f);
    frames();
    EXPECT_FALSE(drive_shown());
    EXPECT_TRUE(reverse_shown());
    bar->set_value(0);
    frames();
    EXPECT_TRUE(drive_shown());
    EXPECT_FALSE(reverse_shown());
}

TEST_F(Selector, AtAnEndItOnlyActsWhenItsObjectIsHidden) {
    frames();
    // The bar is at 0 and Drive is already shown, so the component leaves the stray Reverse alone.
    reverse->set_active(true);  // something else showed reverse while in drive
    frames();
    EXPECT_TRUE(drive_shown());
    EXPECT_TRUE(reverse_shown());
}

TEST_F(Selector, ResetGearingBringsDriveBackOnTheNextFrame) {
    frames();
    bar->set_value(1);
    frames();
    ASSERT_TRUE(reverse_shown());
    dl::Registry::instance().find("Reversing")->operation("ResetGearing")->call(*selector, nullptr);
    EXPECT_EQ(bar->value, 0.0f);
    // The call moves just the bar; the objects follow in the next frame.
    EXPECT_TRUE(reverse_shown());
    frames();
    EXPECT_TRUE(drive_shown());
    EXPECT_FALSE(reverse_shown());
}

TEST_F(Selector, AMissingScrollbarOrObjectIsSkipped) {
    engine.destroy(*drive);
    frames();
    bar->set_value(1);
    frames();
    EXPECT_TRUE(reverse_shown());
    engine.destroy(bar->game_object());
    frames();
    // With the bar gone there is nothing to reset, and Reverse stays as it was.
    selector->ResetGearing();
    frames();
    EXPECT_TRUE(selector->Gearing.empty());
    EXPECT_TRUE(reverse_shown());
}

}  // namespace
