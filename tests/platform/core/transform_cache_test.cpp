// World values of transforms are kept between queries: every local change of a transform or of an
// ancestor, and every re-parenting, must show in the world values of the whole subtree.
#include <gtest/gtest.h>

#include "core/Engine.h"

namespace {

using dl::Quat;
using dl::Transform;
using dl::Vec3;

// The world pose computed from scratch along the parent chain.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

// Walks up to the root by recursion and composes on the way back, reading only local values so
// that no kept world value can influence the result. The local position is scaled, then turned,
// then shifted by the parent: under a parent at (10, 0, 0) with scale 2 and no rotation, a local
// (0, 1, 0) lands at (10, 2, 0). Scales multiply per component.
Pose from_scratch(const Transform& t) {
    if (!t.parent()) return {t.local_position(), t.local_rotation(), t.local_scale()};
    const Pose p = from_scratch(*t.parent());
    return {p.position + p.rotation * dl::scale(p.scale, t.local_position()), dl::normalized(p.rotation * t.local_rotation()),
            dl::scale(p.scale, t.local_scale())};
}

// Compares the transform's own world values with the recomputed pose; the text in what tells which
// change came before a failure.
void expect_current(const Transform& t, const char* what) {
    const Pose p = from_scratch(t);
    EXPECT_NEAR(dl::distance(t.position(), p.position), 0, 1e-5f) << what;
    EXPECT_NEAR(dl::distance(t.lossy_scale(), p.scale), 0, 1e-5f) << what;
    // Rotations are compared by the directions they produce, since a quaternion and its negation
    // are the same rotation. Forward alone would miss a roll about that axis, so up is checked
    // too.
    const Vec3 f = t.rotation() * Vec3::forward(), u = t.rotation() * Vec3::up();
    EXPECT_NEAR(dl::distance(f, p.rotation * Vec3::forward()), 0, 1e-5f) << what;
    EXPECT_NEAR(dl::distance(u, p.rotation * Vec3::up()), 0, 1e-5f) << what;
}

// The hierarchy is a over b over c, with other as a separate root. The pointers refer to
// transforms of objects in the engine's scene, so they are valid only as long as the engine member
// and those objects are.
struct Chain : testing::Test {
    dl::Engine engine;
    Transform* a = nullptr;
    Transform* b = nullptr;
    Transform* c = nullptr;
    Transform* other = nullptr;

    void SetUp() override {
        a = &engine.scene().create_object("A").transform();
        b = &engine.scene().create_object("B", a).transform();
        c = &engine.scene().create_object("C", b).transform();
        other = &engine.scene().create_object("Other").transform();
        a->set_local_position({1, 2, 3});
        b->set_local_position({0, 1, 0});
        c->set_local_position({0, 0, 2});
        // As a root, other has equal world and local values. Its turn of 90 degrees makes a later
        // move under it change the local pose of the child visibly.
        other->set_position({-5, 0, 7});
        other->set_euler_angles({0, 90, 0});
        // Query everything once, so that every value below is answered from a kept one.
        for (Transform* t : {a, b, c, other}) expect_current(*t, "set-up");
    }
    // Besides checking, this reads every world value again, so the next change in a test starts
    // once more from kept values.
    void expect_all(const char* what) {
        for (Transform* t : {a, b, c, other}) expect_current(*t, what);
    }
};

TEST_F(Chain, LocalChangesOfAnAncestorReachTheGrandchild) {
    const Vec3 before = c->position();
    a->set_local_position({10, 0, 0});
    // At set-up c stands at (1, 3, 5), the sum of the three local positions. Moving a from x = 1
    // to x = 10 must therefore shift the grandchild by 9.
    EXPECT_NEAR(c->position().x - before.x, 9, 1e-5f);
    expect_all("local position");
    a->set_local_rotation(dl::angle_axis(90, Vec3::up()));
    expect_all("local rotation");
    b->set_local_euler_angles({30, 0, 10});
    expect_all("local euler angles");
    a->set_local_scale({2, 2, 2});
    EXPECT_NEAR(c->lossy_scale().x, 2, 1e-6f);
    expect_all("local scale");
}

TEST_F(Chain, WorldSettersMovesAndTurnsReachTheSubtree) {
    // b has a parent, so a world setter has to work out the matching local value. Reading the
    // position back checks that conversion, and expect_all() checks that c followed.
    b->set_position({4, 4, 4});
    EXPECT_NEAR(dl::distance(b->position(), {4, 4, 4}), 0, 1e-5f);
    expect_all("set_position");
    b->set_rotation(dl::angle_axis(45, Vec3::right()));
    expect_all("set_rotation");
    a->translate({1, 0, 0});
    expect_all("translate");
    a->rotate({0, 20, 0});
    expect_all("rotate self");
    a->rotate(Vec3::forward(), 15, dl::Space::World);
    expect_all("rotate world");
    b->look_at(Vec3{0, 0, 100});
    expect_all("look_at");
}

TEST_F(Chain, ReparentingKeepsOrMovesTheWorldPoseAsAsked) {
    const Vec3 kept = c->position();
    c->set_parent(other, true);
    // The local pose is recomputed under a turned parent here, so rounding is given a wider
    // tolerance than in the other checks.
    EXPECT_NEAR(dl::distance(c->position(), kept), 0, 1e-4f);
    expect_all("re-parented, world kept");
    const Vec3 local = c->local_position();
    // With false the local values stay as they are and the world pose jumps to wherever the new
    // parent puts it.
    c->set_parent(a, false);
    EXPECT_NEAR(dl::distance(c->local_position(), local), 0, 1e-6f);
    expect_all("re-parented, local kept");
    // A change above the new parent reaches the moved child; the old branch is no longer its own.
    a->set_local_position({-3, 0, 0});
    expect_all("moved the new parent");
    c->set_parent(nullptr, false);
    // Without a parent, world and local position are the same.
    EXPECT_NEAR(dl::distance(c->position(), c->local_position()), 0, 1e-6f);
    expect_all("to the root");
}

TEST_F(Chain, ManyChangesInARowNeverLeaveAStaleValue) {
    for (int i = 0; i < 50; ++i) {
        // Cycles through a, b and c, so changes come from above, within and below the chain.
        Transform* t = (i % 3 == 0) ? a : (i % 3 == 1) ? b : c;
        t->set_local_position({static_cast<float>(i), 0.5f * static_cast<float>(i % 7), -1.0f});
        t->set_local_rotation(dl::angle_axis(static_cast<float>(i * 17), Vec3{0.3f, 1, 0.2f}.normalized()));
        // Scale changes on every fifth round. As 5 and 3 share no factor, all three transforms get
        // their turn: a at 0, c at 5, b at 10.
        if (i % 5 == 0) t->set_local_scale({1 + 0.1f * static_cast<float>(i % 4), 1, 1});
        expect_all("after a change");
    }
}

// The world version tells a mirror of the world pose (a collider in the physics world) whether
// to look again: it moves with every change that can move the subtree, and stays put otherwise.
struct VersionCase {
    const char* name;
    void (*change)(Chain&);
    // Whether the version of each transform must differ after the change. b has no flag of its
    // own.
    bool moves_a, moves_c, moves_other;
    friend std::ostream& operator<<(std::ostream& os, const VersionCase& v) { return os << v.name; }
};

// Chain is already a testing::Test, so only the parameter interface is added.
struct WorldVersionTest : Chain, testing::WithParamInterface<VersionCase> {};

TEST_P(WorldVersionTest, ChangesExactlyWhenTheWorldPoseMayHave) {
    const VersionCase& v = GetParam();
    // Taken after SetUp() has read all world values, so the comparison starts from a settled
    // state.
    const auto va = a->world_version(), vc = c->world_version(), vo = other->world_version();
    v.change(*this);
    // Only inequality is checked; how far a version moves for one change is left open.
    EXPECT_EQ(a->world_version() != va, v.moves_a);
    EXPECT_EQ(c->world_version() != vc, v.moves_c);
    EXPECT_EQ(other->world_version() != vo, v.moves_other);
    // Asked again with nothing changed, it holds.
    const auto again = c->world_version();
    EXPECT_EQ(c->world_version(), again);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorldVersionTest,
    testing::Values(VersionCase{"Nothing", [](Chain&) {}, false, false, false},
                    VersionCase{"ReadingOnly", [](Chain& ch) { (void)ch.c->position(); }, false, false, false},
                    VersionCase{"RootMoved", [](Chain& ch) { ch.a->set_local_position({9, 9, 9}); }, true, true, false},
                    VersionCase{"RootScaled", [](Chain& ch) { ch.a->set_local_scale({2, 1, 1}); }, true, true, false},
                    VersionCase{"MiddleTurned", [](Chain& ch) { ch.b->rotate({0, 30, 0}); }, false, true, false},
                    VersionCase{"LeafMovedTwice",
                                [](Chain& ch) {
                                    // No world value is read between the two writes, and the
                                    // version must still differ from the one taken before them.
                                    ch.c->set_local_position({1, 0, 0});
                                    ch.c->set_local_position({2, 0, 0});
                                },
                                false, true, false},
                    VersionCase{"LeafReparented", [](Chain& ch) { ch.c->set_parent(ch.other, true); }, false, true, false},
                    VersionCase{"OtherMoved", [](Chain& ch) { ch.other->translate({1, 0, 0}); }, false, false, true}),
    [](const testing::TestParamInfo<VersionCase>& p) { return std::string(p.param.name); });

}  // namespace
