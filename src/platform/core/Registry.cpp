#include "core/Registry.h"

#include <cmath>
#include <sstream>

namespace dl {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
    for (const auto& r : routines)
        if (r.name == n) return &r;
    return nullptr;
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
    by_type_[info->type] = info.get();
    by_name_[info->name] = std::move(info);
    merged_ = false;
}

void Registry::merge_bases() const {
    if (merged_) return;
    merged_ = true;
    // Bases may have bases of their own; merging in dependency order keeps it one pass per type.
    std::map<const TypeInfo*, bool> done;
    std::function<void(TypeInfo&)> merge = [&](TypeInfo& t) {
        if (done[&t]) return;
        done[&t] = true;
        for (auto b : t.bases) {
            auto it = by_type_.find(b);
            if (it == by_type_.end()) continue;
            merge(*it->second);
            for (const auto& f : it->second->fields)
                if (!t.field(f.name)) t.fields.push_back(f);
            for (const auto& o : it->second->operations)
                if (!t.operation(o.name)) t.operations.push_back(o);
            for (const auto& r : it->second->routines)
                if (!t.routine(r.name)) t.routines.push_back(r);
        }
    };
    for (auto& [name, info] : by_name_) merge(*info);
    for (auto& [name, info] : by_name_)
        for (FieldInfo& f : info->fields)
            if (f.kind_now) f.kind = f.kind_now();
}

const TypeInfo* Registry::find(std::string_view name) const {
    merge_bases();
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
    merge_bases();
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
    merge_bases();
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : by_name_) out.push_back(info.get());
    return out;
}

// ---- value conversions ----

namespace {
class NoResolver final : public RefResolver {
public:
    GameObject* resolve(std::string_view) const override { return nullptr; }
};

std::vector<float> numbers_from_text(const std::string& text) {
    std::vector<float> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        std::size_t used = 0;
        float v = 0;
        try {
            v = std::stof(part, &used);
        } catch (...) {
            return {};
        }
        while (used < part.size() && std::isspace(static_cast<unsigned char>(part[used]))) ++used;
        if (used != part.size()) return {};
        out.push_back(v);
    }
    return out;
}

std::vector<float> numbers(const Json& j, std::size_t min, std::size_t max, const char* what) {
    std::vector<float> v;
    if (j.is_array()) {
        for (const auto& e : j) {
            if (!e.is_number()) throw ValueError(std::string("expected ") + what + ", got an array with " + describe_json(e));
            v.push_back(e.get<float>());
        }
    } else if (j.is_string()) {
        v = numbers_from_text(j.get<std::string>());
    } else {
        throw ValueError(std::string("expected ") + what + ", got " + describe_json(j));
    }
    if (v.size() < min || v.size() > max) throw ValueError(std::string("expected ") + what + ", got " + j.dump());
    return v;
}
}  // namespace

const RefResolver& RefResolver::none() {
    static NoResolver none;
    return none;
}

std::string registered_name(std::type_index type) {
    if (const TypeInfo* t = Registry::instance().find(type)) return t->name;
    if (type == typeid(GameObject)) return "GameObject";
    std::string n = type.name();
    return n;
}

std::string describe_json(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number with a fraction";
        default: return j.is_number() ? "a number" : "an unknown value";
    }
}

void FieldTraits<int>::from_json(const Json& j, int& out, const RefResolver&) {
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) throw ValueError("number " + j.dump() + " is out of the int range");
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return;
        }
    }
    throw ValueError("expected a whole number, got " + (j.is_number() ? j.dump() : describe_json(j)));
}

int enum_from_json(const Json& j, const std::vector<std::string>& names) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<int>(i);
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        throw ValueError("\"" + s + "\" is not one of " + (list.empty() ? std::string("the allowed numbers") : list));
    }
    int v = 0;
    FieldTraits<int>::from_json(j, v, RefResolver::none());
    if (!names.empty() && (v < 0 || v >= static_cast<int>(names.size())))
        throw ValueError(std::to_string(v) + " is out of range 0.." + std::to_string(names.size() - 1));
    return v;
}

Vec3 vec3_from_json(const Json& j) {
    if (j.is_object()) {
        Vec3 v;
        v.x = j.value("x", 0.0f);
        v.y = j.value("y", 0.0f);
        v.z = j.value("z", 0.0f);
        return v;
    }
    auto n = numbers(j, 3, 3, "a vector [x, y, z]");
    return {n[0], n[1], n[2]};
}

Vec2 vec2_from_json(const Json& j) {
    if (j.is_object()) return {j.value("x", 0.0f), j.value("y", 0.0f)};
    auto n = numbers(j, 2, 2, "a vector [x, y]");
    return {n[0], n[1]};
}

Color color_from_json(const Json& j) {
    if (j.is_string() && j.get<std::string>().starts_with("#")) {
        Color c;
        if (!parse_hex_color(j.get<std::string>(), c)) throw ValueError("\"" + j.get<std::string>() + "\" is not a colour #RRGGBB or #RRGGBBAA");
        return c;
    }
    if (j.is_object()) return {j.value("r", 0.0f), j.value("g", 0.0f), j.value("b", 0.0f), j.value("a", 1.0f)};
    auto n = numbers(j, 3, 4, "a colour [r, g, b, a]");
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

}  // namespace dl
