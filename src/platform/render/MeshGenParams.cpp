/*
 * Separates colour entries from a generator's recipe and reads them on request, reporting a bad
 * colour under its own key.
 */
#include "render/MeshGenParams.h"

#include "core/FieldTraits.h"

namespace dl {

detail::SplitSpec::SplitSpec(const Json& recipe, std::initializer_list<std::string_view> color_keys) : rest(recipe) {
    if (!rest.is_object()) return;
    for (auto key : color_keys) {
        auto it = rest.find(key);
        if (it == rest.end()) continue;
        colors.emplace(std::string(key), *it);
        rest.erase(it);
    }
}

// The order of the base classes matters: SplitSpec is built first, so rest is already stripped of
// colours when MeshParams receives it. The caller's recipe stays untouched.
ShapeParams::ShapeParams(const Json& recipe, std::initializer_list<std::string_view> color_keys)
    : detail::SplitSpec(recipe, color_keys), MeshParams(rest) {}

std::optional<Color> ShapeParams::given_color(std::string_view key) const {
    auto it = colors.find(key);
    if (it == colors.end()) return std::nullopt;
    try {
        return color_from_json(it->second);
    } catch (const std::exception& e) {
        fail(key, e.what());
    }
}

Color ShapeParams::color(std::string_view key, Color fallback) const { return given_color(key).value_or(fallback); }

}  // namespace dl
