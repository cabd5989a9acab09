#pragma once
// Reads a generator's parameters with defaults and range checks. Every error is a ValueError
// naming the generator and the parameter ("box.size: ..."); check_all_used() refuses parameters
// the generator does not know, so a misspelt one is not silently ignored.
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "math/Math.h"

namespace dl {

class MeshParams {
public:
    explicit MeshParams(const nlohmann::json& recipe);

    float number(std::string_view key, float fallback, float min, float max);
    int integer(std::string_view key, int fallback, int min, int max);
    // Each component at least min.
    Vec3 vec3(std::string_view key, Vec3 fallback, float min = -1e9f);
    Vec2 vec2(std::string_view key, Vec2 fallback, float min = -1e9f);
    std::string choice(std::string_view key, std::string_view fallback, std::initializer_list<std::string_view> options);
    bool flag(std::string_view key, bool fallback);
    // Every generator's "color" (hex "#RRGGBB" or [r, g, b, a]; white by default) and "offset".
    Color color();
    Vec3 offset();

    [[noreturn]] void fail(std::string_view key, const std::string& message) const;
    void check_all_used() const;

private:
    const nlohmann::json* get(std::string_view key);
    const nlohmann::json& spec_;
    std::string generator_;
    std::set<std::string, std::less<>> used_;
};

}  // namespace dl
