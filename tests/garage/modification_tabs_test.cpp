// The modification tabs: at most one page open, a second tap closes it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "garage/Features.h"

#include "kit/EngineWorld.h"

namespace {

// Seven closed pages wired to one Features component. The scene owns the objects, so the fixture
// keeps plain pointers to them.
class Tabs : public testing::Test {
protected:
    Tabs() {
        dl::Scene& scene = world.engine.reset_scene("Garage");
        tabs = &scene.create_object("Tuning").add_component<Features>();
        // Emptied first, so that index k in the list is page k whatever the component starts with.
        tabs->ModificationPages.clear();
        for (int k = 0; k < 7; ++k) {
            pages.push_back(&scene.create_object("Page" + std::to_string(k)));
            pages.back()->set_active(false);
            tabs->ModificationPages.emplace_back(pages.back());
        }
    }
    // Gives the open pages in ascending order, so one comparison shows both which page is open and
    // that no other is.
    std::vector<int> Open() const {
        std::vector<int> out;
        for (int k = 0; k < 7; ++k)
            if (pages[static_cast<std::size_t>(k)]->active_self()) out.push_back(k);
        return out;
    }

    dl::test::EngineWorld world;
    Features* tabs = nullptr;
    std::vector<dl::GameObject*> pages;
};

TEST_F(Tabs, TappingATabTwiceOpensThenClosesItsPage) {
    tabs->SpoilersUI();
    EXPECT_EQ(Open(), std::vector<int>{2});
    tabs->SpoilersUI();
    EXPECT_EQ(Open(), std::vector<int>{});
}

// If the flag of tab 1 stayed set when tab 4 took over, the last tap would count as a closing one
// and leave nothing open.
TEST_F(Tabs, OpeningAPageClosesTheOtherAndClearsItsFlag) {
    tabs->WheelsUI();
    tabs->HoodsUI();
    EXPECT_EQ(Open(), std::vector<int>{4});
    tabs->WheelsUI();
    EXPECT_EQ(Open(), std::vector<int>{1}) << "tab 1 opens again at the first tap";
}

// The tab goes by its own flag, not by the page's state: the second tap only clears the flag, and
// the third opens the page.
TEST_F(Tabs, APageHiddenFromOutsideIsOnlyHiddenAgainByItsTab) {
    tabs->GlassUI();
    pages[6]->set_active(false);
    tabs->GlassUI();
    EXPECT_EQ(Open(), std::vector<int>{});
    tabs->GlassUI();
    EXPECT_EQ(Open(), std::vector<int>{6});
}

TEST_F(Tabs, EveryTabOpensItsOwnPage) {
    Features& f = *tabs;
    const std::vector<std::function<void()>> taps = {[&] { f.PaintsUI(); }, [&] { f.WheelsUI(); }, [&] { f.SpoilersUI(); },
                                                     [&] { f.NeonsUI(); },  [&] { f.HoodsUI(); },  [&] { f.RoofsUI(); },
                                                     [&] { f.GlassUI(); }};
    // Pages are left open between taps, so each step also checks that the previous page was
    // closed.
    for (int k = 0; k < 7; ++k) {
        taps[static_cast<std::size_t>(k)]();
        EXPECT_EQ(Open(), std::vector<int>{k});
    }
}

}  // namespace
