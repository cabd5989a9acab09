/*
 * Runs the live scene frame by frame: fixed steps, updates, routines, delayed calls, drawing, then
 * destruction and a slice of scene loading. Work asked for during callbacks is mostly queued
 * (starts, delayed calls, destroys) and taken up at a set point of the frame, so objects do not
 * vanish under the code that is using them. A new scene is built and prepared beside the live one
 * and swapped in at the end of a frame, while the old one's memory is given back in slices.
 * Per-hook object lists keep the update passes short and must stay in the scene's object order.
 */
#include "core/Engine.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/Log.h"
#include "core/Registry.h"

namespace dl {

namespace {
Engine* g_current = nullptr;
// Slack for comparing times that are sums of many frame deltas, so a rounding error does not push
// a step or a due call into the next frame.
constexpr double kEps = 1e-9;
constexpr double kLoadSliceSeconds = 0.004;
}  // namespace

// The owner reference turns null when the component is destroyed; owner_key is only compared,
// never followed. resume_at is in scaled or unscaled time according to wait. A dead entry stays in
// the list until run_routines sweeps it.
struct Engine::RunningRoutine {
    Ref<Component> owner;
    const Component* owner_key = nullptr;
    std::string name;
    Routine::Handle handle;
    WaitKind wait = WaitKind::None;
    double resume_at = 0;
    std::uint64_t ready_frame = 0;
    bool dead = false;
};

struct Engine::DelayedCall {
    Ref<Component> owner;
    const Component* owner_key = nullptr;
    std::string operation;
    double due = 0;
};

// Either object or component is set, not both; run_destroys tries the object first.
struct Engine::PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
};

// The first scene is live from the start, so nothing has to be activated before objects can wake.
// The engine current until now is remembered and comes back when this one goes.
Engine::Engine(std::uint64_t seed) : random_(seed) {
    scene_ = std::make_unique<Scene>(*this, "Untitled");
    scene_->live_ = true;
    previous_current_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Order matters: components get on_disable and on_destroy while the engine still works, and
    // the routines' coroutine frames, which may refer to components, are destroyed before the
    // scene that owns those components.
    teardown(*scene_, false);
    drop_staged();
    retired_.clear();
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    scene_.reset();
    if (g_current == this) g_current = previous_current_;
}

Engine* Engine::current() { return g_current; }
void Engine::make_current() { g_current = this; }

// Systems are not owned, and are called in the order they were added. Adding one twice has no
// effect.
void Engine::add_system(System& s) {
    if (std::find(systems_.begin(), systems_.end(), &s) == systems_.end()) systems_.push_back(&s);
}
void Engine::remove_system(System& s) {
    std::erase(systems_, &s);
    std::erase(preparing_systems_, &s);
}

// Visits enabled components of active objects that exist at the start of the pass; objects made
// during the pass wait for the next one.
void Engine::catch_up(HookObjects& list, unsigned char hook) {
    // A changed stamp means the remembered pointers can no longer be relied on, so the list is
    // emptied and drawn from the first object again. Otherwise only objects from index seen onward
    // are looked at. listed_hooks_ mirrors membership, which is how became_active_in_hierarchy
    // avoids a second entry.
    const auto& all = scene_->objects_;
    if (list.stamp != scene_->objects_stamp_ || list.seen > all.size()) {
        list.objects.clear();
        list.seen = 0;
        list.seen_order = 0;
        list.stamp = scene_->objects_stamp_;
    }
    // Objects made since join at the end, as they stand in the scene.
    for (; list.seen < all.size(); ++list.seen) {
        GameObject* o = all[list.seen].get();
        list.seen_order = o->order_;
        if (o->idle_hooks_ & hook) {
            o->listed_hooks_ &= static_cast<unsigned char>(~hook);
        } else {
            o->listed_hooks_ |= hook;
            list.objects.push_back(o);
        }
    }
}

template <class F>
void Engine::each_active_component(unsigned char hook, F&& f) {
    // Only the objects that may use the hook, drawn again from the scene when its list changed:
    // a map's thousands of scenery objects are not walked four times a frame.
    HookObjects& list = hook_objects_[std::countr_zero(static_cast<unsigned>(hook))];
    catch_up(list, hook);
    const std::vector<GameObject*>& objects = list.objects;
    // The pass lives on the stack and is linked to the one around it, so that
    // became_active_in_hierarchy can correct the position of each pass under way. Restore unlinks
    // it even when a callback throws.
    HookPass pass{&list, 0, objects.size(), hook_pass_};
    hook_pass_ = &pass;
    struct Restore {
        HookPass*& slot;
        HookPass* outer;
        ~Restore() { slot = outer; }
    } restore{hook_pass_, pass.outer};
    std::size_t leaving = 0;
    for (; pass.i < pass.n && pass.i < objects.size(); ++pass.i) {
        GameObject* go = objects[pass.i];
        // Objects to be dropped are only counted here; erasing them now would shift the positions
        // that the pass is using.
        if (go->idle_hooks_ & hook) {
            ++leaving;
            continue;
        }
        if (go->destroying_) continue;
        if (!go->active_in_hierarchy_) {
            ++leaving;
            continue;
        }
        const std::size_t m = go->components_.size();
        bool idle = true;
        // Both bounds are needed: m keeps out components added by a callback, and the current size
        // guards against components that have gone.
        for (std::size_t k = 1; k < m && k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            // The bit is set by the plain version of the hook when it is called. A component that
            // has not started yet therefore counts as a user of the hook, and its object stays
            // listed until it has been tried.
            if (c->unused_hooks_ & hook) continue;
            idle = false;
            if (c->enabled_ && c->started_ && !c->destroying_ && go->active_in_hierarchy_) f(*c);
        }
        // Only when every component has shown it does without the hook (none came meanwhile).
        if (idle && go->components_.size() == m) go->idle_hooks_ |= hook;
    }
    // Objects that have shown they do without the hook, and inactive ones, leave the list in
    // order, so they are not visited each frame to be skipped. One that gains a component changes
    // the objects' stamp and the list is drawn again; one switched on comes back by itself.
    if (leaving > 64 && leaving * 8 > objects.size())
        std::erase_if(list.objects, [hook](GameObject* g) {
            const bool leaves = (g->idle_hooks_ & hook) || (!g->active_in_hierarchy_ && !g->destroying_);
            if (leaves) g->listed_hooks_ &= static_cast<unsigned char>(~hook);
            return leaves;
        });
}

// Puts a reactivated object back into the hook lists it was dropped from. The insertion point is
// found by order_, so the object is visited in the same place as before and not at the end.
void Engine::became_active_in_hierarchy(GameObject& go) {
    if (&go.scene() != scene_.get()) return;
    for (unsigned bit = 0; bit < 4; ++bit) {
        const auto hook = static_cast<unsigned char>(1u << bit);
        if ((go.listed_hooks_ | go.idle_hooks_) & hook) continue;
        HookObjects& list = hook_objects_[bit];
        // A list about to be drawn again, or one that has not reached the object yet, takes it
        // up by itself.
        if (list.stamp != scene_->objects_stamp_ || go.order_ > list.seen_order) continue;
        auto& objects = list.objects;
        const auto at = std::lower_bound(objects.begin(), objects.end(), go.order_,
                                         [](const GameObject* g, std::uint64_t order) { return g->order_ < order; });
        const auto index = static_cast<std::size_t>(at - objects.begin());
        objects.insert(at, &go);
        go.listed_hooks_ |= hook;
        for (HookPass* p = hook_pass_; p; p = p->outer)
            if (p->list == &list) {
                // Keeps running passes on the same element. At i = 5 of n = 10, an insertion at 3
                // gives i = 6 and n = 11, so the current object is not visited twice; one at 8
                // leaves i at 5 and the new object is still reached in this pass.
                if (index <= p->i) ++p->i;
                ++p->n;
            }
    }
}

// Draws again without moving time or running component callbacks.
void Engine::redraw() {
    make_current();
    for (System* s : systems_) s->idle_frame();
    for (System* s : systems_) s->render();
}

// The order of the phases is what callbacks rely on: late_update sees the results of updates,
// routines and delayed calls, and destroys come after drawing, so an object destroyed during the
// frame is still drawn in it. The scene swap comes near the end, outside any pass over the
// components.
void Engine::frame(float unscaled_dt) {
    make_current();
    if (unscaled_dt < 0) unscaled_dt = 0;
    time_.unscaled_delta = unscaled_dt;
    time_.unscaled_time += unscaled_dt;
    // The limit applies after scaling and only to game time; unscaled time takes the whole delta.
    // With a time scale of 0 game time stands still, so no further fixed steps come due, but
    // update still runs.
    time_.frame_delta = std::min(unscaled_dt * time_.time_scale, Time::kMaxDelta);
    time_.frame_time += time_.frame_delta;
    ++time_.frame_count;

    for (System* s : systems_) s->begin_frame(unscaled_dt);

    run_starts();
    // Fixed time catches up in whole steps and the rest waits. If the step were 0.02 and game time
    // 0.05 ahead, two steps would run and 0.01 would carry over; a short frame may run none.
    while (time_.fixed_time + Time::kFixedDelta <= time_.frame_time + kEps) {
        time_.fixed_time += Time::kFixedDelta;
        time_.in_fixed_step = true;
        for (System* s : systems_) s->before_fixed_step();
        // Starts are run again before each pass, because the step before may have made or enabled
        // components, and the pass skips those that have not started.
        run_starts();
        each_active_component(Component::kFixedUpdateHook, [](Component& c) { c.fixed_update(); });
        for (System* s : systems_) s->fixed_step(Time::kFixedDelta);
        time_.in_fixed_step = false;
    }
    for (System* s : systems_) s->after_fixed_steps();

    run_starts();
    each_active_component(Component::kUpdateHook, [](Component& c) { c.update(); });
    run_routines();
    run_delayed_calls();
    each_active_component(Component::kLateUpdateHook, [](Component& c) { c.late_update(); });
    each_active_component(Component::kAnimatorIkHook, [](Component& c) { c.on_animator_ik(); });
    for (System* s : systems_) s->ik_pass();
    if (drawing_)
        for (System* s : systems_) s->render();
    run_destroys(false);
    free_retired(kLoadSliceSeconds);
    advance_scene_load();
    for (System* s : systems_) s->end_frame();
}

// ---- lifecycle ----

void Engine::wake(Component& c) {
    GameObject& go = c.game_object();
    if (!go.active_in_hierarchy_ || c.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Everything is tested again because awake may have disabled the component or switched off its
    // object.
    if (c.enabled_ && !c.enabled_called_ && go.active_in_hierarchy_ && !c.destroying_) {
        // Set before the call, so that a component disabling itself inside on_enable gets its
        // on_disable.
        c.enabled_called_ = true;
        c.on_enable();
        if (!c.started_) pending_starts_.emplace_back(&c);
    }
}

// Wakes an object's own components before its children's. The child list is copied because a
// callback may change the hierarchy, and an inactive child ends its branch at the first test.
void Engine::became_active(GameObject& root) {
    if (!root.active_in_hierarchy_) return;
    const std::size_t m = root.components_.size();
    for (std::size_t k = 1; k < m && k < root.components_.size(); ++k) wake(*root.components_[k]);
    const auto children = root.transform_->children();
    for (Transform* c : children) became_active(c->game_object());
}

// Routines are ended here for good, even those of disabled components, and do not resume on
// reactivation. Delayed calls are left alone and still run while the object is inactive.
void Engine::became_inactive(GameObject& root) {
    for (std::size_t k = 1; k < root.components_.size(); ++k) {
        Component& c = *root.components_[k];
        stop_routines(c);
        if (c.enabled_called_) {
            c.enabled_called_ = false;
            c.on_disable();
        }
    }
    const auto children = root.transform_->children();
    for (Transform* c : children) became_inactive(c->game_object());
}

// In a scene that is not live only the flag counts; activation reads it later. Disabling a
// component, unlike deactivating its object, does not stop its routines.
void Engine::enabled_changed(Component& c) {
    if (!c.game_object().scene().live()) return;
    if (c.enabled_) wake(c);
    else if (c.enabled_called_) {
        c.enabled_called_ = false;
        c.on_disable();
    }
}

void Engine::run_starts() {
    // A start may create objects whose own starts are queued meanwhile, so batches are taken until
    // none is left. A component that is disabled by now is dropped from the queue; wake queues it
    // again when it is next enabled.
    while (!pending_starts_.empty()) {
        auto batch = std::move(pending_starts_);
        pending_starts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->is_active_and_enabled()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

// ---- routines ----

void Engine::start_routine(Component& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) return;
    if (!owner.game_object().active_in_hierarchy() || owner.destroying_) {
        log_once(owner.describe() + "#inactive-routine",
                 owner.describe() + ": routine \"" + std::string(name) + "\" not started, the object is inactive");
        return;
    }
    auto r = std::make_unique<RunningRoutine>();
    r->owner = Ref<Component>(&owner);
    r->owner_key = &owner;
    r->name = std::string(name);
    r->handle = routine.release();
    // The entry is held by pointer, so this reference survives the list growing when the routine
    // starts others while it runs.
    RunningRoutine& ref = *r;
    routines_.push_back(std::move(r));
    resume(ref);
}

void Engine::resume(RunningRoutine& r) {
    // Resumes can nest, since a routine may start another one; the outer one is put back
    // afterwards.
    RunningRoutine* outer = resuming_;
    resuming_ = &r;
    r.handle.promise().wait = WaitKind::None;
    r.handle.resume();
    resuming_ = outer;
    // A routine that stopped itself was only marked dead while it ran; its frame can be destroyed
    // now that control is back.
    if (r.dead || r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
        r.dead = true;
        return;
    }
    const auto& p = r.handle.promise();
    r.wait = p.wait;
    // Any wait lasts at least until the next frame, even one of zero seconds. A wait of 0.5 begun
    // at game time 10 resumes in the first later frame whose time has reached 10.5.
    r.ready_frame = time_.frame_count + 1;
    if (p.wait == WaitKind::Seconds) r.resume_at = time_.frame_time + p.wait_seconds;
    else if (p.wait == WaitKind::RealSeconds) r.resume_at = time_.unscaled_time + p.wait_seconds;
    else r.resume_at = 0;
}

// An empty name stops all of the owner's routines. Entries are marked but not erased, because
// run_routines may be walking the list by index.
void Engine::stop_routines(const Component& owner, std::string_view name) {
    for (auto& r : routines_) {
        if (r->dead || r->owner_key != &owner) continue;
        if (!name.empty() && r->name != name) continue;
        r->dead = true;
        // A coroutine must not be destroyed while it is executing, so the one being resumed is
        // left for resume to clean up.
        if (r.get() != resuming_ && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    }
}

std::size_t Engine::running_routines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->dead; }));
}

void Engine::run_routines() {
    // Routines started during this walk have already run their first part and are not due before
    // the next frame, so the count is fixed here.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningRoutine& r = *routines_[i];
        if (r.dead) continue;
        if (!r.owner) {
            r.dead = true;
            if (r.handle) r.handle.destroy();
            r.handle = {};
            continue;
        }
        if (r.ready_frame > time_.frame_count) continue;
        if (r.wait == WaitKind::Seconds && time_.frame_time + kEps < r.resume_at) continue;
        if (r.wait == WaitKind::RealSeconds && time_.unscaled_time + kEps < r.resume_at) continue;
        resume(r);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return r->dead && !r->handle; });
}

// ---- delayed calls ----

void Engine::invoke(Component& owner, std::string_view operation, float delay_seconds) {
    // A negative delay counts as 0. A call with no delay made in update still runs in this frame,
    // as delayed calls come later; one made in late_update waits for the next frame.
    delayed_.push_back({Ref<Component>(&owner), &owner, std::string(operation), time_.frame_time + std::max(0.0f, delay_seconds)});
}

void Engine::cancel_invoke(const Component& owner, std::string_view operation) {
    std::erase_if(delayed_, [&](const DelayedCall& d) {
        return d.owner_key == &owner && (operation.empty() || d.operation == operation);
    });
}

bool Engine::is_invoking(const Component& owner, std::string_view operation) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
        return d.owner_key == &owner && d.owner && (operation.empty() || d.operation == operation);
    });
}

void Engine::run_delayed_calls() {
    std::vector<DelayedCall> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (!it->owner) {
            it = delayed_.erase(it);
        } else if (time_.frame_time + kEps >= it->due) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due) {
        Component* c = d.owner.get();
        if (!c || c->destroying_) continue;
        const TypeInfo* t = c->type_info();
        const OperationInfo* op = t ? t->operation(d.operation) : nullptr;
        if (op) op->call(*c, Json());
    }
}

// ---- destruction ----

void Engine::destroy(GameObject& object, float delay_seconds) {
    // Nothing is destroyed yet, even without a delay: run_destroys does it at the end of the
    // frame, so the caller may go on using the object until then.
    destroys_.push_back({Ref<GameObject>(&object), {}, time_.frame_time + std::max(0.0f, delay_seconds)});
}

void Engine::destroy(Component& component, float delay_seconds) {
    if (dynamic_cast<Transform*>(&component)) {
        log_once(component.describe() + "#destroy-transform", component.describe() + ": a transform cannot be destroyed on its own");
        return;
    }
    destroys_.push_back({{}, Ref<Component>(&component), time_.frame_time + std::max(0.0f, delay_seconds)});
}

void Engine::run_destroys(bool everything_due) {
    if (destroys_.empty()) return;
    std::vector<PendingDestroy> due;
    for (auto it = destroys_.begin(); it != destroys_.end();) {
        // At a scene change everything queued is carried out, whatever time it was due.
        if (everything_due || time_.frame_time + kEps >= it->due) {
            due.push_back(std::move(*it));
            it = destroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Requests made by on_disable or on_destroy go into destroys_ and wait for the next run. A
    // reference is null if its target already went with a parent, so asking twice does no harm.
    for (auto& d : due) {
        if (GameObject* go = d.object.get()) destroy_now(*go);
        else if (Component* c = d.component.get()) destroy_now(*c);
    }
    // Remove the destroyed objects from their scene in one pass.
    auto& objects = scene_->objects_;
    // The hook lists let go of them too, and stay in step with the scene's list.
    if (!objects_destroyed_) return;
    objects_destroyed_ = false;
    // The lists are brought up to date and rid of destroyed objects before the sweep below frees
    // them, and seen is then set to the new size. With 100 objects and 3 destroyed, seen goes from
    // 100 to 97 and no list has to be drawn again.
    for (unsigned char bit = 0; bit < 4; ++bit) {
        catch_up(hook_objects_[bit], static_cast<unsigned char>(1u << bit));
        std::erase_if(hook_objects_[bit].objects, [](const GameObject* g) { return g->destroying_; });
    }
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
    for (HookObjects& list : hook_objects_) list.seen = objects.size();
}

// on_disable still sees a component that is not marked as being destroyed; on_destroy goes only to
// one that was awoken. The last line deletes the component, so the caller must not use it
// afterwards.
void Engine::destroy_now(Component& c) {
    if (c.destroying_) return;
    stop_routines(c);
    cancel_invoke(c, {});
    if (c.enabled_called_) {
        c.enabled_called_ = false;
        c.on_disable();
    }
    c.destroying_ = true;
    if (c.awoken_) c.on_destroy();
    c.kill_handles();
    auto& list = c.game_object().components_;
    c.game_object().scene().hierarchy_changed();
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// All of the object's components get on_disable before the first on_destroy, and the object's
// callbacks come before its children's. In a scene that is not live there are no callbacks.
// References turn null here, but the memory stays until the scene's list is swept or the scene is
// freed.
void Engine::destroy_now(GameObject& go) {
    if (go.destroying_) return;
    const bool live = go.scene().live();
    // Marked first, so on_disable below can tell a destruction from a deactivation.
    go.destroying_ = true;
    objects_destroyed_ = true;
    go.scene().hierarchy_changed();
    if (go.tag_ != kUntagged) go.scene().tags_changed();
    for (std::size_t k = 1; k < go.components_.size(); ++k) {
        Component& c = *go.components_[k];
        stop_routines(c);
        cancel_invoke(c, {});
        if (live && c.enabled_called_) {
            c.enabled_called_ = false;
            c.on_disable();
        }
    }
    for (std::size_t k = 1; k < go.components_.size(); ++k) {
        Component& c = *go.components_[k];
        c.destroying_ = true;
        if (live && c.awoken_) c.on_destroy();
    }
    // Copied, because each child removes itself from the parent's list as it is destroyed.
    const auto children = go.transform_->children_;
    for (Transform* child : children) destroy_now(child->game_object());
    for (auto& c : go.components_) c->kill_handles();
    go.kill_handles();
    if (Transform* p = go.transform_->parent_) std::erase(p->children_, go.transform_);
    go.transform_->parent_ = nullptr;
}

void Engine::keep_across_loads(GameObject& object) {
    // The mark goes on the root because teardown asks the root, so the whole tree survives with
    // the object.
    object.transform().root().game_object().keep_across_loads_ = true;
}

// ---- instantiation ----

void Engine::content_failed() {
    ++content_failures_;
    if (on_content_failure_) on_content_failure_();
}

GameObject* Engine::instantiate(std::string_view template_name, Vec3 position, Quat rotation, Transform* parent) {
    return place_new(
        "instantiate \"" + std::string(template_name) + "\"", position, rotation,
        [&](Scene& s) -> GameObject& { return content_->instantiate(s, template_name, parent); });
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return place_new("instantiate " + original.path(), position, rotation,
                     [&](Scene& s) -> GameObject& { return content_->clone(s, original, parent); });
}

// Builds the new tree with awake held back, places it, then lets it wake where it stands.
GameObject* Engine::place_new(const std::string& what, Vec3 position, Quat rotation,
                              const std::function<GameObject&(Scene&)>& make) {
    // Failure is reported as a log line and a null result, so callers must test what they get
    // back.
    if (!content_) {
        log_line(what + ": no content is loaded");
        return nullptr;
    }
    Scene& s = *scene_;
    try {
        Scene::Batch batch(s);
        GameObject& go = make(s);
        go.transform().set_position(position);
        go.transform().set_rotation(rotation);
        return &go;
    } catch (const std::exception& e) {
        log_line(e.what());
        return nullptr;
    }
}

// ---- scenes ----

std::shared_ptr<SceneLoad> Engine::load_scene_async(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene_name = std::string(name);
    if (!content_ || !content_->has_scene(name)) {
        load->failed = true;
        load->error = "scene \"" + std::string(name) + "\" not found";
        log_line(load->error);
        return load;
    }
    try {
        builder_ = content_->begin_scene(name);
    } catch (const std::exception& e) {
        load->failed = true;
        load->error = e.what();
        log_line(load->error);
        builder_.reset();
        return load;
    }
    if (pending_ && !pending_->done) {
        pending_->failed = true;
        pending_->error = "replaced by a load of \"" + std::string(name) + "\"";
    }
    // One load is staged at a time. The old staged scene goes only after its preparation jobs have
    // ended, as they work on its components.
    drop_staged();
    staging_ = std::make_unique<Scene>(*this, std::string(name));
    pending_ = load;
    return load;
}

// Moves the load on through building, preparing and activating, as far as the frame's budget
// allows. An exception on the way to activation drops the staged scene and leaves the live one in
// place.
void Engine::advance_scene_load() {
    if (!pending_ || pending_->done || pending_->failed) return;
    const double budget = blocking_loads_ ? 3600.0 : kLoadSliceSeconds;
    try {
        if (builder_) {
            bool complete = builder_->step(*staging_, budget);
            // While the file is being parsed, step returns at once whatever its budget, so a
            // blocking load has to keep asking.
            while (blocking_loads_ && !complete) {
                std::this_thread::yield();  // the file is still being parsed
                complete = builder_->step(*staging_, budget);
            }
            // Building fills the first 0.9 of the progress: a builder at 0.5 shows as 0.45. The
            // rest comes with activation.
            pending_->progress = 0.9f * std::clamp(builder_->progress(), 0.0f, 1.0f);
            if (!complete) return;
            pending_->progress = 0.9f;
            builder_.reset();
            preparing_ = true;
        }
        if (preparing_) {
            if (!prepare_staged(budget)) return;
            preparing_ = false;
        }
    } catch (const std::exception& e) {
        pending_->failed = true;
        pending_->error = e.what();
        log_line(pending_->error);
        builder_.reset();
        drop_staged();
        return;
    }
    // A finished scene waits here at 0.9 for as long as its owner wishes; neither building nor
    // preparation is repeated.
    if (!pending_->allow_activation) return;
    // No longer pending: the new scene's objects may ask for the next load as they wake.
    auto load = std::move(pending_);
    pending_.reset();
    activate_scene(std::move(staging_));
    load->progress = 1;
    load->done = true;
}

// The old scene's objects have had their on_disable and on_destroy; what is left is giving back
// their memory, which for a big map is a long frame of its own. A window does it a slice per
// frame behind the new scene; a headless run at once, as before.
void Engine::retire(std::unique_ptr<Scene> old) {
    if (!old) return;
    old->live_ = false;
    // Deleted one by one from here on: no object may walk its relatives.
    for (auto& o : old->objects_) {
        o->transform_->parent_ = nullptr;
        o->transform_->children_.clear();
    }
    retired_.push_back(std::move(old));
    if (blocking_loads_) retired_.clear();
}

void Engine::free_retired(double budget_seconds) {
    if (retired_.empty()) return;
    constexpr int kDeletesPerClockCheck = 16;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget_seconds);
    for (int n = 1; !retired_.empty(); ++n) {
        auto& objects = retired_.front()->objects_;
        if (objects.empty()) {
            retired_.erase(retired_.begin());   // the scene's modules' state goes last
        } else {
            objects.pop_back();
        }
        // The clock is read once in 16 rounds, so a call frees a small batch even when its budget
        // is already used up.
        if (n % kDeletesPerClockCheck == 0 && std::chrono::steady_clock::now() >= deadline) return;
    }
}

bool Engine::prepare_staged(double budget_seconds) {
    // An empty job list means that preparation has not begun. The first call gathers and starts
    // the jobs; later calls only look whether they are done.
    if (preparation_jobs_.empty()) {
        // Gathered on this thread, run in a few even shares on workers.
        std::vector<std::function<void()>> jobs;
        for (auto& o : staging_->objects_)
            for (auto& c : o->components_)
                if (auto job = c->preparation()) jobs.push_back(std::move(job));
        // Gives one to four workers: an unknown core count (0) gives 1, and 8 cores give 4.
        const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 5) - 1;
        const std::size_t shares = std::min(workers, jobs.size());
        auto all = std::make_shared<std::vector<std::function<void()>>>(std::move(jobs));
        for (std::size_t w = 0; w < shares; ++w)
            preparation_jobs_.push_back(std::async(std::launch::async, [all, w, shares] {
                // Shares are interleaved: with 10 jobs and 4 shares, share 1 takes jobs 1, 5 and
                // 9.
                for (std::size_t i = w; i < all->size(); i += shares) (*all)[i]();
            }));
        // With no jobs, an empty placeholder keeps the list from looking as if preparation had not
        // begun, which would gather everything again next frame.
        if (shares == 0) preparation_jobs_.push_back(std::async(std::launch::deferred, [] {}));
        preparing_systems_ = systems_;
    }
    // A system that returns true has finished and is not asked again for this scene; the others
    // are called once more next frame.
    std::erase_if(preparing_systems_, [&](System* s) { return s->prepare_scene(*staging_, budget_seconds); });
    const bool systems_done = preparing_systems_.empty();
    for (auto& job : preparation_jobs_) {
        if (!job.valid()) continue;
        if (!blocking_loads_ && job.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
        // get passes on a job's exception, which fails the load, and leaves the future invalid, so
        // the next call skips it.
        job.get();
    }
    if (!systems_done) return false;
    preparation_jobs_.clear();
    return true;
}

void Engine::drop_staged() {
    // Workers may still be using the staged components, so they must end before the scene is
    // freed. Their errors are not looked at, since the result is no longer wanted.
    for (auto& job : preparation_jobs_)
        if (job.valid()) job.wait();
    preparation_jobs_.clear();
    preparing_systems_.clear();
    preparing_ = false;
    if (!staging_) return;
    for (System* s : systems_) s->scene_dropped(*staging_);
    staging_.reset();
}

void Engine::teardown(Scene& scene, bool keep_survivors) {
    for (auto& o : scene.objects_) {
        if (keep_survivors && o->transform_->root().game_object().keep_across_loads_) continue;
        // Only roots are destroyed directly; destroy_now takes their children along.
        if (!o->transform_->parent_) destroy_now(*o);
    }
}

// Swaps scenes in a fixed order: systems hear of the unloading while the old scene is whole, old
// objects get their last callbacks, survivors move over, and only when the new scene is current do
// its objects wake.
void Engine::activate_scene(std::unique_ptr<Scene> next) {
    if (!next) return;
    for (System* s : systems_) s->scene_unloading(*scene_);
    run_destroys(true);
    // Survivors move into the new scene first, keeping their order.
    std::vector<std::unique_ptr<GameObject>> survivors;
    teardown(*scene_, true);
    for (auto& o : scene_->objects_)
        if (!o->destroying_) survivors.push_back(std::move(o));
    std::erase_if(scene_->objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    scene_->objects_changed();
    for (auto& o : survivors) o->scene_ = next.get();
    const std::size_t fresh = next->objects_.size();
    next->objects_.insert(next->objects_.begin(), std::make_move_iterator(survivors.begin()),
                          std::make_move_iterator(survivors.end()));
    // Survivors now stand before the new objects, so order numbers are given again to rise along
    // the joined list; the hook lists search by them.
    next->renumber();
    next->objects_changed();
    pending_starts_.clear();
    retire(std::move(scene_));
    scene_ = std::move(next);
    scene_->live_ = true;
    // Survivors that had not started yet still get their start.
    for (std::size_t i = 0; i + fresh < scene_->objects_.size(); ++i)
        for (auto& c : scene_->objects_[i]->components_)
            if (c->enabled_called_ && !c->started_) pending_starts_.emplace_back(c.get());
    for (System* s : systems_) s->scene_activating(*scene_);
    // The new objects follow the survivors: with 3 survivors and 10 fresh objects, waking begins
    // at index 3. Survivors are passed over because they are awake already.
    const std::size_t first_new = scene_->objects_.size() - fresh;
    for (std::size_t i = first_new; i < scene_->objects_.size(); ++i) {
        GameObject* go = scene_->objects_[i].get();
        // Children are woken through their root, which keeps parents ahead of them.
        if (go->transform_->parent_) continue;
        go->refresh_active_in_hierarchy();
        became_active(*go);
    }
    for (System* s : systems_) s->scene_activated(*scene_);
}

Scene& Engine::reset_scene(std::string name) {
    // Goes through the normal scene change, so objects marked to be kept across loads move into
    // the empty scene.
    activate_scene(std::make_unique<Scene>(*this, std::move(name)));
    return *scene_;
}

// ---- shortcuts ----

Engine& engine() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
Scene& active_scene() { return engine().scene(); }
GameObject* find_with_tag(std::string_view tag) { return engine().scene().find_with_tag(tag); }
GameObject* find_object(std::string_view name) { return engine().scene().find(name); }
GameObject* instantiate(std::string_view template_name, Vec3 position, Quat rotation) {
    return engine().instantiate(template_name, position, rotation);
}
void destroy(GameObject& object, float delay_seconds) { engine().destroy(object, delay_seconds); }
void destroy(Component& component, float delay_seconds) { engine().destroy(component, delay_seconds); }

// Without an engine this gives an idle clock and random() a shared fallback generator, whereas
// engine() and the shortcuts built on it throw.
const Time& time() {
    static const Time idle;
    return g_current ? g_current->time() : idle;
}
void set_time_scale(float scale) { engine().set_time_scale(scale); }
Random& random() {
    static Random fallback;
    return g_current ? g_current->random() : fallback;
}

}  // namespace dl
