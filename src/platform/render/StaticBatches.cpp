/*
 * Collects opaque static renderers as self-contained parts and bakes them into world-space meshes.
 * Parts share a chunk when their ground cell, emissive colour and shadow flag agree; the material
 * colour is multiplied into the vertices, so it does not split chunks. The two source functions
 * read the scene, while merge() sees nothing but their result and replaces the chunks held before.
 */
#include "render/StaticBatches.h"

#include <cmath>
#include <map>
#include <tuple>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "render/MeshRenderer.h"

namespace dl {

bool StaticBatches::mergeable(const MeshRenderer& r) {
    return r.is_static() && r.mesh && !r.material().transparent;
}

namespace {

// The part shares ownership of the mesh, so the mesh outlives the renderer if need be.
StaticSource source_of(const MeshRenderer& r) {
    const Transform& t = r.transform();
    const Material& m = r.material();
    return {trs_matrix(t.position(), t.rotation(), t.lossy_scale()), t.lossy_scale(), r.mesh.mesh, m.color, m.emissive,
            r.cast_shadows};
}

// One inactive ancestor is enough to make the object inactive, hence the walk up to the root.
bool active_in_tree(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->game_object().active_self()) return false;
    return true;
}

}  // namespace

std::vector<StaticSource> StaticBatches::sources(const Scene& scene) {
    std::vector<StaticSource> out;
    // The render list is not tied to one scene, so each renderer's scene is compared first.
    for (MeshRenderer* r : render_registry().meshes.items())
        if (&r->game_object().scene() == &scene && mergeable(*r) && r->is_active_and_enabled()) out.push_back(source_of(*r));
    return out;
}

std::vector<StaticSource> StaticBatches::staged_sources(const Scene& staged) {
    std::vector<StaticSource> out;
    for (const auto& o : staged.objects()) {
        if (o->destroying() || !active_in_tree(*o)) continue;
        for (const auto& c : o->components())
            if (auto* r = c->as<MeshRenderer>(); r && r->enabled() && mergeable(*r)) out.push_back(source_of(*r));
    }
    return out;
}

void StaticBatches::merge(const std::vector<StaticSource>& parts) {
    chunks_.clear();
    using Key = std::tuple<int, int, float, float, float, float, bool>;
    // Gives a key's position in both chunks_ and building, which must grow together.
    std::map<Key, std::size_t> index;
    // The chunks hold their meshes as const, so the writable ones stay here until they are
    // finished.
    std::vector<std::shared_ptr<Mesh>> building;
    for (const StaticSource& part : parts) {
        const Mat4& model = part.model;
        const Mesh& src = *part.mesh;
        const Aabb box = transform_aabb(model, {src.bounds_min, src.bounds_max});
        // The centre alone picks the cell, so a part is never split. A centre at x = 130 falls in
        // cell 2 and one at -10 in cell -1; without floor, the latter would land in cell 0.
        const Vec3 c = box.center();
        const Color& color = part.color;
        const Color& emissive = part.emissive;
        // Cells far out (a prop at 1e30) share the outermost cell rather than overflow the cast.
        const Key key{truncate_to_int(std::floor(c.x / kCellSize)), truncate_to_int(std::floor(c.z / kCellSize)),
                      emissive.r, emissive.g, emissive.b, emissive.a, part.cast_shadows};
        auto [it, fresh] = index.try_emplace(key, chunks_.size());
        if (fresh) {
            StaticChunk chunk;
            // Starting from the first part's box keeps the world origin out of the bounds.
            chunk.bounds = box;
            chunk.emissive = emissive;
            chunk.cast_shadows = part.cast_shadows;
            chunks_.push_back(chunk);
            building.push_back(std::make_shared<Mesh>());
        }
        StaticChunk& chunk = chunks_[it->second];
        Mesh& out = *building[it->second];
        chunk.bounds.min = {std::min(chunk.bounds.min.x, box.min.x), std::min(chunk.bounds.min.y, box.min.y),
                            std::min(chunk.bounds.min.z, box.min.z)};
        chunk.bounds.max = {std::max(chunk.bounds.max.x, box.max.x), std::max(chunk.bounds.max.y, box.max.y),
                            std::max(chunk.bounds.max.z, box.max.z)};
        ++chunk.source_count;
        // Normals take the inverse scale so they stay square to their faces.
        const Vec3 s = part.scale;
        // The model matrix multiplies by the scale once more, so dividing by its square here
        // leaves the inverse: on an axis scaled by 2, 1/4 * 2 = 1/2. An axis of zero scale gives 0
        // instead of a division by zero.
        const Vec3 inv_sq{s.x != 0 ? 1 / (s.x * s.x) : 0, s.y != 0 ? 1 / (s.y * s.y) : 0, s.z != 0 ? 1 / (s.z * s.z) : 0};
        // Taken before this part's vertices are added: with 100 already there, its indices 0, 1, 2
        // become 100, 101, 102.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (const Vertex& v : src.vertices) {
            Vertex w;
            w.position = transform_point(model, v.position);
            w.normal = transform_vector(model, scale(v.normal, inv_sq)).normalized();
            w.color = {v.color.r * color.r, v.color.g * color.g, v.color.b * color.b, v.color.a * color.a};
            out.vertices.push_back(w);
        }
        for (std::uint32_t i : src.indices) out.indices.push_back(base + i);
    }
    // The bounds are complete once all the parts are in, so the meshes receive them last.
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        building[i]->bounds_min = chunks_[i].bounds.min;
        building[i]->bounds_max = chunks_[i].bounds.max;
        chunks_[i].mesh = std::move(building[i]);
    }
}

}  // namespace dl
