#pragma once
// A rigid body: its object's colliders (and those of descendants without a body of their own)
// form its compound shape. The body moves its object after every physics step; moving the
// object (setting its transform) moves the body before the next one.
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "math/Math.h"
#include "physics/Collider.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace dl {

class PhysicsWorld;
class PhysicsWheel;

enum class ForceMode {
    Force,           // N, over the next step
    Acceleration,    // m/s², over the next step, whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

#define DL_RIGID_BODY_FIELDS(FIELD)                                            \
    FIELD(float, drag, 0) /* v ← v·max(0, 1 − drag·dt) each step */            \
    FIELD(float, angular_drag, 0.05f) /* the same for the angular velocity */  \
    FIELD(float, max_angular_velocity, 7) /* rad/s, clamped after each step */ \
    FIELD(bool, use_gravity, true)                                             \
    FIELD(bool, is_kinematic, false)

class RigidBody final : public Component {
public:
    // The lightest body the solver is given. Content and the console are refused anything
    // lighter; code that sets less gets this, with one log line.
    static constexpr float min_mass = 0.01f;  // kg

    float mass = 1;
    DL_FIELDS(DL_RIGID_BODY_FIELDS)

    RigidBody();
    ~RigidBody() override;
    void on_enable() override;
    void on_disable() override;

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    // World axes, rad/s.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    // Body-local; moving it leaves the object where it is.
    Vec3 center_of_mass() const { return center_of_mass_; }
    void set_center_of_mass(Vec3 local);
    Vec3 world_center_of_mass() const;
    // Velocity of the body's material at a world point.
    Vec3 point_velocity(Vec3 world_point) const;
    // The mass a push along a direction at a world point meets, the body's turning included:
    // 1 / (1/m + (r × d)·I⁻¹·(r × d)). The body's mass while it is not live.
    float effective_mass(Vec3 world_point, Vec3 direction) const;

    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_relative_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(Vec3 force, Vec3 world_position, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void add_relative_torque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Enabled on an active object, with its Bullet body in the world.
    bool live() const { return static_cast<bool>(body_); }
    // The active wheels under this body, in listing order.
    const std::vector<PhysicsWheel*>& wheels();
    // True once the object has been moved (or turned) by hand farther than a step of driving
    // would carry it since the body last moved it: until the next step, whatever the wheels
    // found under the old place no longer holds.
    bool moved_by_hand() const;
    // True during the step in which the body followed such a move.
    bool moved_by_hand_this_step() const { return followed_hand_; }
    btRigidBody* bullet_body() const { return body_.get(); }
    // The collider behind a compound child index (as Bullet reports it in hits and contacts).
    Collider* child_collider(int index) const;
    // The velocity the body had going into the last step (what a new contact was hit with).
    Vec3 pre_step_velocity() const { return pre_step_velocity_; }

private:
    friend class PhysicsWorld;
    friend class PhysicsSystem;
    friend class Collider;
    friend class PhysicsWheel;
    friend void split_sprung_mass(RigidBody&, const std::vector<PhysicsWheel*>&);
    // What the wheels' shares of the mass were last worked out from: wheels placed directly
    // under the body keep their shares while none of this changes.
    struct SprungSplitInput {
        const PhysicsWheel* wheel;
        Vec3 local_position;
        Quat local_rotation;
        Vec3 center;
        bool operator==(const SprungSplitInput&) const = default;
    };
    float sprung_split_mass_ = -1;
    Vec3 sprung_split_center_;
    std::vector<SprungSplitInput> sprung_split_inputs_;

    void create_body();
    void destroy_body();
    // Rebuilds the compound shape from the colliders that belong to this body.
    void rebuild_shape();
    void collider_changed() { shape_dirty_ = true; }
    void wheels_changed() { wheels_dirty_ = true; }
    // Applies field changes (mass, kinematic, gravity) and moved transforms before a step.
    void before_step(float dt);
    void apply_drag(float dt);
    void after_step();
    void write_transform();
    void apply_mass();
    // Pose of the Bullet body for the object's current transform.
    void object_pose(Vec3& position, Quat& rotation) const;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;   // stands in while there is no collider
    std::vector<Collider*> children_;                 // compound child index → collider
    std::vector<Ref<PhysicsWheel>> wheel_refs_;
    std::vector<PhysicsWheel*> wheels_;
    PhysicsLink link_;
    Vec3 center_of_mass_;
    Vec3 pending_velocity_, pending_angular_velocity_;
    Vec3 pre_step_velocity_;
    bool followed_hand_ = false;
    Vec3 synced_position_;
    Quat synced_rotation_;
    float applied_mass_ = -1;
    bool applied_kinematic_ = false;
    bool applied_gravity_ = true;
    bool shape_dirty_ = false;
    bool wheels_dirty_ = true;
};

}  // namespace dl
