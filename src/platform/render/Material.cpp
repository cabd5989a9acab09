/*
 * Reuses a live material whose current values match; the pool holds only weak pointers, so a
 * material still dies with its last outside owner.
 */
#include "render/Material.h"

#include <vector>

namespace dl {

std::shared_ptr<Material> shared_material_like(const Material& values) {
    static std::vector<std::weak_ptr<Material>> shared;
    std::erase_if(shared, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    for (auto& w : shared)
        if (auto m = w.lock(); m && *m == values) return m;
    auto made = std::make_shared<Material>(values);
    shared.push_back(made);
    return made;
}

}  // namespace dl
