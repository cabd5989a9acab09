/*
 * Merges rigid pieces into one mesh in the skin's space, giving each vertex its own entry of bone
 * indices and weights, and then poses that mesh with a palette of matrices. build_skin() bakes the
 * pieces in through their bones' bind poses; skin_palette() makes the matrices that undo those
 * bind poses and apply the current ones. skin_positions() and skinned_bounds() take that palette,
 * whose order must be that of the bind list, since the influences store indices into it.
 */
#include "anim/Skinning.h"

#include <algorithm>
#include <limits>

namespace dl {
namespace {

// Sums the bone matrices by weight, starting from all zeros. Slots with zero weight are skipped,
// so their bone index is never looked up in the palette.
Mat4 weighted(const SkinInfluence& in, std::span<const Mat4> palette) {
    Mat4 m;
    m.m.fill(0);
    for (int k = 0; k < 4; ++k) {
        const float w = in.weights[static_cast<std::size_t>(k)];
        if (w == 0) continue;
        const Mat4& b = palette[in.bones[static_cast<std::size_t>(k)]];
        for (std::size_t i = 0; i < 16; ++i) m.m[i] += b.m[i] * w;
    }
    return m;
}

// The bottom row is ignored and nothing is divided by w, which suits affine matrices blended with
// weights that add up to 1.
Vec3 affine_point(const Mat4& m, Vec3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

}  // namespace

SkinnedMesh build_skin(std::span<const SkinPiece> pieces, std::span<const Mat4> bind) {
    SkinnedMesh skin;
    skin.bone_count = static_cast<int>(bind.size());
    Mesh& out = skin.mesh;
    for (const SkinPiece& piece : pieces) {
        // A skipped piece adds neither vertices nor influences, so the two lists stay parallel.
        if (!piece.mesh || piece.bone < 0 || piece.bone >= skin.bone_count) continue;
        const Mat4& to_skin = bind[static_cast<std::size_t>(piece.bone)];
        // Piece indices count from the piece's own first vertex. After 100 merged vertices, index
        // 3 becomes 103.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        const bool blends = piece.parent_bone >= 0 && piece.parent_bone < skin.bone_count && piece.blend > 0;
        for (const Vertex& v : piece.mesh->vertices) {
            const Vec3 at = piece.rotation * v.position;
            out.vertices.push_back({affine_point(to_skin, at), transform_vector(to_skin, piece.rotation * v.normal).normalized(), v.color});
            SkinInfluence in;
            in.bones[0] = static_cast<std::uint8_t>(piece.bone);
            in.weights[0] = 1;
            if (blends) {
                // With a blend of 0.1, a vertex at the bone's origin gives the parent 0.5, one at
                // 0.05 gives it 0.25, and one at 0.1 or beyond gives it nothing. The unturned
                // position will do, as a rotation keeps its length.
                const float parent = 0.5f * (1 - clamp01(v.position.length() / piece.blend));
                in.bones[1] = static_cast<std::uint8_t>(piece.parent_bone);
                in.weights[0] = 1 - parent;
                in.weights[1] = parent;
            }
            skin.influences.push_back(in);
        }
        for (std::uint32_t i : piece.mesh->indices) out.indices.push_back(base + i);
    }
    Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // The box starts inside out, so the first vertex sets both corners.
    Vec3 hi = -lo;
    for (const Vertex& v : out.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    if (out.vertices.empty()) lo = hi = Vec3::zero();
    out.bounds_min = lo;
    out.bounds_max = hi;
    return skin;
}

void skin_palette(std::span<const Mat4> bone_world, std::span<const Mat4> inverse_bind, std::vector<Mat4>& out) {
    // Lists of unequal length are cut to the shorter one, so neither is read past its end.
    const std::size_t n = std::min(bone_world.size(), inverse_bind.size());
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = bone_world[i] * inverse_bind[i];
}

std::vector<Vec3> skin_positions(const SkinnedMesh& skin, std::span<const Mat4> palette) {
    std::vector<Vec3> out;
    out.reserve(skin.mesh.vertices.size());
    for (std::size_t i = 0; i < skin.mesh.vertices.size(); ++i)
        out.push_back(affine_point(weighted(skin.influences[i], palette), skin.mesh.vertices[i].position));
    return out;
}

// Each bone's share of the bind box, moved by its palette matrix: a box that holds every vertex
// however the bones turn, without skinning them one by one each frame.
Aabb skinned_bounds(const SkinnedMesh& skin, std::span<const Mat4> palette) {
    const Aabb bind{skin.mesh.bounds_min, skin.mesh.bounds_max};
    Aabb box{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};
    // Each matrix moves the whole bind box, so the result is roomy rather than tight. A blended
    // vertex is a weighted average of where its bones would put it, and so stays within the union.
    for (const Mat4& m : palette) {
        const Aabb b = transform_aabb(m, bind);
        box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y), std::min(box.min.z, b.min.z)};
        box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y), std::max(box.max.z, b.max.z)};
    }
    if (palette.empty()) box = bind;
    return box;
}

}  // namespace dl
