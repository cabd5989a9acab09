#pragma once
// The data of a skinned mesh: the mesh in its bind pose and, for every vertex, the bones it
// follows and how much.
#include <array>
#include <cstdint>
#include <vector>

#include "content/Mesh.h"

namespace dl {

inline constexpr int kMaxSkinBones = 32;  // the length of the shader's palette

struct SkinInfluence {
    std::array<std::uint8_t, 4> bones{};
    std::array<float, 4> weights{};  // they sum to 1
};

struct SkinnedMesh {
    Mesh mesh;                              // the bind pose, in the surface's own space
    std::vector<SkinInfluence> influences;  // one per vertex of the mesh
    int bone_count = 0;
};

}  // namespace dl
