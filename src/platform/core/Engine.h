#pragma once
// The engine: the active scene, the frame loop, time, the random generator, routines, delayed
// calls, destruction and scene switching. One frame runs, in order: input → as many fixed steps
// as scaled time owes (fixed_update, physics, trigger and collision callbacks) → update →
// routines and delayed calls → late_update → IK → render → destroys → a ready scene switch.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "core/Routine.h"
#include "core/Scene.h"
#include "core/Time.h"

namespace dl {

// An engine module hooked into the frame (input, physics, rendering, audio, saved data).
class System {
public:
    virtual ~System() = default;
    virtual void begin_frame(float /*unscaled_dt*/) {}
    virtual void before_fixed_step() {}
    virtual void fixed_step(float /*dt*/) {}
    virtual void after_fixed_steps() {}
    virtual void ik_pass() {}
    virtual void render() {}
    virtual void end_frame() {}
    // Work for a scene built in the background before it goes live, done a slice of about
    // budget_seconds at a time while the loading screen shows; true once none is left. A scene
    // that is dropped unfinished is forgotten with scene_dropped.
    virtual bool prepare_scene(Scene& /*staged*/, double /*budget_seconds*/) { return true; }
    virtual void scene_dropped(Scene& /*staged*/) {}
    virtual void scene_unloading(Scene&) {}
    virtual void scene_activated(Scene&) {}
    // The new scene is in place and its survivors moved over; its own objects wake next.
    virtual void scene_activating(Scene&) {}
    // A held frame (a paused replay): the window keeps answering and draws the same scene again.
    virtual void idle_frame() {}
};

// Builds a scene from content a slice at a time.
class SceneBuilder {
public:
    virtual ~SceneBuilder() = default;
    // Does up to about budget_seconds of work; true once the scene is complete. Throws
    // std::runtime_error with a one-line message when the content is bad.
    virtual bool step(Scene& into, double budget_seconds) = 0;
    virtual float progress() const = 0;
};

// Where scenes and templates come from (the content module).
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual bool has_scene(std::string_view name) const = 0;
    virtual std::unique_ptr<SceneBuilder> begin_scene(std::string_view name) = 0;
    // Creates the template's objects under parent (or as a root); throws std::runtime_error.
    virtual GameObject& instantiate(Scene& scene, std::string_view template_name, Transform* parent) = 0;
    // Copies an existing object tree, references inside it pointing into the copy.
    virtual GameObject& clone(Scene& scene, const GameObject& original, Transform* parent) = 0;
};

// The state of a background scene load, shared with whoever asked for it.
struct SceneLoad {
    std::string scene_name;
    float progress = 0;  // 0..0.9 while building, 1 once active
    bool done = false;
    bool failed = false;
    std::string error;
    bool allow_activation = true;
};

class Engine {
public:
    explicit Engine(std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game code talks to (the most recently made one still alive).
    static Engine* current();
    void make_current();

    Scene& scene() const { return *scene_; }
    const Time& time() const { return time_; }
    void set_time_scale(float s) { time_.time_scale = s < 0 ? 0 : s; }
    // Puts the clocks where a recorded run had them (a replay starting), between frames or
    // while a scene activates.
    void restore_clock(const Time& t) {
        time_.time_scale = t.time_scale;
        time_.frame_time = t.frame_time;
        time_.fixed_time = t.fixed_time;
        time_.unscaled_time = t.unscaled_time;
        time_.frame_count = t.frame_count;
    }
    Random& random() { return random_; }

    void add_system(System& s);
    void remove_system(System& s);
    void set_content(ContentSource* source) { content_ = source; }
    ContentSource* content() const { return content_; }

    // Runs one frame of the given real duration.
    void frame(float unscaled_dt);
    // Draws the scene again without running any of the game (a held frame).
    void redraw();
    // Off: frames run without their render step (a replay fast-forwarding).
    void set_drawing(bool on) { drawing_ = on; }

    // Scene switching.
    std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
    std::shared_ptr<SceneLoad> load_scene(std::string_view name) { return load_scene_async(name); }
    // Replaces the active scene now; survivors of the old one move over. Not from inside a frame.
    void activate_scene(std::unique_ptr<Scene> next);
    // A fresh empty scene, activated.
    Scene& reset_scene(std::string name = "Untitled");
    const std::shared_ptr<SceneLoad>& pending_load() const { return pending_; }
    // Headless runs build a requested scene completely within the next frame, so a scripted run
    // takes the same frames every time; a window spreads the work over frames instead.
    void set_blocking_loads(bool on) { blocking_loads_ = on; }

    // The most frames per second a window run draws (0: as many as the display paces); headless
    // runs keep their fixed frame time.
    void set_target_frame_rate(int frames_per_second) { target_frame_rate_ = frames_per_second < 0 ? 0 : frames_per_second; }
    int target_frame_rate() const { return target_frame_rate_; }

    // Content that fails while the game runs (a template that does not build): counted, and the
    // handler told (a headless run ends as a failure).
    void content_failed();
    int content_failures() const { return content_failures_; }
    void set_content_failure_handler(std::function<void()> handler) { on_content_failure_ = std::move(handler); }

    // Object lifetime.
    GameObject* instantiate(std::string_view template_name, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    void destroy(GameObject& object, float delay_seconds = 0);
    void destroy(Component& component, float delay_seconds = 0);
    void keep_across_loads(GameObject& object);

    // Routines and delayed calls (usually through Component's helpers).
    void start_routine(Component& owner, Routine routine, std::string_view name);
    void stop_routines(const Component& owner, std::string_view name = {});
    std::size_t running_routines() const;
    void invoke(Component& owner, std::string_view operation, float delay_seconds);
    void cancel_invoke(const Component& owner, std::string_view operation);
    bool is_invoking(const Component& owner, std::string_view operation) const;

    // Lifecycle plumbing used by objects and scenes.
    void wake(Component& c);
    void became_active(GameObject& root);
    void became_inactive(GameObject& root);
    void enabled_changed(Component& c);
    // An object of the scene became active in the hierarchy: it goes back into the hook lists it
    // had left while inactive.
    void became_active_in_hierarchy(GameObject& object);

private:
    struct RunningRoutine;
    struct DelayedCall;
    struct PendingDestroy;

    template <class F> void each_active_component(unsigned char hook, F&& f);
    // The scene's objects that may use a per-frame hook (by the hook's bit), as of a stamp.
    // Inactive objects leave it when a pass meets them and come back, in order, when they are
    // switched on again: a map's hidden variants and templates are not walked every pass either.
    struct HookObjects {
        std::uint64_t stamp = 0;
        std::size_t seen = 0;          // how many of the scene's objects it has looked at
        std::uint64_t seen_order = 0;  // the order number of the last of them
        std::vector<GameObject*> objects;
    };
    // The pass under way over a list: an object switched on during it is visited in it when it
    // comes after the one being visited, as if it had stayed in the list.
    struct HookPass {
        HookObjects* list;
        std::size_t i;
        std::size_t n;
        HookPass* outer;
    };
    void catch_up(HookObjects& list, unsigned char hook);
    HookObjects hook_objects_[4];
    HookPass* hook_pass_ = nullptr;
    bool objects_destroyed_ = false;   // since the scene's list last let go of destroyed objects
    void run_starts();
    void run_routines();
    void run_delayed_calls();
    void run_destroys(bool everything_due);
    void destroy_now(GameObject& object);
    void destroy_now(Component& component);
    void advance_scene_load();
    // The staged scene's preparation (components' jobs on workers, systems' slices); true once
    // it is all done. Throws what a job threw.
    bool prepare_staged(double budget_seconds);
    // Waits for the jobs still running and drops the staged scene.
    void drop_staged();
    // Scenes that went away, freed a slice at a time.
    void retire(std::unique_ptr<Scene> old);
    void free_retired(double budget_seconds);
    void resume(RunningRoutine& r);
    void teardown(Scene& scene, bool keep_survivors);
    GameObject* place_new(const std::string& what, Vec3 position, Quat rotation,
                          const std::function<GameObject&(Scene&)>& make);

    std::unique_ptr<Scene> scene_;
    Time time_;
    Random random_;
    std::vector<System*> systems_;
    ContentSource* content_ = nullptr;
    std::vector<Ref<Component>> pending_starts_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RunningRoutine* resuming_ = nullptr;
    std::vector<DelayedCall> delayed_;
    std::vector<PendingDestroy> destroys_;
    std::shared_ptr<SceneLoad> pending_;
    std::unique_ptr<Scene> staging_;
    std::unique_ptr<SceneBuilder> builder_;
    bool preparing_ = false;
    std::vector<std::future<void>> preparation_jobs_;
    std::vector<System*> preparing_systems_;   // those still with slices to do
    std::vector<std::unique_ptr<Scene>> retired_;
    Engine* previous_current_ = nullptr;
    bool blocking_loads_ = false;
    bool drawing_ = true;
    int target_frame_rate_ = 0;
    int content_failures_ = 0;
    std::function<void()> on_content_failure_;
};

// Shortcuts to the current engine for game code.
Engine& engine();
Scene& active_scene();
GameObject* find_with_tag(std::string_view tag);
GameObject* find_object(std::string_view name);
GameObject* instantiate(std::string_view template_name, Vec3 position, Quat rotation);
void destroy(GameObject& object, float delay_seconds = 0);
void destroy(Component& component, float delay_seconds = 0);

}  // namespace dl
