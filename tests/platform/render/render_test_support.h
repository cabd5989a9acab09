/*
 * World sets quality level 3 and a 0 by 0 render resolution both before and after each test,
 * because free functions hold those settings outside the world. A test fills the scene through the
 * add_ helpers, and prepare() then plans a 1280 by 720 frame from it. The planner lives as long as
 * the world, so work done on it before a frame is still there when prepare() runs.
 */
#pragma once
// A small scene for renderer tests: the kit's engine world, a camera, and helpers to place meshes.
#include <string>

#include "content/MeshGenerators.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/FramePlanner.h"
#include "render/MeshRenderer.h"
#include "render/Quality.h"

#include "kit/EngineWorld.h"

namespace render_test {

inline std::shared_ptr<const dl::Mesh> box_mesh(dl::Vec3 size = {1, 1, 1}) {
    return dl::MeshGenerators::instance().make({{"generator", "box"}, {"size", {size.x, size.y, size.z}}});
}

struct World : dl::test::EngineWorld {
    World() {
        dl::set_quality_level(3);
        dl::set_render_resolution(0, 0);
    }
    ~World() override {
        dl::set_quality_level(3);
        dl::set_render_resolution(0, 0);
    }

    // A camera at the origin looking along +z.
    dl::Camera& add_camera(float depth = 0, dl::Vec3 position = {}, std::string name = "Camera") {
        auto& go = scene().create_object(std::move(name));
        go.transform().set_position(position);
        auto& cam = go.add_component<dl::Camera>();
        cam.depth = depth;
        return cam;
    }

    dl::MeshRenderer& add_mesh(dl::Vec3 position, std::shared_ptr<const dl::Mesh> mesh = box_mesh(), bool is_static = false,
                               dl::Color color = dl::Color::white()) {
        auto& go = scene().create_object("Prop" + std::to_string(scene().object_count()));
        go.transform().set_position(position);
        auto& r = go.add_component<dl::MeshRenderer>();
        r.mesh.mesh = std::move(mesh);
        r.set_color(color);
        r.set_static(is_static);
        return r;
    }

    // Returns the plan member itself, so the next call overwrites what an earlier reference shows;
    // copy the plan to keep a frame.
    const dl::FramePlan& prepare() {
        planner.prepare(scene(), 1280, 720, plan);
        return plan;
    }

    dl::FramePlanner planner;
    dl::FramePlan plan;
};

}  // namespace render_test
