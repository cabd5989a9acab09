/*
 * Connects a component to the engine that runs it: enabled changes, routines and delayed calls go
 * through the object's scene to its engine, which keeps their state. Routine and operation names
 * are looked up in the registered type first; an unknown one is logged once and refused. Most
 * calls need a component already attached to an object.
 */
#include "core/Component.h"

#include <atomic>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Scene.h"

namespace dl {

Transform& Component::transform() const { return game_object_->transform(); }
const std::string& Component::name() const { return game_object_->name(); }
const std::string& Component::tag() const { return game_object_->tag(); }
bool Component::compare_tag(std::string_view t) const { return game_object_->compare_tag(t); }

// The flag is stored even without an object. It changes before the engine is told, because
// enabled_changed reads it to choose between waking the component and on_disable.
void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (game_object_) game_object_->scene().hierarchy_changed();
    if (game_object_) game_object_->scene().engine().enabled_changed(*this);
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroying_ && game_object_ && game_object_->active_in_hierarchy() && !game_object_->destroying();
}

namespace {
std::atomic<std::uint64_t> g_field_writes{0};
}  // namespace

std::uint64_t field_write_count() { return g_field_writes.load(std::memory_order_relaxed); }
void note_field_write() { g_field_writes.fetch_add(1, std::memory_order_relaxed); }

// Numbers start at 1 because a zero kind_ means not looked up yet. emplace leaves a known class
// its number: the third new class gets 3, and asking again returns 3.
std::uint32_t Component::kind_of(const std::type_info& type) {
    static std::mutex guard;
    static std::unordered_map<std::type_index, std::uint32_t> kinds;
    const std::lock_guard lock(guard);
    return kinds.emplace(type, static_cast<std::uint32_t>(kinds.size() + 1)).first->second;
}

const TypeInfo* Component::type_info() const {
    // A null result is not kept, so an unregistered component is looked up again at each call.
    if (!type_) type_ = Registry::instance().find(typeid(*this));
    return type_;
}

std::string Component::type_name() const {
    const TypeInfo* t = type_info();
    return t ? t->name : registered_name(typeid(*this));
}

std::string Component::describe() const {
    return (game_object_ ? game_object_->path() : std::string("?")) + ": " + type_name();
}

bool Component::start_routine(std::string_view name) {
    const TypeInfo* t = type_info();
    const RoutineInfo* r = t ? t->routine(name) : nullptr;
    if (!r) {
        log_once(describe() + "#routine#" + std::string(name),
                 describe() + ": " + type_name() + " has no routine \"" + std::string(name) + "\"");
        return false;
    }
    // True means the name was known; the engine may still turn the routine down on an inactive
    // object.
    start_routine(r->make(*this), name);
    return true;
}

void Component::start_routine(Routine routine, std::string_view name) {
    game_object_->scene().engine().start_routine(*this, std::move(routine), name);
}

void Component::stop_routine(std::string_view name) {
    // The engine takes an empty name for all routines, so it must not get through here.
    if (name.empty()) return;
    game_object_->scene().engine().stop_routines(*this, name);
}

void Component::stop_all_routines() { game_object_->scene().engine().stop_routines(*this); }

bool Component::invoke(std::string_view operation, float delay_seconds) {
    const TypeInfo* t = type_info();
    const OperationInfo* op = t ? t->operation(operation) : nullptr;
    // run_delayed_calls passes an empty Json, so an operation that takes an argument is refused
    // here.
    if (!op || op->arg != ArgKind::None) {
        log_once(describe() + "#invoke#" + std::string(operation),
                 describe() + ": " + type_name() + " has no operation \"" + std::string(operation) + "\" without argument");
        return false;
    }
    game_object_->scene().engine().invoke(*this, operation, delay_seconds);
    return true;
}

void Component::cancel_invoke(std::string_view operation) {
    game_object_->scene().engine().cancel_invoke(*this, operation);
}

bool Component::is_invoking(std::string_view operation) const {
    return game_object_->scene().engine().is_invoking(*this, operation);
}

}  // namespace dl
