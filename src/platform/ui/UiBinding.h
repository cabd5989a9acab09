#pragma once
// A widget event's binding to a registered operation: the target object, "Type.Operation" and
// an optional argument. In content:
//   {"target": "/Features", "operation": "AndroidPhone.GasTrue"}
//   {"target": "/Features", "operation": "DashboardDisplay.Indicatoring", "argument": 1}
// A value event (slider, drop-down) passes its new value to an operation that takes one when
// the binding gives no argument. "GameObject.set_active" with a bool shows or hides the target.
#include <optional>
#include <string>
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

using UiBindings = std::vector<UiBinding>;

// Calls each binding in order. `source` and `event` name the widget and its field for error
// lines ("/Hud/Gas: Button.on_press[0]: no component AndroidPhone on /Features"), each logged
// once. `value` is what a value event passes on.
void invoke_bindings(const UiBindings& bindings, const Component& source, const char* event,
                     const std::optional<nlohmann::json>& value = std::nullopt);

template <>
struct FieldTraits<UiBinding> {
    static constexpr bool holds_references = true;
    static std::string kind() { return "binding"; }
    static nlohmann::json to_json(const UiBinding& b);
    static void from_json(const nlohmann::json& j, UiBinding& out, const RefResolver& resolver);
};

}  // namespace dl
