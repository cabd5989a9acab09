#include "core/Modules.h"

#include <algorithm>

namespace dl {
namespace {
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
    auto list = factories();
    std::stable_sort(list.begin(), list.end(), [](const SystemFactory& a, const SystemFactory& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    return list;
}

}  // namespace dl
