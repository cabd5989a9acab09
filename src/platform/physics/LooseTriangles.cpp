/*
 * Cuts triangles whose bounding boxes are much larger than themselves into smaller ones covering
 * the same surface. Each input triangle goes onto a work stack; a loose piece is halved at the
 * midpoint of its longest edge and both halves go back, while the others move to the output list.
 * New vertices are appended to xyz, so existing indices stay valid. Indices must already lie
 * within the vertex array, as nothing here checks them.
 */
#include "physics/LooseTriangles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace dl {
namespace {

struct P {
    float x, y, z;
};

P at(const std::vector<float>& xyz, int i) {
    const auto k = static_cast<std::size_t>(i) * 3;
    return {xyz[k], xyz[k + 1], xyz[k + 2]};
}

float sqr_distance(P a, P b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z); }

bool loose(P a, P b, P c, const LooseTriangleLimits& limits) {
    const float dx = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
    const float dy = std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y});
    const float dz = std::max({a.z, b.z, c.z}) - std::min({a.z, b.z, c.z});
    // The largest face serves as the box's size because a flat, axis-aligned triangle has a box of
    // zero volume.
    const float face = std::max({dx * dy, dy * dz, dx * dz});
    if (!(face > limits.max_box_face)) return false;
    const P u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const P n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float area = 0.5f * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A right triangle with legs of 200 has a face of 40000 but an area of 20000, so at the
    // default looseness it stays whole (40000 < 80000). A sliver with the same face and an area of
    // 1000 is cut.
    return face > limits.looseness * area;
}

}  // namespace

int split_loose_triangles(std::vector<float>& xyz, std::vector<int>& indices, const LooseTriangleLimits& limits) {
    // Deep enough for a slice 2^16 times longer than the largest box face allows, and a bound on
    // the work whatever the mesh.
    constexpr int kMaxDepth = 32;
    std::unordered_map<std::uint64_t, int> midpoints;
    auto midpoint = [&](int i, int j) {
        // The smaller index goes in the high half, so edge 3-7 and edge 7-3 find the same
        // midpoint, whichever triangle asks first.
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(i, j))) << 32) |
                                  static_cast<std::uint32_t>(std::max(i, j));
        const auto [it, added] = midpoints.try_emplace(key, static_cast<int>(xyz.size() / 3));
        if (added) {
            // The corners are copied out before the insert, which may reallocate xyz.
            const P a = at(xyz, i), b = at(xyz, j);
            xyz.insert(xyz.end(), {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f});
        }
        return it->second;
    };
    struct Work {
        std::array<int, 3> v;
        int depth;
    };
    std::vector<int> out;
    out.reserve(indices.size());
    std::vector<Work> stack;
    const std::size_t original = indices.size() / 3;
    for (std::size_t t = 0; t < original; ++t) {
        stack.push_back({{indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2]}, 0});
        while (!stack.empty()) {
            const Work w = stack.back();
            stack.pop_back();
            const P p[3] = {at(xyz, w.v[0]), at(xyz, w.v[1]), at(xyz, w.v[2])};
            // Pieces at the depth limit are kept however loose they are, so the loop ends even for
            // corners that halving cannot bring together.
            if (w.depth >= kMaxDepth || !loose(p[0], p[1], p[2], limits)) {
                out.insert(out.end(), w.v.begin(), w.v.end());
                continue;
            }
            // The longest edge runs from corner e to corner e+1; the pieces keep the winding.
            int e = 0;
            float longest = -1;
            for (int k = 0; k < 3; ++k) {
                const float d = sqr_distance(p[k], p[(k + 1) % 3]);
                if (d > longest) longest = d, e = k;
            }
            const int a = w.v[static_cast<std::size_t>(e)], b = w.v[static_cast<std::size_t>((e + 1) % 3)],
                      c = w.v[static_cast<std::size_t>((e + 2) % 3)];
            const int m = midpoint(a, b);
            stack.push_back({{m, b, c}, w.depth + 1});
            stack.push_back({{a, m, c}, w.depth + 1});
        }
    }
    // Each cut turns one triangle into two, so this is also the number of cuts; zero means that
    // xyz was not extended.
    const int added = static_cast<int>(out.size() / 3) - static_cast<int>(original);
    indices = std::move(out);
    return added;
}

}  // namespace dl
