// A tag lookup is answered again from memory until something it depends on changes; every such
// change shows in the next answer, also right after the same lookup was answered.
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"

#include "kit/Cases.h"

namespace {

struct Objects {
    dl::Engine& engine;
    dl::GameObject& first;    // tagged "Player"
    dl::GameObject& second;   // tagged "Player", later in the list
    dl::GameObject& holder;   // switched off, tagged "Features"
};

struct TagCase : dl::test::Named {
    const char* tag;
    void (*change)(Objects& o);
    dl::GameObject* (*expected)(Objects& o);
};

dl::GameObject* nobody(Objects&) { return nullptr; }
dl::GameObject* the_first(Objects& o) { return &o.first; }
dl::GameObject* the_second(Objects& o) { return &o.second; }
dl::GameObject* the_holder(Objects& o) { return &o.holder; }
dl::GameObject* the_made(Objects& o) { return o.engine.scene().find("Made"); }

class TagLookups : public testing::TestWithParam<TagCase> {};

TEST_P(TagLookups, TheAnswerFollowsTheChange) {
    const TagCase& c = GetParam();
    dl::Engine engine;
    dl::Scene& scene = engine.scene();
    auto& first = scene.create_object("First");
    first.set_tag("Player");
    auto& second = scene.create_object("Second");
    second.set_tag("Player");
    auto& holder = scene.create_object("Holder");
    holder.set_tag("Features");
    holder.set_active(false);
    Objects o{engine, first, second, holder};
    scene.find_with_tag(c.tag);   // answered once before the change
    scene.find_with_tag(c.tag);
    c.change(o);
    dl::GameObject* expected = c.expected(o);
    if (c.expected != nobody) {
        ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(scene.find_with_tag(c.tag), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TagLookups, testing::Values(
    TagCase{{"NothingChanged"}, "Player", [](Objects&) {}, the_first},
    TagCase{{"FirstSwitchedOff"}, "Player", [](Objects& o) { o.first.set_active(false); }, the_second},
    TagCase{{"FirstRetagged"}, "Player", [](Objects& o) { o.first.set_tag("Untagged"); }, the_second},
    TagCase{{"FirstUnderASwitchedOffParent"}, "Player",
            [](Objects& o) { o.first.transform().set_parent(&o.holder.transform()); }, the_second},
    TagCase{{"FirstDestroyedAtTheFrameEnd"}, "Player",
            [](Objects& o) {
                o.engine.destroy(o.first);
                o.engine.frame(1.0f / 60.0f);
            },
            the_second},
    TagCase{{"BothGoneAfterAFrame"}, "Player",
            [](Objects& o) {
                o.engine.destroy(o.first);
                o.engine.destroy(o.second);
                o.engine.frame(1.0f / 60.0f);
            },
            nobody},
    TagCase{{"MissingThenMade"}, "Features",
            [](Objects& o) { o.engine.scene().create_object("Made").set_tag("Features"); }, the_made},
    TagCase{{"MissingThenRetagged"}, "Features", [](Objects& o) { o.second.set_tag("Features"); }, the_second},
    TagCase{{"MissingThenSwitchedOn"}, "Features",
            [](Objects& o) { o.holder.set_active(true); }, the_holder},
    // A tagged object switched on through its untagged parent.
    TagCase{{"MissingThenOnWithItsParent"}, "Marker",
            [](Objects& o) {
                auto& box = o.engine.scene().create_object("Box");
                box.set_active(false);
                o.engine.scene().create_object("Made", &box.transform()).set_tag("Marker");
                o.engine.scene().find_with_tag("Marker");
                box.set_active(true);
            },
            the_made},
    // Untagged objects come and go without telling the lookups, so asking for them walks.
    TagCase{{"UntaggedMadeLater"}, "Untagged",
            [](Objects& o) { o.engine.scene().create_object("Made"); }, the_made}),
    dl::test::case_name);

}  // namespace
