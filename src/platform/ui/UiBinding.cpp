/*
 * Checks the bindings of widget events when content is read and runs them by name when the event
 * fires. On reading, binding_from_json builds a binding and check_binding tests it against the
 * Registry; both report trouble by throwing ValueError. On firing, invoke_bindings passes each
 * binding to call_one, which looks up the type, operation and component afresh and turns a
 * ValueError into a log line, so one failing binding does not stop the next. GameObject.set_active
 * is handled by hand on both paths, as GameObject is not looked up as a component type.
 */
#include "ui/UiBinding.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"

namespace dl {
namespace {

// The argument an operation of `kind` gets from a value event.
nlohmann::json value_for(ArgKind kind, const nlohmann::json& value) {
    // A value that is not a number counts as 0 for Int, Bool and Float. An event value of 2.5
    // becomes 3 for an Int operation and true for a Bool one.
    const double v = value.is_number() ? value.get<double>() : 0.0;
    switch (kind) {
        case ArgKind::Int: return static_cast<int>(std::lround(v));
        case ArgKind::Bool: return v != 0;
        case ArgKind::Float: return v;
        // A string passes unchanged; other values go as their JSON text, so 3 becomes "3".
        case ArgKind::String: return value.is_string() ? value : nlohmann::json(value.dump());
        case ArgKind::None: break;
    }
    return nullptr;
}

// The binding's own argument wins over the event's value. Null comes back when neither is there,
// which call_one reports as a missing argument if the operation takes one.
nlohmann::json argument_for(const UiBinding& b, const OperationInfo& op, const std::optional<nlohmann::json>& value) {
    if (op.arg == ArgKind::None) return nullptr;
    if (b.argument.is_null() && value) return value_for(op.arg, *value);
    return b.argument;
}

void call_one(const UiBinding& b, const std::string& where, const std::optional<nlohmann::json>& value) {
    // The key joins place and message, so a binding failing the same way on each press logs once,
    // while a different failure in the same place still shows.
    auto fail = [&](const std::string& what) { log_once(where + what, where + ": " + what); };
    const auto dot = b.operation.find('.');
    // Splits at the first dot and refuses an empty side: ".Go" and "Type." both fail here.
    if (dot == std::string::npos || dot == 0 || dot + 1 == b.operation.size())
        return fail("operation \"" + b.operation + "\" is not written Type.Operation");
    const std::string type = b.operation.substr(0, dot), op_name = b.operation.substr(dot + 1);

    // A class-wide operation runs without an object.
    if (const TypeInfo* info = type == "GameObject" ? nullptr : Registry::instance().find(type)) {
        const OperationInfo* op = info->operation(op_name);
        // An operation that needs an object falls through to the target lookup below.
        if (op && op->class_wide()) {
            const nlohmann::json arg = argument_for(b, *op, value);
            if (op->arg != ArgKind::None && arg.is_null()) return fail(b.operation + " needs an argument");
            try {
                op->call_class(arg);
            } catch (const ValueError& e) {
                fail(b.operation + ": " + e.what());
            }
            return;
        }
    }

    GameObject* target = b.target.get();
    if (!target) return fail("no target object");

    if (type == "GameObject" && op_name == "set_active") {
        bool on = false;
        // With no argument in the binding, a value event decides: 0 hides the target and any other
        // number shows it.
        const nlohmann::json arg = b.argument.is_null() && value ? value_for(ArgKind::Bool, *value) : b.argument;
        try {
            FieldTraits<bool>::from_json(arg, on, RefResolver::none());
        } catch (const ValueError& e) {
            return fail(std::string("GameObject.set_active: ") + e.what());
        }
        target->set_active(on);
        return;
    }

    const TypeInfo* info = Registry::instance().find(type);
    if (!info) return fail("no component type " + type);
    const OperationInfo* op = info->operation(op_name);
    if (!op) return fail(type + " has no operation \"" + op_name + "\"");
    Component* component = target->component_by_type(type);
    if (!component) return fail("no component " + type + " on " + target->path());

    const nlohmann::json arg = argument_for(b, *op, value);
    // Tested before the call so that the log names the missing argument rather than a conversion
    // error.
    if (op->arg != ArgKind::None && arg.is_null()) return fail(b.operation + " needs an argument");
    try {
        op->call(*component, arg);
    } catch (const ValueError& e) {
        fail(b.operation + ": " + e.what());
    }
}

}  // namespace

namespace {

// A template because UiBindings and ValueBindings are unrelated vector types, although their
// elements share a base.
template <class List>
void invoke_all(const List& bindings, const Component& source, const char* event, const std::optional<nlohmann::json>& value) {
    // Indexing, with the size read again each turn, keeps the loop valid when a call grows or
    // shrinks this list; an iterator could be left dangling.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const std::string where =
            source.game_object().path() + ": " + source.type_name() + "." + event + "[" + std::to_string(i) + "]";
        // Copied: the call may change the widget's own bindings.
        const UiBinding b = bindings[i];
        call_one(b, where, value);
    }
}

const char* wanted(ArgKind kind) {
    switch (kind) {
        case ArgKind::Int: return "a whole number";
        case ArgKind::Bool: return "true or false";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::None: break;
    }
    return "no argument";
}

// The argument as the operation will read it; throws ValueError when it does not fit.
void check_argument(ArgKind kind, const nlohmann::json& arg) {
    // The converted values are dropped; all that matters is whether the conversion throws.
    int i = 0;
    bool b = false;
    std::string s;
    switch (kind) {
        case ArgKind::Int: FieldTraits<int>::from_json(arg, i, RefResolver::none()); break;
        case ArgKind::Bool: FieldTraits<bool>::from_json(arg, b, RefResolver::none()); break;
        case ArgKind::Float: (void)float_from_json(arg); break;
        case ArgKind::String: FieldTraits<std::string>::from_json(arg, s, RefResolver::none()); break;
        case ArgKind::None: break;
    }
}

}  // namespace

void invoke_bindings(const UiBindings& bindings, const Component& source, const char* event) {
    // nullopt means the event carries no value, so an operation that takes an argument must find
    // it in the binding.
    invoke_all(bindings, source, event, std::nullopt);
}

void invoke_bindings(const ValueBindings& bindings, const Component& source, const char* event, const nlohmann::json& value) {
    invoke_all(bindings, source, event, value);
}

void check_binding(const UiBinding& b, bool value_event) {
    const auto dot = b.operation.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == b.operation.size())
        throw ValueError("operation \"" + b.operation + "\" is not written Type.Operation");
    const std::string type = b.operation.substr(0, dot), op_name = b.operation.substr(dot + 1);
    // Bool is the kind for GameObject.set_active, the one operation that skips the Registry
    // lookup; the other branch overwrites it.
    ArgKind kind = ArgKind::Bool;
    bool class_wide = false;
    if (type == "GameObject") {
        if (op_name != "set_active") throw ValueError("GameObject has no operation \"" + op_name + "\" (it has set_active)");
    } else {
        const TypeInfo* info = Registry::instance().find(type);
        if (!info) throw ValueError("operation \"" + b.operation + "\": no component type \"" + type + "\"");
        const OperationInfo* op = info->operation(op_name);
        if (!op) {
            // Looked up only to make the message more helpful; a routine is refused either way.
            const bool routine = info->routine(op_name) != nullptr;
            throw ValueError(type + " has no operation \"" + op_name + "\"" + (routine ? " (it is a routine, which buttons cannot start)" : ""));
        }
        kind = op->arg;
        // A class-wide operation needs no object, so a target it is given goes unused.
        class_wide = op->class_wide();
        if (b.target && !class_wide) {
            if (!b.target->component_by_type(type)) throw ValueError("the target " + b.target->path() + " has no " + type);
        }
    }
    if (!b.target && !class_wide) throw ValueError("a binding needs a \"target\" object");
    if (kind == ArgKind::None) {
        // Stricter than the call itself, where argument_for ignores an argument the operation does
        // not take.
        if (!b.argument.is_null()) throw ValueError(b.operation + " takes no argument");
        return;
    }
    if (b.argument.is_null()) {
        if (value_event) return;  // the event's value is the argument
        throw ValueError(b.operation + " needs an argument (" + wanted(kind) + ")");
    }
    try {
        check_argument(kind, b.argument);
    } catch (const ValueError& e) {
        throw ValueError("argument: " + std::string(e.what()));
    }
}

namespace detail {

// Unset parts are left out rather than written as null, which gives the short form shown in the
// header.
nlohmann::json binding_to_json(const UiBinding& b) {
    nlohmann::json j = nlohmann::json::object();
    if (b.target) j["target"] = FieldTraits<Ref<GameObject>>::to_json(b.target);
    j["operation"] = b.operation;
    if (!b.argument.is_null()) j["argument"] = b.argument;
    return j;
}

void binding_from_json(const nlohmann::json& j, UiBinding& out, const RefResolver& resolver, bool value_event) {
    if (!j.is_object()) throw ValueError("expected a binding {\"target\", \"operation\", \"argument\"}, got " + describe_json(j));
    // Unknown keys stop the load, so a misspelt "argument" is not silently dropped.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "operation" && it.key() != "argument")
            throw ValueError("a binding has no field \"" + it.key() + "\"");
    if (!j.contains("operation") || !j["operation"].is_string())
        throw ValueError("a binding needs \"operation\": \"Type.Operation\"");
    // Filled in a local and moved to out at the very end, so a throw on the way leaves out
    // unchanged.
    UiBinding b;
    b.operation = j["operation"].get<std::string>();
    if (j.contains("target")) {
        try {
            FieldTraits<Ref<GameObject>>::from_json(j["target"], b.target, resolver);
        } catch (const ValueError& e) {
            throw ValueError(std::string("target: ") + e.what());
        }
    }
    // An explicit null ends up the same as leaving the key out.
    if (j.contains("argument")) {
        // The argument is copied and printed, both of which recurse.
        if (json_deeper_than(j["argument"], 1)) throw ValueError("argument: expected one value, got " + describe_json(j["argument"]));
        b.argument = j["argument"];
    }
    check_binding(b, value_event);
    // An argument that names content (a scene) must name content that exists.
    const auto dot = b.operation.find('.');
    // check_binding has already made sure of the dot, so the split needs no test of its own. A
    // GameObject binding that finds no registered type here simply skips the name check.
    if (const TypeInfo* info = Registry::instance().find(b.operation.substr(0, dot))) {
        if (const OperationInfo* op = info->operation(b.operation.substr(dot + 1))) {
            try {
                op->check_names(b.argument, resolver);
            } catch (const ValueError& e) {
                throw ValueError("argument: " + std::string(e.what()));
            }
        }
    }
    out = std::move(b);
}

}  // namespace detail

}  // namespace dl
