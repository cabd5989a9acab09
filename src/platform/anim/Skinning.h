#pragma once
// Building a skinned mesh from rigid pieces carried by bones, the bone palette, and skinning on
// the CPU (what the renderer's vertex shader does, for tests and tools).
#include <memory>
#include <span>
#include <vector>

#include "render/Matrix.h"
#include "render/SkinnedMesh.h"

namespace dl {

// A piece of the figure: a mesh turned by `rotation` into its bone's own space. Vertices within `blend` of the bone's
// origin also follow the parent bone, half at the origin and fading to none at `blend`, so the
// surface bends smoothly at the joint.
struct SkinPiece {
    const Mesh* mesh = nullptr;
    Quat rotation;
    int bone = 0;
    int parent_bone = -1;  // -1: no blending
    float blend = 0;
};

// bind[i] is bone i's pose in the skin's space when the mesh is bound.
SkinnedMesh build_skin(std::span<const SkinPiece> pieces, std::span<const Mat4> bind);

// Palette entry i: bone i now, in the world, times the inverse of its bind pose.
void skin_palette(std::span<const Mat4> bone_world, std::span<const Mat4> inverse_bind, std::vector<Mat4>& out);

// The skinned vertex positions in the world, as the GPU computes them.
std::vector<Vec3> skin_positions(const SkinnedMesh& skin, std::span<const Mat4> palette);

// The world box around the skinned vertices.
Aabb skinned_bounds(const SkinnedMesh& skin, std::span<const Mat4> palette);

}  // namespace dl
