#pragma once
// A small figure for the animation tests: a root, an upper arm, a forearm and a hand along +x,
// each bone carrying a box, with an animator over the arm and a skin over the bones.
#include "anim/Animator.h"
#include "anim/SkinnedMeshRenderer.h"
#include "content/MeshGenerators.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "kit/EngineWorld.h"

namespace anim_world {

inline dl::MeshRef box_along_x(float length) {
    const dl::Json recipe = {{"generator", "box"}, {"size", {length, 0.06, 0.06}}, {"offset", {length * 0.5, 0, 0}}};
    return {dl::MeshGenerators::instance().make(recipe), recipe};
}

struct Arm {
    explicit Arm(dl::test::EngineWorld& world) {
        dl::Scene& scene = world.scene();
        figure = &scene.create_object("Figure");
        figure->set_active(false);  // filled in first, then woken as content does it
        shoulder = &scene.create_object("Shoulder", &figure->transform());
        elbow = &scene.create_object("Elbow", &shoulder->transform());
        elbow->transform().set_local_position({0.3f, 0, 0.03f});
        hand = &scene.create_object("Hand", &elbow->transform());
        hand->transform().set_local_position({0.28f, 0, -0.03f});
        skin = &figure->add_component<dl::SkinnedMeshRenderer>();
        skin->bones = {&shoulder->transform(), &elbow->transform(), &hand->transform()};
        skin->pieces = {box_along_x(0.3f), box_along_x(0.28f), box_along_x(0.1f)};
        skin->piece_bones = {0, 1, 2};
        animator = &figure->add_component<dl::Animator>();
        animator->left_arm = {&shoulder->transform(), &elbow->transform(), &hand->transform()};
    }
    void wake() { figure->set_active(true); }

    dl::GameObject* figure;
    dl::GameObject* shoulder;
    dl::GameObject* elbow;
    dl::GameObject* hand;
    dl::SkinnedMeshRenderer* skin;
    dl::Animator* animator;
};

}  // namespace anim_world
