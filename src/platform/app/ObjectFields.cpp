/*
 * Splits a "Type.Member" name, finds the type and member in the registry and the component on the
 * object, then reads, writes or calls it with a value parsed from console text. GameObject is
 * answered by hand before the registry is asked. Both ways to call go through prepare_call, which
 * checks the operation, its argument and the names in it before anything runs. A ValueError thrown
 * while a value is checked or applied is rethrown as a ConsoleError that starts with the member's
 * name.
 */
#include "app/ObjectFields.h"

#include <cmath>
#include <utility>

#include "core/GameObject.h"

namespace dl {
namespace {

constexpr std::string_view kObjectType = "GameObject";

// Splits at the first dot, so "A.b.c" gives "A" and "b.c". A missing dot, or nothing on either
// side of it, throws, so callers get two non-empty parts.
std::pair<std::string, std::string> split_member(std::string_view text) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
        throw ConsoleError("expected Type.Member, got \"" + std::string(text) + "\"");
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

const TypeInfo& find_type(std::string_view type) {
    const TypeInfo* info = Registry::instance().find(type);
    if (!info) throw ConsoleError("unknown type \"" + std::string(type) + "\"");
    return *info;
}

Component& find_component(const GameObject& object, const TypeInfo& info) {
    Component* c = object.component_by_type(info.name);
    if (!c) throw ConsoleError(object.path() + " has no " + info.name + " component");
    return *c;
}

const FieldInfo& find_field(const TypeInfo& info, std::string_view field) {
    const FieldInfo* f = info.field(field);
    if (!f) throw ConsoleError(info.name + " has no field \"" + std::string(field) + "\"");
    return *f;
}

// Has to be noreturn in fact as well as in name: get_member ends its GameObject branch with it,
// and a return would let the name go on to the registry lookup.
[[noreturn]] void no_object_field(std::string_view field) {
    throw ConsoleError("GameObject has no field \"" + std::string(field) + "\" (it has active, name, tag)");
}

bool parse_bool(const Json& value) {
    bool b = false;
    FieldTraits<bool>::from_json(value, b, RefResolver::none());
    return b;
}

// Checks an operation argument against what the operation takes, as the operation will read it.
Json operation_argument(const OperationInfo& op, const std::string& qualified, std::string_view text) {
    // Indexed by the numeric value of ArgKind, so the order of these texts has to follow the order
    // of the enumerators.
    const char* wanted[] = {"no", "a whole number", "true or false", "a number", "a string"};
    const auto kind = static_cast<int>(op.arg);
    if (op.arg == ArgKind::None) {
        if (!text.empty()) throw ConsoleError(qualified + " takes no argument");
        return Json();
    }
    if (text.empty()) throw ConsoleError(qualified + " needs an argument (" + wanted[kind] + ")");
    Json value = parse_console_value(text);
    bool fits = false;
    switch (op.arg) {
        // 3 and 3.0 both fit, 2.5 does not. The value is passed on as parsed, so 3.0 is still a
        // floating-point number in the Json.
        case ArgKind::Int: fits = value.is_number_integer() || (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>()); break;
        case ArgKind::Bool: fits = value.is_boolean(); break;
        case ArgKind::Float: fits = value.is_number(); break;
        case ArgKind::String:
            if (!value.is_string()) value = std::string(text);  // "Call Level 3" means the text "3"
            fits = true;
            break;
        case ArgKind::None: break;
    }
    if (!fits)
        throw ConsoleError(qualified + " takes " + wanted[kind] + ", got " + std::string(text));
    return value;
}

}  // namespace

Json parse_console_value(std::string_view text) {
    // With exceptions turned off, a failed parse comes back as a discarded value. Text left over
    // after a complete value is a failure too, so 1,2,3 becomes a string while 1 becomes a number;
    // empty text becomes an empty string.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::string(text);
    return value;
}

Json get_member(const GameObject& object, std::string_view type_dot_field) {
    const auto [type, field] = split_member(type_dot_field);
    if (type == kObjectType) {
        if (field == "active") return object.active_self();
        if (field == "name") return object.name();
        if (field == "tag") return object.tag();
        no_object_field(field);
    }
    const TypeInfo& info = find_type(type);
    const FieldInfo& f = find_field(info, field);
    return f.get(find_component(object, info));
}

void set_member(GameObject& object, std::string_view type_dot_field, std::string_view text, const RefResolver& refs) {
    const auto [type, field] = split_member(type_dot_field);
    const Json value = parse_console_value(text);
    if (type == kObjectType) {
        try {
            if (field == "active") {
                object.set_active(parse_bool(value));
                return;
            }
            if (field != "name" && field != "tag") no_object_field(field);
            // Quoted text loses its quotes; anything else that parsed, such as 42 or true, is
            // taken as typed, so the name becomes "42".
            std::string s = value.is_string() ? value.get<std::string>() : std::string(text);
            if (field == "name") object.set_name(std::move(s));
            else object.set_tag(std::move(s));
        } catch (const ValueError& e) {
            throw ConsoleError("GameObject." + field + ": " + e.what());
        }
        return;
    }
    const TypeInfo& info = find_type(type);
    const FieldInfo& f = find_field(info, field);
    Component& c = find_component(object, info);
    // A field without a setter can be read but not written; this has to come before the call
    // through f.set below.
    if (!f.set) throw ConsoleError(info.name + "." + field + " is read-only");
    try {
        f.set(c, value, refs);
        note_field_write();
    } catch (const ValueError& first) {
        if (!value.is_string()) {
            try {
                f.set(c, Json(std::string(text)), refs);
                note_field_write();
                return;
            } catch (const ValueError&) {
            }
        }
        // When the second try fails too, the first error is reported, since it concerns the value
        // as it was parsed and not the fallback text.
        throw ConsoleError(info.name + "." + field + ": " + first.what());
    }
}

namespace {
// An operation and its argument as a console line gives them; names in the argument are checked
// against the content before anything runs.
struct OperationCall {
    const TypeInfo* info;
    const OperationInfo* op;
    std::string qualified;
    Json argument;

    // component may be null only for a class-wide operation; for the others it is dereferenced.
    void run(Component* component) const {
        try {
            if (op->class_wide()) op->call_class(argument);
            else op->call(*component, argument);
        } catch (const ValueError& e) {
            throw ConsoleError(qualified + ": " + e.what());
        }
    }
};

// Does the checks that need no object, in the order type, operation, argument, names in the
// argument, so the first fault in that order is the one reported. No operation has run when it
// throws.
OperationCall prepare_call(std::string_view type_dot_operation, std::string_view arg, const RefResolver& refs) {
    const auto [type, name] = split_member(type_dot_operation);
    const TypeInfo& info = find_type(type);
    const OperationInfo* op = info.operation(name);
    if (!op) throw ConsoleError(info.name + " has no operation \"" + name + "\"");
    OperationCall call{&info, op, info.name + "." + name, Json()};
    call.argument = operation_argument(*op, call.qualified, arg);
    try {
        op->check_names(call.argument, refs);
    } catch (const ValueError& e) {
        throw ConsoleError(call.qualified + ": " + e.what());
    }
    return call;
}
}  // namespace

void call_member(GameObject& object, std::string_view type_dot_operation, std::string_view arg, const RefResolver& refs) {
    const OperationCall call = prepare_call(type_dot_operation, arg, refs);
    // A class-wide operation needs no component on the object.
    call.run(call.op->class_wide() ? nullptr : &find_component(object, *call.info));
}

void call_class_member(std::string_view type_dot_operation, std::string_view arg, const RefResolver& refs) {
    const OperationCall call = prepare_call(type_dot_operation, arg, refs);
    // Without an object there is no component to give to run, so a per-object operation must be
    // stopped here, before the null pointer is handed over.
    if (!call.op->class_wide())
        throw ConsoleError(call.qualified + " is called on an object: call PATH " + call.qualified + (arg.empty() ? "" : " ARG"));
    call.run(nullptr);
}

}  // namespace dl
