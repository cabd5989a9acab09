#pragma once
// A component's registered fields, named once. The component's header lists them, one entry per
// field with its type, its name (as content and the console write it) and its default (each line
// of the list but the last ends in a backslash):
//
//   #define SAMPLE_FIELDS(FIELD)
//       FIELD(float, SteerAngle, 30)
//       FIELD(std::vector<int>, GearRatio)
//       FIELD(dl::FrictionCurve, Curve, 0, 0, 0, 0, 0)
//
//   class Sample final : public dl::Behaviour {
//   public:
//       DL_FIELDS(SAMPLE_FIELDS)      // float SteerAngle{30}; std::vector<int> GearRatio{}; ...
//   };
//
//   DL_COMPONENT(Sample) {
//       DL_REGISTER_FIELDS(SAMPLE_FIELDS);   // t.field("SteerAngle", &Sample::SteerAngle); ...
//       t.op("Reset", &Sample::Reset);
//   }
//
// Fields are registered in the order listed. The default is a brace initialiser, so a narrowing
// default does not compile; without one the member is value-initialised. A type holding a comma
// needs an alias. The entries of a list are macro arguments: comments in it are /* */ comments.
//
// Enums name their values beside the enum, and a field of that enum then also reads the names:
//   DL_ENUM_NAMES(dl::ImageShape, "rectangle", "rounded_rectangle", ...);   // only these values
//   DL_NUMBER_NAMES(WheelType, "FWD", "RWD");   // any whole number; these are names for 0 and 1
#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

#include "core/FieldTraits.h"
#include "core/Registry.h"

namespace dl {

// Specialised by DL_ENUM_NAMES and DL_NUMBER_NAMES.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::names() } -> std::same_as<std::vector<std::string>>;
};

namespace field_list {

template <class Builder>
struct component_of;
template <class T>
struct component_of<TypeBuilder<T>> {
    using type = T;
};
template <class Builder>
using component_t = typename component_of<std::remove_cvref_t<Builder>>::type;

template <class T, class F>
void add(TypeBuilder<T>& t, const char* name, F T::*member) {
    if constexpr (NamedEnum<F>) {
        if constexpr (EnumNames<F>::any_number) t.field(name, member);  // read through its FieldTraits
        else t.field(name, member, EnumNames<F>::names());
    } else {
        t.field(name, member);
    }
}

// A whole number that may also be written as one of the names (name i stands for i).
template <class E>
struct NumberNamesTraits {
    static constexpr bool holds_references = false;
    static std::string kind() { return "int"; }
    static nlohmann::json to_json(E v) { return static_cast<int>(v); }
    static void from_json(const nlohmann::json& j, E& out, const RefResolver& r) {
        int v = 0;
        if (j.is_string()) v = enum_from_json(j, EnumNames<E>::names());
        else FieldTraits<int>::from_json(j, v, r);
        out = static_cast<E>(v);
    }
};

}  // namespace field_list
}  // namespace dl

#define DL_FIELD_DECLARE_(type, name, ...) type name{__VA_ARGS__};
#define DL_FIELD_REGISTER_(type, name, ...) \
    ::dl::field_list::add(t, #name, &::dl::field_list::component_t<decltype(t)>::name);

// Declares the members of a field list (inside the class).
#define DL_FIELDS(LIST) LIST(DL_FIELD_DECLARE_)
// Registers a field list, in its order (inside DL_COMPONENT, whose builder is `t`).
#define DL_REGISTER_FIELDS(LIST) \
    do {                         \
        LIST(DL_FIELD_REGISTER_) \
    } while (false)

// Names for the values 0, 1, ... of an enum; other values are refused. At global scope.
#define DL_ENUM_NAMES(Enum, ...)                                                        \
    template <>                                                                         \
    struct dl::EnumNames<Enum> {                                                        \
        static constexpr bool any_number = false;                                       \
        static std::vector<std::string> names() { return {__VA_ARGS__}; }               \
    }

// Names for some values of a whole-number enum whose other values mean something too: it is
// registered as an int that also reads the names. At global scope.
#define DL_NUMBER_NAMES(Enum, ...)                                                      \
    template <>                                                                         \
    struct dl::EnumNames<Enum> {                                                        \
        static constexpr bool any_number = true;                                        \
        static std::vector<std::string> names() { return {__VA_ARGS__}; }               \
    };                                                                                  \
    template <>                                                                         \
    struct dl::FieldTraits<Enum> : ::dl::field_list::NumberNamesTraits<Enum> {}
