/*
 * Builds one skinned mesh from a figure's bones and rigid pieces at wake, then turns the bones'
 * world poses into a matrix palette on each refresh. bind() checks the lists, records every bone's
 * pose relative to the renderer and hands the merged mesh to set_skin(); refresh_pose() combines
 * the current bone matrices with the inverses bind() kept. The two match bones by position in the
 * list, so bones must keep its order and length after waking.
 */
#include "anim/SkinnedMeshRenderer.h"

#include <string>

#include "anim/Skinning.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "render/MaterialField.h"

namespace dl {
namespace {

Mat4 world_matrix(const Transform& t) { return trs_matrix(t.position(), t.rotation(), t.lossy_scale()); }

}  // namespace

void SkinnedMeshRenderer::awake() {
    // After a failed bind there is no skin, so bound() is false and refresh_pose() returns at
    // once.
    if (!bind()) set_skin(nullptr);
    refresh_pose();
}

// Every check returns before inverse_bind_ or the skin is touched, so a failed call changes
// neither.
bool SkinnedMeshRenderer::bind() {
    auto fail = [&](const std::string& what) {
        log_once(describe() + "#bind", describe() + ": " + what + "; the figure is not drawn");
        return false;
    };
    if (bones.empty()) return fail("no bones");
    if (bones.size() > static_cast<std::size_t>(kMaxSkinBones))
        return fail(std::to_string(bones.size()) + " bones, more than the " + std::to_string(kMaxSkinBones) + " a skin can have");
    if (piece_bones.size() != pieces.size())
        return fail(std::to_string(pieces.size()) + " pieces but " + std::to_string(piece_bones.size()) + " piece_bones");
    if (!piece_blend.empty() && piece_blend.size() != pieces.size())
        return fail(std::to_string(pieces.size()) + " pieces but " + std::to_string(piece_blend.size()) + " piece_blend values");
    if (!piece_rotations.empty() && piece_rotations.size() != pieces.size())
        return fail(std::to_string(pieces.size()) + " pieces but " + std::to_string(piece_rotations.size()) + " piece_rotations");
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (!bones[i]) return fail("bones[" + std::to_string(i) + "] is missing");

    // Bind poses are taken relative to the renderer, which puts the merged mesh in its space. With
    // no turn or scale, a renderer at x = 10 and a bone at x = 12 give a bind offset of 2; a
    // vertex at 2 is then carried by 12 - 2 = 10 back to 12.
    const Mat4 to_skin = inverse(world_matrix(transform()));
    std::vector<Mat4> bind_pose;
    for (const auto& b : bones) bind_pose.push_back(to_skin * world_matrix(*b));
    std::vector<SkinPiece> list;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int bone = piece_bones[i];
        if (bone < 0 || bone >= static_cast<int>(bones.size()))
            return fail("piece_bones[" + std::to_string(i) + "] is " + std::to_string(bone) + ", not one of the " +
                        std::to_string(bones.size()) + " bones");
        if (!pieces[i]) return fail("pieces[" + std::to_string(i) + "] has no mesh");
        int parent = -1;
        const Transform* up = bones[static_cast<std::size_t>(bone)]->parent();
        // Only the direct parent counts. If it is not in bones, parent stays -1 and build_skin()
        // leaves the piece unblended.
        for (std::size_t k = 0; k < bones.size() && up; ++k)
            if (bones[k].get() == up) parent = static_cast<int>(k);
        const Quat turn = piece_rotations.empty() ? Quat::identity() : quat_from_euler(piece_rotations[i]);
        list.push_back({pieces[i].get(), turn, bone, parent, piece_blend.empty() ? 0.0f : piece_blend[i]});
    }
    inverse_bind_.clear();
    for (const Mat4& m : bind_pose) inverse_bind_.push_back(inverse(m));
    set_skin(std::make_shared<const SkinnedMesh>(build_skin(list, bind_pose)));
    return true;
}

void SkinnedMeshRenderer::refresh_pose() {
    if (!skin()) return;
    bone_world_.clear();
    for (const auto& b : bones) {
        if (!b) return;  // a bone was destroyed: keep the last pose
        bone_world_.push_back(world_matrix(*b));
    }
    skin_palette(bone_world_, inverse_bind_, palette_to_fill());
    // The bounds are worked out from the palette, so it has to be filled first.
    set_world_bounds(skinned_bounds(*skin(), palette()));
}

}  // namespace dl

DL_COMPONENT_AS(dl::SkinnedMeshRenderer, SkinnedMeshRenderer) {
    using dl::SkinnedMeshRenderer;
    t.field("bones", &SkinnedMeshRenderer::bones);
    t.field("pieces", &SkinnedMeshRenderer::pieces);
    t.field("piece_bones", &SkinnedMeshRenderer::piece_bones);
    t.field("piece_rotations", &SkinnedMeshRenderer::piece_rotations);
    t.field("piece_blend", &SkinnedMeshRenderer::piece_blend);
    t.property<std::shared_ptr<dl::Material>>(
        "material", [](const SkinnedMeshRenderer& r) { return r.shared_material(); },
        [](SkinnedMeshRenderer& r, std::shared_ptr<dl::Material> m) { r.set_material(std::move(m)); });
}
