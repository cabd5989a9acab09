#pragma once
// Parameters of the shape generators: MeshParams plus colours read under their own names and
// defaults ("color", "tyre_color", ...). MeshParams reads only one "color", white when absent, so
// the colour keys are taken out of the recipe before it sees the rest.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "content/MeshGenerators.h"
#include "content/MeshParams.h"

namespace dl {

namespace detail {
struct SplitSpec {
    SplitSpec(const Json& recipe, std::initializer_list<std::string_view> color_keys);
    Json rest;
    std::map<std::string, Json, std::less<>> colors;
};
}  // namespace detail

class ShapeParams : private detail::SplitSpec, public MeshParams {
public:
    // color_keys: every colour parameter the generator knows; the rest goes to MeshParams.
    ShapeParams(const Json& recipe, std::initializer_list<std::string_view> color_keys);
    ShapeParams(const ShapeParams&) = delete;
    ShapeParams& operator=(const ShapeParams&) = delete;

    Color color(std::string_view key, Color fallback) const;
    // The colour when the recipe gives one.
    std::optional<Color> given_color(std::string_view key) const;
};

}  // namespace dl
