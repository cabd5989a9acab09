/*
 * Turns a generator's JSON recipe into checked values. The typed readers go through get(), which
 * notes the key as known and finds its value; a missing key gives the caller's fallback, and a
 * value of the wrong kind or out of range ends in fail(). The set of known keys therefore fills up
 * as readers run, and check_all_used() compares the recipe with it, so it has to be called after
 * the last read. The recipe is held by reference and must outlive this object.
 */
#include "content/MeshParams.h"

#include "core/FieldTraits.h"

namespace dl {

namespace {
// Trims the padding std::to_string puts on a float: "0.500000" becomes "0.5", and "100.000000"
// loses its decimals and then the point. Stopping at the point keeps the zeros of the whole part,
// so the result is "100" and not "1".
std::string number_text(float v) {
    std::string s = std::to_string(v);
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
        const bool dot = s.back() == '.';
        s.pop_back();
        if (dot) break;
    }
    return s;
}
}  // namespace

MeshParams::MeshParams(const nlohmann::json& recipe) : spec_(recipe) {
    // "generator" names the recipe's kind and no reader asks for it, so it is marked as known
    // here; otherwise check_all_used() would refuse it.
    used_.insert("generator");
    if (recipe.is_object() && recipe.contains("generator") && recipe["generator"].is_string())
        generator_ = recipe["generator"].get<std::string>();
}

void MeshParams::fail(std::string_view key, const std::string& message) const {
    throw ValueError(generator_ + "." + std::string(key) + ": " + message);
}

const nlohmann::json* MeshParams::get(std::string_view key) {
    used_.insert(std::string(key));
    if (!spec_.is_object()) return nullptr;
    auto it = spec_.find(key);
    // A key that is present with the value null is still returned as a value, so the fallback
    // covers absent keys and not null ones. The pointer leads into the recipe itself.
    return it == spec_.end() ? nullptr : &*it;
}

float MeshParams::number(std::string_view key, float fallback, float min, float max) {
    const auto* j = get(key);
    if (!j) return fallback;
    float v = 0;
    try {
        v = float_from_json(*j);
    } catch (const ValueError& e) {
        fail(key, e.what());
    }
    // Negating the whole test also refuses NaN, which fails both comparisons. The fallback
    // returned above is not held to the range.
    if (!(v >= min && v <= max)) fail(key, j->dump() + " is outside " + number_text(min) + ".." + number_text(max));
    return v;
}

int MeshParams::integer(std::string_view key, int fallback, int min, int max) {
    const auto* j = get(key);
    if (!j) return fallback;
    int v = 0;
    try {
        FieldTraits<int>::from_json(*j, v, RefResolver::none());
    } catch (const ValueError& e) {
        fail(key, e.what());
    }
    if (v < min || v > max) fail(key, std::to_string(v) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    return v;
}

Vec3 MeshParams::vec3(std::string_view key, Vec3 fallback, float min) {
    const auto* j = get(key);
    if (!j) return fallback;
    Vec3 v;
    try {
        v = vec3_from_json(*j);
    } catch (const std::exception& e) {
        fail(key, e.what());
    }
    if (v.x < min || v.y < min || v.z < min) fail(key, "every value must be at least " + number_text(min) + ", got " + j->dump());
    return v;
}

Vec2 MeshParams::vec2(std::string_view key, Vec2 fallback, float min) {
    const auto* j = get(key);
    if (!j) return fallback;
    Vec2 v;
    try {
        v = vec2_from_json(*j);
    } catch (const std::exception& e) {
        fail(key, e.what());
    }
    if (v.x < min || v.y < min) fail(key, "every value must be at least " + number_text(min) + ", got " + j->dump());
    return v;
}

std::string MeshParams::choice(std::string_view key, std::string_view fallback, std::initializer_list<std::string_view> options) {
    const auto* j = get(key);
    if (!j) return std::string(fallback);
    std::string list;
    for (auto o : options) list += (list.empty() ? "\"" : ", \"") + std::string(o) + "\"";
    if (!j->is_string()) fail(key, "expected one of " + list + ", got " + describe_json(*j));
    const std::string v = j->get<std::string>();
    for (auto o : options)
        if (o == v) return v;
    fail(key, "\"" + v + "\" is not one of " + list);
}

bool MeshParams::flag(std::string_view key, bool fallback) {
    const auto* j = get(key);
    if (!j) return fallback;
    if (!j->is_boolean()) fail(key, "expected true or false, got " + describe_json(*j));
    return j->get<bool>();
}

Color MeshParams::color() {
    const auto* j = get("color");
    if (!j) return Color::white();
    try {
        return color_from_json(*j);
    } catch (const std::exception& e) {
        fail("color", e.what());
    }
}

Vec3 MeshParams::offset() { return vec3("offset", Vec3::zero()); }

void MeshParams::check_all_used() const {
    if (!spec_.is_object()) return;
    for (auto it = spec_.begin(); it != spec_.end(); ++it)
        if (!used_.contains(it.key())) throw ValueError(generator_ + ": unknown parameter \"" + it.key() + "\"");
}

}  // namespace dl
