// Scenery cut into triangles whose bounding boxes fit them: the same surface, facing the same
// way, and a ray meets it where it met the uncut mesh; bodies still touch the mesh's own triangles.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>

#include "math/Math.h"
#include "physics/LooseTriangles.h"
#include "physics/Raycast.h"
#include "test_track.h"

namespace dl::test {
namespace {

// A flat disc at y = 0 as one fan around its centre, faces up (clockwise from above): the cap
// of a cylinder, whose slices run from the middle of a map to its edge.
Mesh fan_disc(float radius, int slices) {
    Mesh m;
    m.vertices.push_back({{0, 0, 0}, {0, 1, 0}, Color::white()});
    for (int i = 0; i < slices; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
        m.vertices.push_back({{radius * std::cos(a), 0, radius * std::sin(a)}, {0, 1, 0}, Color::white()});
    }
    for (int i = 0; i < slices; ++i)
        m.indices.insert(m.indices.end(), {0u, static_cast<std::uint32_t>(1 + (i + 1) % slices), static_cast<std::uint32_t>(1 + i)});
    m.bounds_min = {-radius, 0, -radius};
    m.bounds_max = {radius, 0, radius};
    return m;
}

void to_arrays(const Mesh& m, std::vector<float>& xyz, std::vector<int>& indices) {
    for (const Vertex& v : m.vertices) xyz.insert(xyz.end(), {v.position.x, v.position.y, v.position.z});
    for (std::uint32_t i : m.indices) indices.push_back(static_cast<int>(i));
}

Vec3 corner(const std::vector<float>& xyz, int i) {
    const auto k = static_cast<std::size_t>(i) * 3;
    return {xyz[k], xyz[k + 1], xyz[k + 2]};
}

// Summed area, and the up-facing share (normals of the cross product, y component).
const LooseTriangleLimits limits;

void survey(const std::vector<float>& xyz, const std::vector<int>& idx, double& area, double& up_area, float& worst_box) {
    area = up_area = 0;
    worst_box = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec3 a = corner(xyz, idx[t]), b = corner(xyz, idx[t + 1]), c = corner(xyz, idx[t + 2]);
        const Vec3 n = cross(b - a, c - a);
        const double s = 0.5 * n.length();
        area += s;
        if (n.y > 0) up_area += s;
        const float dx = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
        const float dz = std::max({a.z, b.z, c.z}) - std::min({a.z, b.z, c.z});
        // A box face over the limit is only allowed to a triangle that nearly fills it.
        if (dx * dz > limits.max_box_face && dx * dz > limits.looseness * s) worst_box = std::max(worst_box, dx * dz);
    }
}

TEST(LooseTriangles, AMapWideFanIsCutIntoPiecesThatFitTheirBoxesAndKeepTheirFaces) {
    std::vector<float> xyz;
    std::vector<int> idx;
    to_arrays(fan_disc(900, 256), xyz, idx);
    double area0 = 0, up0 = 0;
    float box0 = 0;
    survey(xyz, idx, area0, up0, box0);
    ASSERT_GT(box0, limits.max_box_face);   // the uncut fan is loose
    ASSERT_NEAR(up0, area0, 1e-6 * area0);
    const int added = split_loose_triangles(xyz, idx);
    EXPECT_GT(added, 0);
    // A bound on the growth: about ten pieces a slice.
    EXPECT_LT(idx.size() / 3, 256u * 16);
    double area = 0, up = 0;
    float box = 0;
    survey(xyz, idx, area, up, box);
    EXPECT_EQ(box, 0) << "a piece still has a loose box of " << box << " m²";
    EXPECT_NEAR(area, area0, 1e-4 * area0);
    EXPECT_NEAR(up, area, 1e-4 * area);   // every piece still faces up
}

TEST(LooseTriangles, AGridOfSquareCellsIsLeftAsItIs) {
    std::vector<float> xyz;
    std::vector<int> idx;
    to_arrays(grid_mesh(3500, 16), xyz, idx);   // 219 m cells: each triangle fills half its box
    const auto before = idx;
    EXPECT_EQ(split_loose_triangles(xyz, idx), 0);
    EXPECT_EQ(idx, before);
}

TEST(LooseTriangles, RaysMeetACutFanWhereTheDiscIs) {
    PhysicsRig rig;
    Scene& scene = rig.scene();
    GameObject& go = scene.create_object("Meadow");
    go.transform().set_position({-20, -0.5f, 40});
    {
        Scene::Batch batch(scene);
        go.add_component<MeshCollider>().mesh.mesh = std::make_shared<const Mesh>(fan_disc(893, 256));
    }
    rig.run_frames(2);
    int misses = 0;
    for (float x = -800; x <= 800; x += 37.3f)
        for (float z = -800; z <= 800; z += 41.9f) {
            const Vec3 p{x, 0, z};
            if ((p - Vec3{-20, 0, 40}).length() > 880) continue;
            RaycastHit hit;
            if (!raycast(scene, p + Vec3{0, 2, 0}, {0, -1, 0}, 5, hit)) {
                ++misses;
                continue;
            }
            EXPECT_NEAR(hit.point.y, -0.5f, 1e-3f) << x << "," << z;
            EXPECT_GT(hit.normal.y, 0.999f) << x << "," << z;
        }
    EXPECT_EQ(misses, 0);
}

struct CountTriangles final : btTriangleCallback {
    int count = 0;
    void processTriangle(btVector3*, int, int) override { ++count; }
};

TEST(LooseTriangles, ContactsSeeTheMeshsOwnTrianglesAndRaysFewOfTheCutOnes) {
    MeshCollider collider;
    collider.mesh.mesh = std::make_shared<const Mesh>(fan_disc(900, 256));
    auto shape = collider.make_shape({1, 1, 1});
    auto* mesh = dynamic_cast<btBvhTriangleMeshShape*>(shape.get());
    ASSERT_NE(mesh, nullptr);
    CountTriangles all;
    mesh->processAllTriangles(&all, btVector3(-1000, -1, -1000), btVector3(1000, 1, 1000));
    EXPECT_EQ(all.count, 256);
    // A wheel's ray 150 m from the middle: the uncut fan offers it about a quarter of its slices.
    std::vector<float> xyz;
    std::vector<int> idx;
    to_arrays(fan_disc(900, 256), xyz, idx);
    btTriangleIndexVertexArray arrays(static_cast<int>(idx.size() / 3), idx.data(), 3 * sizeof(int),
                                      static_cast<int>(xyz.size() / 3), xyz.data(), 3 * sizeof(float));
    btBvhTriangleMeshShape uncut(&arrays, true);
    const btVector3 from(100, 0.5f, 110), to(100, -0.5f, 110);
    CountTriangles offered, offered_uncut;
    mesh->performRaycast(&offered, from, to);
    uncut.performRaycast(&offered_uncut, from, to);
    EXPECT_GE(offered.count, 1);
    EXPECT_LT(offered.count * 2, offered_uncut.count);
}

}  // namespace
}  // namespace dl::test
