#pragma once
// A widget event's binding to a registered operation: the target object, "Type.Operation" and
// an optional argument. In content:
//   {"target": "/Features", "operation": "AndroidPhone.GasTrue"}
//   {"target": "/Features", "operation": "DashboardDisplay.Indicatoring", "argument": 1}
// A value event (slider, drop-down) passes its new value to an operation that takes one when
// the binding gives no argument. "GameObject.set_active" with a bool shows or hides the target.
// A class-wide operation (registered with class_op) needs no target:
//   {"operation": "Type.Operation", "argument": "Name"}
//
// Bindings are checked when content is read: the type exists and has the operation, the argument
// fits what the operation takes (none, or one whole number, bool, number or string; a value
// binding may leave it to the event), the target exists and carries the component (unless the
// operation is class-wide), and an argument naming a scene names one that exists. A mistake
// stops the load instead of showing as a log line when the button is pressed.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FieldTraits.h"
#include "core/Ref.h"

namespace dl {

class Component;
class GameObject;

struct UiBinding {
    Ref<GameObject> target;
    std::string operation;   // "Type.Operation"
    nlohmann::json argument; // null: none
};

// A binding of a value event: its argument may come from the event.
struct ValueBinding : UiBinding {
    ValueBinding() = default;
    ValueBinding(UiBinding b) : UiBinding(std::move(b)) {}
};

using UiBindings = std::vector<UiBinding>;
using ValueBindings = std::vector<ValueBinding>;

// Calls each binding in order. `source` and `event` name the widget and its field for error
// lines ("/Hud/Gas: Button.on_press[0]: no component AndroidPhone on /Features"), each logged
// once. `value` is what a value event passes on.
void invoke_bindings(const UiBindings& bindings, const Component& source, const char* event);
void invoke_bindings(const ValueBindings& bindings, const Component& source, const char* event, const nlohmann::json& value);

// Throws ValueError saying what is wrong with the binding as the event would call it.
void check_binding(const UiBinding& b, bool value_event);

namespace detail {
nlohmann::json binding_to_json(const UiBinding& b);
void binding_from_json(const nlohmann::json& j, UiBinding& out, const RefResolver& resolver, bool value_event);
}  // namespace detail

template <>
struct FieldTraits<UiBinding> {
    static constexpr bool holds_references = true;
    static std::string kind() { return "binding"; }
    static nlohmann::json to_json(const UiBinding& b) { return detail::binding_to_json(b); }
    static void from_json(const nlohmann::json& j, UiBinding& out, const RefResolver& resolver) {
        detail::binding_from_json(j, out, resolver, false);
    }
};

template <>
struct FieldTraits<ValueBinding> {
    static constexpr bool holds_references = true;
    static std::string kind() { return "value binding"; }
    static nlohmann::json to_json(const ValueBinding& b) { return detail::binding_to_json(b); }
    static void from_json(const nlohmann::json& j, ValueBinding& out, const RefResolver& resolver) {
        detail::binding_from_json(j, out, resolver, true);
    }
};

}  // namespace dl
