// A square grid of ground with gentle height noise between 0 and "height", coloured by height in
// two greens. The noise is sampled where the patch will stand (its offset included), so patches
// laid side by side with the same seed meet without a step.
#include <cmath>
#include <array>
#include <cstdint>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {
namespace {

float lattice_value(std::uint32_t seed, int ix, int iz) {
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(ix) * 0x85EBCA6Bu ^ static_cast<std::uint32_t>(iz) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smoothly interpolated lattice noise in 0..1 with features `cell` metres apart.
float value_noise(std::uint32_t seed, float x, float z, float cell) {
    const float gx = x / cell, gz = z / cell;
    const float fx = std::floor(gx), fz = std::floor(gz);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    auto ease = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = ease(gx - fx), tz = ease(gz - fz);
    const float a = lerp(lattice_value(seed, ix, iz), lattice_value(seed, ix + 1, iz), tx);
    const float c = lerp(lattice_value(seed, ix, iz + 1), lattice_value(seed, ix + 1, iz + 1), tx);
    return lerp(a, c, tz);
}

float ground_height(std::uint32_t seed, float x, float z, float height) {
    return height * (0.65f * value_noise(seed, x, z, 14) + 0.35f * value_noise(seed + 1, x, z, 5));
}

}  // namespace

DL_MESH_GENERATOR(terrain_patch) {
    ShapeParams p(params, {"color", "high_color"});
    const float size = p.number("size", 40, 0.1f, 10000);
    const int resolution = p.integer("resolution", 16, 1, 256);
    const float height = p.number("height", 1.5f, 0, 1000);
    const auto seed = static_cast<std::uint32_t>(p.integer("seed", 0, 0, 1 << 30));
    const Color low = p.color("color", {0.3f, 0.52f, 0.22f});
    const Color high = p.color("high_color", {0.45f, 0.65f, 0.28f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(low);
    const float step = size / static_cast<float>(resolution);
    auto corner = [&](int i, int k) {
        const float x = -size * 0.5f + step * static_cast<float>(i);
        const float z = -size * 0.5f + step * static_cast<float>(k);
        return Vec3{x, ground_height(seed, x + offset.x, z + offset.z, height), z};
    };
    for (int i = 0; i < resolution; ++i)
        for (int k = 0; k < resolution; ++k) {
            const Vec3 a = corner(i, k), c = corner(i + 1, k), d = corner(i + 1, k + 1), e = corner(i, k + 1);
            for (const std::array<Vec3, 3>& tri : {std::array<Vec3, 3>{a, c, d}, std::array<Vec3, 3>{a, d, e}}) {
                const float mean = (tri[0].y + tri[1].y + tri[2].y) / 3;
                b.set_color(mean > 0.5f * height ? high : low);
                b.add_face(tri, Vec3::up());
            }
        }
    return b.finish(offset);
}

}  // namespace dl
