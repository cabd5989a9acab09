/*
 * Turns a scene or a single object into JSON by walking the tree depth first. dump_scene calls
 * dump_object for each root, and dump_object calls itself for the children, so the result nests as
 * deep as the scene does. Field values pass through tidy_floats, which shortens floats, and then
 * through ordered, which copies them into the order-keeping type of the result.
 */
#include "app/ObjectDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/Registry.h"

namespace dl {
namespace {

using Ordered = nlohmann::ordered_json;

// Copies recursively. Object keys arrive sorted, as Json keeps them, and stay so. Signed and
// unsigned numbers are read apart so that neither range is cut.
Ordered ordered(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            Ordered o = Ordered::object();
            for (const auto& [k, v] : value.items()) o[k] = ordered(v);
            return o;
        }
        case Json::value_t::array: {
            Ordered a = Ordered::array();
            for (const auto& v : value) a.push_back(ordered(v));
            return a;
        }
        case Json::value_t::string: return value.get<std::string>();
        case Json::value_t::boolean: return value.get<bool>();
        case Json::value_t::number_integer: return value.get<std::int64_t>();
        case Json::value_t::number_unsigned: return value.get<std::uint64_t>();
        case Json::value_t::number_float: return value.get<double>();
        default: return nullptr;
    }
}

}  // namespace

Json tidy_floats(Json value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        const float f = static_cast<float>(d);
        // A double that no float equals, such as 0.1 itself, was not widened from one and stays as
        // it is. The float 0.1, widened to 0.10000000149011612, passes, is written as 0.1 and read
        // back as the double 0.1.
        if (!std::isfinite(d) || static_cast<double>(f) != d) return value;
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
        if (ec != std::errc()) return value;
        *end = '\0';
        return std::strtod(buf, nullptr);
    }
    if (value.is_array() || value.is_object())
        for (auto& e : value) e = tidy_floats(std::move(e));
    return value;
}

Ordered dump_object(const GameObject& object) {
    Ordered o = Ordered::object();
    o["name"] = object.name();
    o["tag"] = object.tag();
    o["active"] = object.active_self();
    const Vec3 p = object.transform().position();
    o["position"] = ordered(tidy_floats(Json::array({p.x, p.y, p.z})));
    Ordered components = Ordered::array();
    for (const auto& c : object.components()) {
        Ordered entry = Ordered::object();
        entry["type"] = c->type_name();
        Ordered fields = Ordered::object();
        // A component without type data is still listed, with empty fields.
        if (const TypeInfo* info = c->type_info())
            for (const FieldInfo& f : info->fields) fields[f.name] = ordered(tidy_floats(f.get(*c)));
        entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    o["components"] = std::move(components);
    Ordered children = Ordered::array();
    for (const Transform* child : object.transform().children()) children.push_back(dump_object(child->game_object()));
    o["children"] = std::move(children);
    return o;
}

Ordered dump_scene(const Scene& scene) {
    Ordered o = Ordered::object();
    o["scene"] = scene.name();
    Ordered roots = Ordered::array();
    for (const GameObject* root : scene.roots()) roots.push_back(dump_object(*root));
    o["objects"] = std::move(roots);
    return o;
}

}  // namespace dl
