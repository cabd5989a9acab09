#pragma once
// Reading and writing an object's registered fields and calling its registered operations by
// "Type.Member". Every object also answers GameObject.active, GameObject.name and GameObject.tag,
// and Transform.* through the registry.
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Registry.h"

namespace dl {

// A request the console cannot carry out; the message names what is wrong.
struct ConsoleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Console text as a value: JSON when it parses as JSON, else the text as a string ("1,2,3").
Json parse_console_value(std::string_view text);

Json get_member(const GameObject& object, std::string_view type_dot_field);
// The value is `text` parsed as above; a field that rejects a non-string JSON value is given the
// raw text once more (a string field set to 42 gets "42").
void set_member(GameObject& object, std::string_view type_dot_field, std::string_view text, const RefResolver& refs);
// `arg` is empty when no argument was written; names in it (a scene) are checked through refs.
// A class-wide operation runs whatever object it is given.
void call_member(GameObject& object, std::string_view type_dot_operation, std::string_view arg, const RefResolver& refs);
// A class-wide operation, without an object ("call Type.Operation ARG").
void call_class_member(std::string_view type_dot_operation, std::string_view arg, const RefResolver& refs);

}  // namespace dl
