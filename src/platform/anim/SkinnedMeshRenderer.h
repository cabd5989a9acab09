#pragma once
// A figure's skin: rigid pieces (generated meshes), each carried by one of the figure's bones,
// merged into one skinned mesh when the renderer wakes, with the bones' poses at that moment as
// the bind pose. Every frame, after animation and IK, the animation system refreshes the bone
// palette the renderer draws with.
#include <vector>

#include "content/MeshRef.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "render/SkinnedSurface.h"

namespace dl {

class SkinnedMeshRenderer final : public SkinnedSurface {
public:
    std::vector<Ref<Transform>> bones;  // at most kMaxSkinBones
    std::vector<MeshRef> pieces;        // each in the space of its bone
    std::vector<int> piece_bones;       // index into bones, one per piece
    std::vector<Vec3> piece_rotations;  // optional, one per piece: Euler degrees within the bone
    std::vector<float> piece_blend;     // optional, one per piece: how far the joint blends (m)

    void awake() override;

    // Recomputes the palette and the world bounds from the bones as they stand now.
    void refresh_pose();
    bool bound() const { return skin() != nullptr; }

private:
    bool bind();
    std::vector<Mat4> inverse_bind_;
    std::vector<Mat4> bone_world_;
};

}  // namespace dl
