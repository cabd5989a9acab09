/*
 * Keeps the registered type descriptions and turns JSON or console text into checked C++ values.
 * Descriptions come in through insert, which files them by name and by C++ type; the next lookup
 * folds base members into derived types before it answers, so callers see complete member lists.
 * The conversions below throw ValueError with a message that quotes or describes the bad value.
 * Vector and colour parts share one finite, in-range rule for floats, while enum indices go
 * through the int conversion.
 */
#include "core/Registry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace dl {

// The result points into the fields vector, so it goes stale if that vector grows, as it can when
// bases are merged.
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

// Only a string argument that names a scene is looked up; any other kind passes here and is left
// to the operation's own conversion.
void OperationInfo::check_names(const Json& argument, const RefResolver& resolver) const {
    if (names == ArgNames::Scene && argument.is_string()) resolver.check_scene(argument.get<std::string>());
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
    for (const auto& r : routines)
        if (r.name == n) return &r;
    return nullptr;
}

// A function-local static is built on first use, so static initialisers can register types
// whatever order they run in.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
    // The type index borrows the pointer while by_name_ owns the object, so it has to be read
    // before ownership moves on the next line.
    by_type_[info->type] = info.get();
    by_name_[info->name] = std::move(info);
    // A type added after a lookup forces another merge. Repeating it is harmless, since members
    // already present are skipped by name.
    merged_ = false;
}

void Registry::merge_bases() const {
    if (merged_) return;
    // Set before the work, because computing a kind may call registered_name, whose lookup comes
    // back into this function and must return at once.
    merged_ = true;
    // Bases may have bases of their own; merging in dependency order keeps it one pass per type.
    std::map<const TypeInfo*, bool> done;
    // Completes a type's bases before copying from them. If C inherits B and B inherits A, merging
    // C first gives B the members of A, then C takes both sets from B. Marking the type done
    // before descending also stops a cycle of bases from recursing forever.
    std::function<void(TypeInfo&)> merge = [&](TypeInfo& t) {
        if (done[&t]) return;
        done[&t] = true;
        for (auto b : t.bases) {
            auto it = by_type_.find(b);
            // A base that was not registered itself is passed over without an error.
            if (it == by_type_.end()) continue;
            merge(*it->second);
            // The type's own member wins over a base member of the same name, and an earlier
            // listed base wins over a later one.
            for (const auto& f : it->second->fields)
                if (!t.field(f.name)) t.fields.push_back(f);
            for (const auto& o : it->second->operations)
                if (!t.operation(o.name)) t.operations.push_back(o);
            for (const auto& r : it->second->routines)
                if (!t.routine(r.name)) t.routines.push_back(r);
        }
    };
    for (auto& [name, info] : by_name_) merge(*info);
    // Runs after all merging, so copied fields get their kind refreshed as well.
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

// Ordered by name, because it walks the name map, not by registration.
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

// "x,y,z" from the console or content. strtof takes "nan" and "inf" and says nothing of
// overflow, so every part goes through the same finite, in-range check as a JSON number.
std::vector<float> numbers_from_text(const std::string& text) {
    std::vector<float> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        const char* begin = part.c_str();
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        // An empty or non-numeric part voids the whole text: "1,,2" and "1,x,2" both give an empty
        // list, which the count check in numbers then refuses.
        if (end == begin) return {};
        while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
        if (*end != '\0') return {};
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) throw ValueError("\"" + part + "\" is not a finite number in float range");
        out.push_back(static_cast<float>(v));
    }
    return out;
}

// Reads an array or comma-separated text and guarantees between min and max entries, so callers
// may index up to min without checking.
std::vector<float> numbers(const Json& j, std::size_t min, std::size_t max, const char* what) {
    std::vector<float> v;
    if (j.is_array()) {
        for (const auto& e : j) {
            if (!e.is_number()) throw ValueError(std::string("expected ") + what + ", got an array with " + describe_json(e));
            v.push_back(float_from_json(e));
        }
    } else if (j.is_string()) {
        v = numbers_from_text(j.get<std::string>());
    } else {
        throw ValueError(std::string("expected ") + what + ", got " + describe_json(j));
    }
    // Also catches unreadable text, which arrives as zero numbers; the message shows the original
    // value.
    if (v.size() < min || v.size() > max) throw ValueError(std::string("expected ") + what + ", got " + shown_json(j));
    return v;
}

// {"x": 1, "y": 2}: the named parts, each a checked number, nothing else.
float named_part(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    try {
        return float_from_json(*it);
    } catch (const ValueError& e) {
        // Puts the part's key in front, so the message tells which of the parts was wrong.
        throw ValueError(std::string(key) + ": " + e.what());
    }
}

// Refuses misspelt keys, which named_part would otherwise silently replace by the fallback. The
// length test matters: "xy" starts with an allowed letter but is no part.
void only_parts(const Json& j, std::string_view allowed) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key().size() != 1 || allowed.find(it.key()[0]) == std::string_view::npos)
            throw ValueError("unknown part \"" + it.key() + "\"");
}
}  // namespace

// For conversions that take a resolver but hold no references; it resolves every name to null.
const RefResolver& RefResolver::none() {
    static NoResolver none;
    return none;
}

std::string registered_name(std::type_index type) {
    if (const TypeInfo* t = Registry::instance().find(type)) return t->name;
    if (type == typeid(GameObject)) return "GameObject";
    // The last resort is the implementation's own type name, which differs between compilers and
    // is fit for messages only.
    std::string n = type.name();
    return n;
}

// Uses its own stack instead of recursion, so deeply nested input cannot exhaust the call stack. A
// scalar has depth 0 and each container adds one: with max_depth 1, [1] passes and [[1]] or [[]]
// is too deep.
bool json_deeper_than(const Json& j, int max_depth) {
    // Containers still to look into, with their depth; the values stay where they are.
    std::vector<std::pair<const Json*, int>> todo{{&j, 0}};
    while (!todo.empty()) {
        const auto [value, depth] = todo.back();
        todo.pop_back();
        if (!value->is_structured()) continue;
        if (depth + 1 > max_depth) return true;
        for (const auto& child : *value)
            if (child.is_structured()) todo.emplace_back(&child, depth + 1);
    }
    return false;
}

// Text for error messages: the value itself if its dump fits in 80 characters, otherwise just its
// kind, so a message stays short whatever the content holds.
std::string shown_json(const Json& j) {
    constexpr std::size_t kLongest = 80;
    if (!j.is_structured()) {
        std::string s = j.dump();
        return s.size() <= kLongest ? s : describe_json(j);
    }
    // Only flat, short containers are written out; printing recurses.
    if (j.size() > 16) return describe_json(j);
    for (const auto& e : j)
        if (e.is_structured()) return describe_json(j);
    std::string s = j.dump();
    return s.size() <= kLongest ? s : describe_json(j);
}

float float_from_json(const Json& j) {
    if (!j.is_number()) throw ValueError("expected a number, got " + describe_json(j));
    const double d = j.get<double>();
    // Checked before the cast, since converting a double beyond the float range is undefined. 1e39
    // is a fine double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) throw ValueError("number " + j.dump() + " is outside the float range");
    return static_cast<float>(d);
}

std::string describe_json(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number with a fraction";
        // Signed and unsigned integers land here together.
        default: return j.is_number() ? "a number" : "an unknown value";
    }
}

// Leaves out untouched when it throws.
void FieldTraits<int>::from_json(const Json& j, int& out, const RefResolver&) {
    // Has to come first: read as a signed 64-bit value, 18446744073709551615 would turn into -1
    // and pass the range test below.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
        throw ValueError("number " + j.dump() + " is out of the int range");
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) throw ValueError("number " + j.dump() + " is out of the int range");
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A float is taken only if it is whole and fits: 3.0 becomes 3, while 3.5 and 1e10 fall
        // through to the error. The range test precedes the cast, which would be undefined outside
        // it.
        if (std::isfinite(d) && std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return;
        }
    }
    throw ValueError("expected a whole number, got " + (j.is_number() ? j.dump() : describe_json(j)));
}

// Accepts an exact, case-sensitive name or an index. With names Off and On, "On" gives 1 and the
// number 2 is refused as outside 0..1. With no names, any int passes and every string is refused.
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

// Parts left out of an object are 0, so {"y": 2} is (0, 2, 0); an array or text needs exactly
// three numbers.
Vec3 vec3_from_json(const Json& j) {
    if (j.is_object()) {
        only_parts(j, "xyz");
        return {named_part(j, "x", 0), named_part(j, "y", 0), named_part(j, "z", 0)};
    }
    auto n = numbers(j, 3, 3, "a vector [x, y, z]");
    return {n[0], n[1], n[2]};
}

Vec2 vec2_from_json(const Json& j) {
    if (j.is_object()) {
        only_parts(j, "xy");
        return {named_part(j, "x", 0), named_part(j, "y", 0)};
    }
    auto n = numbers(j, 2, 2, "a vector [x, y]");
    return {n[0], n[1]};
}

Color color_from_json(const Json& j) {
    // Tested before the general path, which would try to read the hex text as comma-separated
    // numbers.
    if (j.is_string() && j.get<std::string>().starts_with("#")) {
        Color c;
        if (!parse_hex_color(j.get<std::string>(), c)) throw ValueError("\"" + j.get<std::string>() + "\" is not a colour #RRGGBB or #RRGGBBAA");
        return c;
    }
    if (j.is_object()) {
        only_parts(j, "rgba");
        return {named_part(j, "r", 0), named_part(j, "g", 0), named_part(j, "b", 0), named_part(j, "a", 1)};
    }
    auto n = numbers(j, 3, 4, "a colour [r, g, b, a]");
    // Alpha defaults to opaque, as in the object form.
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

}  // namespace dl
