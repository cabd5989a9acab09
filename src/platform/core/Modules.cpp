/*
 * Collects system factories as they register and hands out a copy sorted by kSystemOrder.
 */
#include "core/Modules.h"

#include <algorithm>
#include <stdexcept>

namespace dl {
namespace {
// A local static exists from its first use, so factories can register during static initialization
// in whatever order that runs.
std::vector<SystemFactory>& factories() {
    static std::vector<SystemFactory> list;
    return list;
}
}  // namespace

bool register_system_factory(SystemFactory factory) {
    factories().push_back(std::move(factory));
    return true;
}

std::vector<SystemFactory> system_factories() {
    const auto place = [](const SystemFactory& f) {
        const auto found = std::find(kSystemOrder.begin(), kSystemOrder.end(), f.name);
        if (found == kSystemOrder.end())
            throw std::logic_error("the system \"" + f.name + "\" has no place in the engine's system order (core/Modules.h)");
        return found - kSystemOrder.begin();
    };
    auto list = factories();
    // Checked up front because sorting a single entry compares nothing and would let an unknown
    // name through.
    for (const auto& f : list) place(f);
    std::stable_sort(list.begin(), list.end(),
                     [&](const SystemFactory& a, const SystemFactory& b) { return place(a) < place(b); });
    return list;
}

}  // namespace dl
