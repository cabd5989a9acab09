#pragma once
// The type registry: every component type registers its public fields and operations under the
// game's own names. Content loading, UI bindings, delayed calls and the automation console all
// go through it. Values cross it as JSON.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Component.h"
#include "core/FieldTraits.h"

namespace dl {

using Json = nlohmann::json;

enum class ArgKind { None, Int, Bool, Float, String };
// What a string argument names, checked against the content where the call is written (a
// binding when its content is read, a console line before it runs).
enum class ArgNames { Nothing, Scene };

struct FieldInfo {
    std::string name;
    std::string kind;          // "bool", "int", "float", "string", "vec3", "color", "enum", "ref", "array<...>"
    bool holds_references = false;
    std::vector<std::string> enum_names;
    // The kind again, once every type is registered: a reference kind names its target's
    // registered name, which may not be known yet when the field is registered.
    std::function<std::string()> kind_now;
    std::function<Json(const Component&)> get;
    // Throws ValueError naming what is wrong with the value.
    std::function<void(Component&, const Json&, const RefResolver&)> set;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    ArgNames names = ArgNames::Nothing;
    std::function<void(Component&, const Json&)> call;  // throws ValueError on a wrong argument
    // Set for a class-wide operation, which needs no object: bindings and the console call it
    // without a target, and `call` runs it whatever component it is given.
    std::function<void(const Json&)> call_class;

    bool class_wide() const { return static_cast<bool>(call_class); }
    // Throws ValueError when the argument names content that `resolver` does not know.
    void check_names(const Json& argument, const RefResolver& resolver) const;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for types content may not add
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;
    std::vector<std::type_index> bases;  // merged in when the registry is first read

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        static_assert(!std::is_enum_v<F> || requires { FieldTraits<F>::kind(); },
                      "an enum field is registered with its names: t.field(name, &T::member, {...})");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<F>::kind();
        f.kind_now = [] { return FieldTraits<F>::kind(); };
        f.holds_references = FieldTraits<F>::holds_references;
        f.get = [member](const Component& c) { return FieldTraits<F>::to_json(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Json& j, const RefResolver& r) {
            FieldTraits<F>::from_json(j, static_cast<T&>(c).*member, r);
        };
        return add(std::move(f));
    }

    // An enum field, read and written as its index or one of its names.
    template <class E>
    TypeBuilder& field(std::string name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = "enum";
        f.enum_names = names;
        f.get = [member](const Component& c) { return Json(static_cast<int>(static_cast<const T&>(c).*member)); };
        f.set = [member, names](Component& c, const Json& j, const RefResolver&) {
            static_cast<T&>(c).*member = static_cast<E>(enum_from_json(j, names));
        };
        return add(std::move(f));
    }

    // A computed field: getter(const T&) -> V, setter(T&, V).
    template <class V>
    TypeBuilder& property(std::string name, std::function<V(const T&)> getter, std::function<void(T&, V)> setter) {
        static_assert(!std::is_enum_v<V>, "an enum property has no names to check content against");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<V>::kind();
        f.kind_now = [] { return FieldTraits<V>::kind(); };
        f.holds_references = FieldTraits<V>::holds_references;
        f.get = [getter](const Component& c) { return FieldTraits<V>::to_json(getter(static_cast<const T&>(c))); };
        if (setter) {
            f.set = [setter](Component& c, const Json& j, const RefResolver& r) {
                V v{};
                FieldTraits<V>::from_json(j, v, r);
                setter(static_cast<T&>(c), v);
            };
        }
        return add(std::move(f));
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        MemberNames<T>::operations().push_back({fn, name});
        return add_op(std::move(name), ArgKind::None, [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        return add_op(std::move(name), ArgKind::Int, [fn](Component& c, const Json& j) {
            int v = 0;
            FieldTraits<int>::from_json(j, v, RefResolver::none());
            (static_cast<T&>(c).*fn)(v);
        });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
        return add_op(std::move(name), ArgKind::Bool, [fn](Component& c, const Json& j) {
            bool v = false;
            FieldTraits<bool>::from_json(j, v, RefResolver::none());
            (static_cast<T&>(c).*fn)(v);
        });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        return add_op(std::move(name), ArgKind::Float, [fn](Component& c, const Json& j) {
            float v = 0;
            FieldTraits<float>::from_json(j, v, RefResolver::none());
            (static_cast<T&>(c).*fn)(v);
        });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
        return add_op(std::move(name), ArgKind::String, [fn](Component& c, const Json& j) {
            std::string v;
            FieldTraits<std::string>::from_json(j, v, RefResolver::none());
            (static_cast<T&>(c).*fn)(v);
        });
    }
    // `names` says what the argument names (a scene), so content binding it is checked at load.
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&), ArgNames names = ArgNames::Nothing) {
        add_op(std::move(name), ArgKind::String, [fn](Component& c, const Json& j) {
            std::string v;
            FieldTraits<std::string>::from_json(j, v, RefResolver::none());
            (static_cast<T&>(c).*fn)(v);
        });
        info_.operations.back().names = names;
        return *this;
    }

    // Class-wide operations: a static function of the type, called without an object.
    //   t.class_op("GameLoading", &Loading::GameLoading, ArgNames::Scene);
    TypeBuilder& class_op(std::string name, void (*fn)()) {
        return add_class_op(std::move(name), ArgKind::None, ArgNames::Nothing, [fn](const Json&) { fn(); });
    }
    TypeBuilder& class_op(std::string name, void (*fn)(int)) {
        return add_class_op(std::move(name), ArgKind::Int, ArgNames::Nothing, [fn](const Json& j) {
            int v = 0;
            FieldTraits<int>::from_json(j, v, RefResolver::none());
            fn(v);
        });
    }
    TypeBuilder& class_op(std::string name, void (*fn)(bool)) {
        return add_class_op(std::move(name), ArgKind::Bool, ArgNames::Nothing, [fn](const Json& j) {
            bool v = false;
            FieldTraits<bool>::from_json(j, v, RefResolver::none());
            fn(v);
        });
    }
    TypeBuilder& class_op(std::string name, void (*fn)(const std::string&), ArgNames names = ArgNames::Nothing) {
        return add_class_op(std::move(name), ArgKind::String, names, [fn](const Json& j) {
            std::string v;
            FieldTraits<std::string>::from_json(j, v, RefResolver::none());
            fn(v);
        });
    }

    TypeBuilder& routine(std::string name, Routine (T::*fn)()) {
        MemberNames<T>::routines().push_back({fn, name});
        info_.routines.push_back({std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // Takes over the fields, operations and routines registered for a base class.
    template <class Base>
    TypeBuilder& inherit();

private:
    TypeBuilder& add(FieldInfo f) {
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& add_op(std::string name, ArgKind kind, std::function<void(Component&, const Json&)> call) {
        OperationInfo op;
        op.name = std::move(name);
        op.arg = kind;
        op.call = std::move(call);
        info_.operations.push_back(std::move(op));
        return *this;
    }
    TypeBuilder& add_class_op(std::string name, ArgKind kind, ArgNames names, std::function<void(const Json&)> call) {
        OperationInfo op;
        op.name = std::move(name);
        op.arg = kind;
        op.names = names;
        op.call_class = call;
        op.call = [call](Component&, const Json& j) { call(j); };
        info_.operations.push_back(std::move(op));
        return *this;
    }
    TypeInfo& info_;
};

class Registry {
public:
    static Registry& instance();

    template <class T>
    bool add(std::string name, void (*describe)(TypeBuilder<T>&)) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T>) info->create = [] { return std::make_unique<T>(); };
        TypeBuilder<T> builder(*info);
        describe(builder);
        insert(std::move(info));
        return true;
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

private:
    void insert(std::unique_ptr<TypeInfo> info);
    // Registration order across files is unknown, so bases are merged on first read.
    void merge_bases() const;
    mutable bool merged_ = false;
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
    std::map<std::type_index, TypeInfo*> by_type_;
};

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    info_.bases.push_back(typeid(Base));
    return *this;
}

}  // namespace dl

// Registers a component type under its own name:
//   DL_COMPONENT(CarPhysics) { t.field("SteerAngle", &CarPhysics::SteerAngle); ... }
#define DL_COMPONENT_AS(Type, Name)                                                          \
    static void dl_describe_##Name(::dl::TypeBuilder<Type>& t);                               \
    [[maybe_unused]] static const bool dl_registered_##Name =                                 \
        ::dl::Registry::instance().add<Type>(#Name, &dl_describe_##Name);                    \
    static void dl_describe_##Name([[maybe_unused]] ::dl::TypeBuilder<Type>& t)
#define DL_COMPONENT(Type) DL_COMPONENT_AS(Type, Type)
