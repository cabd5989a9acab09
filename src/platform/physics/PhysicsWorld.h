#pragma once
// One Bullet world per scene. It steps once per fixed step with a single 0.02 s sub-step: moved
// transforms teleport their bodies, the wheels push their bodies, drag is applied, Bullet
// integrates, then the bodies move their objects and new contacts are reported.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Scene.h"
#include "math/Math.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace dl {

class RigidBody;
class Collider;
class Transform;

class PhysicsWorld final : public SceneExtension {
public:
    static constexpr Vec3 kGravity{0, -9.81f, 0};

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const { return *scene_; }
    btDiscreteDynamicsWorld& bullet() const { return *world_; }
    void step(float dt);
    std::uint64_t step_count() const { return steps_; }
    // Counts every change to what a ray can hit between steps (an object placed, moved, reshaped
    // or taken out): a ray cast earlier in the step still holds while it is unchanged.
    std::uint64_t edit_count() const { return edits_; }
    // An edit anywhere, or one that only touched the box from lo to hi (a body or a piece of
    // scenery moved by hand: its bounds before and after).
    void note_edit();
    void note_edit(Vec3 lo, Vec3 hi);
    // True when every edit since the count read `edit` (in this step) lies clear of the box: a
    // ray within it still meets what it met.
    bool untouched_since(std::uint64_t edit, Vec3 lo, Vec3 hi) const;

    // Registration by the components.
    void add_body(RigidBody& body);
    void remove_body(RigidBody& body);
    void add_object(Collider& collider);
    void remove_object(Collider& collider);
    // A stand-alone collider whose shape fields may have changed: looked at before the next step.
    void watch_shape(Collider& collider);
    // Forgets tracked contacts of an object leaving the world, so coming back reports anew.
    void forget_pairs(const btCollisionObject* object);

    const std::vector<RigidBody*>& bodies() const { return bodies_; }

private:
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    void report_contacts();
    // Brings stand-alone colliders up to date with their transforms and shape fields.
    void sync_colliders();

    Scene* scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> objects_;
    // What the next step looks at: colliders placed or reshaped since the last one (all of them
    // after a field written by name), and the transforms of stand-alone colliders that moved.
    std::vector<Collider*> shape_watch_;
    std::uint64_t seen_field_writes_ = 0;
    std::vector<Transform*> moved_;
    std::vector<Pair> touching_;    // sorted; pairs in contact after the last step
    std::uint64_t steps_ = 0;
    std::uint64_t edits_ = 0;
    // The edits since the last step, in order, each with the box it touched.
    struct EditBox {
        Vec3 lo, hi;
    };
    std::vector<EditBox> step_edits_;
    std::uint64_t edits_at_step_ = 0;
    float dt_ = 0.02f;
};

// The world of the scene the object is in (made on first use).
PhysicsWorld& physics_world(GameObject& object);

}  // namespace dl
