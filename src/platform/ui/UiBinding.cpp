#include "ui/UiBinding.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"

namespace dl {
namespace {

// The argument an operation of `kind` gets from a value event.
nlohmann::json value_for(ArgKind kind, const nlohmann::json& value) {
    const double v = value.is_number() ? value.get<double>() : 0.0;
    switch (kind) {
        case ArgKind::Int: return static_cast<int>(std::lround(v));
        case ArgKind::Bool: return v != 0;
        case ArgKind::Float: return v;
        case ArgKind::String: return value.is_string() ? value : nlohmann::json(value.dump());
        case ArgKind::None: break;
    }
    return nullptr;
}

void call_one(const UiBinding& b, const std::string& where, const std::optional<nlohmann::json>& value) {
    auto fail = [&](const std::string& what) { log_once(where + what, where + ": " + what); };
    GameObject* target = b.target.get();
    if (!target) return fail("no target object");
    const auto dot = b.operation.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == b.operation.size())
        return fail("operation \"" + b.operation + "\" is not written Type.Operation");
    const std::string type = b.operation.substr(0, dot), op_name = b.operation.substr(dot + 1);

    if (type == "GameObject" && op_name == "set_active") {
        bool on = false;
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

    nlohmann::json arg = b.argument;
    if (op->arg == ArgKind::None) arg = nullptr;
    else if (arg.is_null() && value) arg = value_for(op->arg, *value);
    if (op->arg != ArgKind::None && arg.is_null()) return fail(b.operation + " needs an argument");
    try {
        op->call(*component, arg);
    } catch (const ValueError& e) {
        fail(b.operation + ": " + e.what());
    }
}

}  // namespace

void invoke_bindings(const UiBindings& bindings, const Component& source, const char* event,
                     const std::optional<nlohmann::json>& value) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const std::string where =
            source.game_object().path() + ": " + source.type_name() + "." + event + "[" + std::to_string(i) + "]";
        // Copied: the call may change the widget's own bindings.
        const UiBinding b = bindings[i];
        call_one(b, where, value);
    }
}

nlohmann::json FieldTraits<UiBinding>::to_json(const UiBinding& b) {
    nlohmann::json j = {{"target", FieldTraits<Ref<GameObject>>::to_json(b.target)}, {"operation", b.operation}};
    if (!b.argument.is_null()) j["argument"] = b.argument;
    return j;
}

void FieldTraits<UiBinding>::from_json(const nlohmann::json& j, UiBinding& out, const RefResolver& resolver) {
    if (!j.is_object()) throw ValueError("expected a binding {\"target\", \"operation\", \"argument\"}, got " + describe_json(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "operation" && it.key() != "argument")
            throw ValueError("a binding has no field \"" + it.key() + "\"");
    if (!j.contains("operation") || !j["operation"].is_string())
        throw ValueError("a binding needs \"operation\": \"Type.Operation\"");
    UiBinding b;
    b.operation = j["operation"].get<std::string>();
    if (b.operation.find('.') == std::string::npos)
        throw ValueError("operation \"" + b.operation + "\" is not written Type.Operation");
    if (j.contains("target")) {
        try {
            FieldTraits<Ref<GameObject>>::from_json(j["target"], b.target, resolver);
        } catch (const ValueError& e) {
            throw ValueError(std::string("target: ") + e.what());
        }
    }
    if (j.contains("argument")) b.argument = j["argument"];
    out = std::move(b);
}

}  // namespace dl
