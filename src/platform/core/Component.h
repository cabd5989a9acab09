#pragma once
// The base of every scene component. Lifecycle callbacks are called by the engine in the order
// awake, on_enable, start (before the first update), then the per-frame ones; on_disable and
// on_destroy at the end.
#include <functional>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Log.h"
#include "core/MemberNames.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "math/Math.h"

namespace dl {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct TypeInfo;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The per-frame hooks: these plain versions also note that the component's class does not
    // use the hook, so the engine stops calling it (no override ever calls them).
    virtual void update() { unused_hooks_ |= kUpdateHook; }
    virtual void fixed_update() { unused_hooks_ |= kFixedUpdateHook; }
    virtual void late_update() { unused_hooks_ |= kLateUpdateHook; }
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_animator_ik() { unused_hooks_ |= kAnimatorIkHook; }
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // Pure computing a component can have done on a worker thread while its scene, built in the
    // background, waits to go live (a collider's search tree). Asked on the game thread, which
    // may gather the job's inputs here; the job touches only this component's own data, and the
    // engine joins every job before the scene activates or goes away. Empty: nothing to do.
    virtual std::function<void()> preparation() { return {}; }

    GameObject& game_object() const { return *game_object_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compare_tag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool is_active_and_enabled() const;

    // This component's class as a small number, the same for every component of the class.
    std::uint32_t kind() const {
        if (!kind_) kind_ = kind_of(typeid(*this));
        return kind_;
    }
    static std::uint32_t kind_of(const std::type_info& type);
    // The component as a T, or nullptr: what a dynamic_cast gives, learned once per class of
    // component and kept, so finding a component by type does not cast or compare type names.
    template <class T> T* as();
    template <class T> const T* as() const { return const_cast<Component*>(this)->as<T>(); }

    // The registered type of this component, or nullptr for an unregistered one.
    const TypeInfo* type_info() const;
    std::string type_name() const;

    // Code names its own routines and delayed calls by member, so a misspelt name does not
    // compile: start_routine(&CarPhysics::ChangeGearing), invoke(&CarPhysics::Stop, 0.4f). The
    // registered name goes with them (stop_routine and cancel_invoke take it).
    template <class T> bool start_routine(Routine (T::*routine)());
    template <class T> bool invoke(void (T::*operation)(), float delay_seconds);
    // By registered name, for names that come from data; an unknown name logs once.
    bool start_routine(std::string_view name);
    void start_routine(Routine routine, std::string_view name = {});
    void stop_routine(std::string_view name);
    void stop_all_routines();
    // Delayed call of a registered no-argument operation, in scaled seconds.
    bool invoke(std::string_view operation, float delay_seconds);
    void cancel_invoke(std::string_view operation = {});
    bool is_invoking(std::string_view operation) const;

    template <class T> T* get_component() const;
    template <class T> T* get_component_in_children(bool include_inactive = false) const;

    // "Scene/Object: Type" for messages.
    std::string describe() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    GameObject* game_object_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;
    mutable std::uint32_t kind_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabled_called_ = false;  // on_enable delivered and on_disable not yet
    bool started_ = false;
    bool destroying_ = false;
    static constexpr unsigned char kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4, kAnimatorIkHook = 8;
    unsigned char unused_hooks_ = 0;
};

using Behaviour = Component;

// Counts writes of registered fields by name (the console, content): who keeps something made
// from a component's fields compares the count to know when to look at the fields again.
std::uint64_t field_write_count();
void note_field_write();

template <class T> T* Component::as() {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Plain> && std::is_base_of_v<Component, Plain>) {
        static const std::uint32_t wanted = kind_of(typeid(Plain));
        return kind() == wanted ? static_cast<T*>(this) : nullptr;
    } else {
        // By class of component: where the T sits inside it, or that it has none. One table per
        // T; the engine's objects live on one thread.
        static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNone = PTRDIFF_MIN + 1;
        static std::vector<std::ptrdiff_t> offsets;
        const std::uint32_t k = kind();
        if (k >= offsets.size()) offsets.resize(k + 1, kUnknown);
        std::ptrdiff_t& at = offsets[k];
        if (at == kUnknown) {
            T* cast = dynamic_cast<T*>(this);
            at = cast ? reinterpret_cast<char*>(const_cast<Plain*>(cast)) - reinterpret_cast<char*>(this) : kNone;
        }
        return at == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + at);
    }
}

template <class T>
bool Component::start_routine(Routine (T::*routine)()) {
    static_assert(std::is_base_of_v<Component, T>);
    T& self = dynamic_cast<T&>(*this);
    const std::string* name = MemberNames<T>::find(MemberNames<T>::routines(), routine);
    // An unregistered routine still runs; it only has no name to stop it by.
    start_routine((self.*routine)(), name ? std::string_view(*name) : std::string_view());
    return true;
}

template <class T>
bool Component::invoke(void (T::*operation)(), float delay_seconds) {
    static_assert(std::is_base_of_v<Component, T>);
    (void)dynamic_cast<T&>(*this);
    const std::string* name = MemberNames<T>::find(MemberNames<T>::operations(), operation);
    // Delayed calls go by registered name, so the operation must be registered (t.op).
    if (!name) {
        log_once(describe() + "#invoke-unregistered", describe() + ": a delayed call of an operation that is not registered");
        return false;
    }
    return invoke(std::string_view(*name), delay_seconds);
}

}  // namespace dl
