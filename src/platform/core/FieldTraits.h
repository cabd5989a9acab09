#pragma once
// How each kind of registered field converts to and from JSON. Wrong values throw ValueError with
// a message in the user's terms; the caller adds the file, object path and field.
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameObject.h"
#include "math/Math.h"

namespace dl {

struct ValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns a reference path from content or the console into an object, and checks the names of
// templates and scenes that fields hold. Checks throw ValueError saying what is wrong.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* resolve(std::string_view path) const = 0;
    // The default knows no content and takes every name; the content loader checks them.
    virtual void check_template(std::string_view /*name*/) const {}
    virtual void check_scene(std::string_view /*name*/) const {}
    // A resolver that knows no objects (for values that hold no references).
    static const RefResolver& none();
};

// Values nested deeper than this are refused before anything copies or prints them (both
// recurse); no field needs more than a few levels.
inline constexpr int kMaxValueDepth = 32;
// True when the value has containers nested deeper than max_depth (walked without recursion).
bool json_deeper_than(const nlohmann::json& j, int max_depth);
// The value for a message: short values as written, anything long or nested by its kind.
std::string shown_json(const nlohmann::json& j);
// A finite number within float range; NaN, infinities and 1e39 are refused.
float float_from_json(const nlohmann::json& j);

// The registered name of a type, or a readable fallback.
std::string registered_name(std::type_index type);
// JSON type for messages: "a number", "a string", ...
std::string describe_json(const nlohmann::json& j);
int enum_from_json(const nlohmann::json& j, const std::vector<std::string>& names);
Vec3 vec3_from_json(const nlohmann::json& j);
Vec2 vec2_from_json(const nlohmann::json& j);
Color color_from_json(const nlohmann::json& j);

template <class F, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "bool"; }
    static nlohmann::json to_json(bool v) { return v; }
    static void from_json(const nlohmann::json& j, bool& out, const RefResolver&) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) out = j.get<long long>() == 1;
        else throw ValueError("expected true or false, got " + describe_json(j));
    }
};

template <>
struct FieldTraits<int> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "int"; }
    static nlohmann::json to_json(int v) { return v; }
    static void from_json(const nlohmann::json& j, int& out, const RefResolver&);
};

template <>
struct FieldTraits<float> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "float"; }
    static nlohmann::json to_json(float v) { return static_cast<double>(v); }
    static void from_json(const nlohmann::json& j, float& out, const RefResolver&) {
        out = float_from_json(j);
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "string"; }
    static nlohmann::json to_json(const std::string& v) { return v; }
    static void from_json(const nlohmann::json& j, std::string& out, const RefResolver&) {
        if (!j.is_string()) throw ValueError("expected a string, got " + describe_json(j));
        out = j.get<std::string>();
    }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "vec3"; }
    static nlohmann::json to_json(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
    static void from_json(const nlohmann::json& j, Vec3& out, const RefResolver&) { out = vec3_from_json(j); }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "vec2"; }
    static nlohmann::json to_json(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
    static void from_json(const nlohmann::json& j, Vec2& out, const RefResolver&) { out = vec2_from_json(j); }
};

template <>
struct FieldTraits<Color> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "color"; }
    static nlohmann::json to_json(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
    static void from_json(const nlohmann::json& j, Color& out, const RefResolver&) { out = color_from_json(j); }
};

// Enum fields are registered with their names (TypeBuilder::field(name, member, names)), so
// content is checked against them; an enum without names has no traits on purpose.

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool holds_references = true;
    static std::string kind() { return "ref<" + registered_name(typeid(T)) + ">"; }
    static nlohmann::json to_json(const Ref<T>& r) {
        T* t = r.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return t->path();
        else return t->game_object().path();
    }
    static void from_json(const nlohmann::json& j, Ref<T>& out, const RefResolver& resolver) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            out.reset();
            return;
        }
        if (!j.is_string()) throw ValueError("expected a path, got " + describe_json(j));
        const std::string path = j.get<std::string>();
        GameObject* go = resolver.resolve(path);
        if (!go) throw ValueError("no object at path \"" + path + "\"");
        if constexpr (std::is_same_v<T, GameObject>) {
            out = Ref<T>(go);
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = Ref<T>(&go->transform());
        } else {
            T* c = go->get_component<T>();
            if (!c) throw ValueError("object at path \"" + path + "\" has no " + registered_name(typeid(T)));
            out = Ref<T>(c);
        }
    }
};

template <class X>
struct FieldTraits<std::vector<X>> {
    static constexpr bool holds_references = FieldTraits<X>::holds_references;
    static std::string kind() { return "array<" + FieldTraits<X>::kind() + ">"; }
    static nlohmann::json to_json(const std::vector<X>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& x : v) a.push_back(FieldTraits<X>::to_json(x));
        return a;
    }
    static void from_json(const nlohmann::json& j, std::vector<X>& out, const RefResolver& r) {
        if (!j.is_array()) throw ValueError("expected an array, got " + describe_json(j));
        std::vector<X> result(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                X value{};
                FieldTraits<X>::from_json(j[i], value, r);
                result[i] = std::move(value);
            } catch (const ValueError& e) {
                const std::string msg = e.what();
                throw ValueError("[" + std::to_string(i) + "]" + (msg.starts_with("[") ? "" : ": ") + msg);
            }
        }
        out = std::move(result);
    }
};

// std::vector<bool> has no addressable elements; handled on its own.
template <>
struct FieldTraits<std::vector<bool>> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "array<bool>"; }
    static nlohmann::json to_json(const std::vector<bool>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (bool x : v) a.push_back(x);
        return a;
    }
    static void from_json(const nlohmann::json& j, std::vector<bool>& out, const RefResolver& r) {
        if (!j.is_array()) throw ValueError("expected an array, got " + describe_json(j));
        std::vector<bool> result;
        for (std::size_t i = 0; i < j.size(); ++i) {
            bool b = false;
            try {
                FieldTraits<bool>::from_json(j[i], b, r);
            } catch (const ValueError& e) {
                throw ValueError("[" + std::to_string(i) + "]: " + e.what());
            }
            result.push_back(b);
        }
        out = std::move(result);
    }
};

}  // namespace dl
