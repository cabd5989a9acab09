#pragma once
// Colliders: the shapes bodies and static scenery collide with. Colliders on an object with a
// RigidBody, or on its descendants that have no body of their own, form that body's compound
// shape; colliders without a body are static. A trigger collider reports overlaps instead of
// colliding, and ray casts pass through it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "math/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace dl {

class GameObject;
class RigidBody;
class PhysicsWorld;

// What a Bullet collision object stands for (its user pointer).
struct PhysicsLink {
    RigidBody* body = nullptr;      // the body it belongs to, if any
    Collider* collider = nullptr;   // the collider of a stand-alone object; null for a body's compound
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;            // from the other collider toward this one
    float separation = 0;   // negative while the shapes overlap
    Ref<Collider> this_collider;
    Ref<Collider> other_collider;
};

// A report of a new contact, as seen from one of the two sides.
struct Collision {
    Ref<GameObject> game_object;   // the other side: a body's object, or a static collider's
    Ref<Transform> transform;
    Ref<Collider> collider;        // the other collider that was touched
    Ref<RigidBody> rigidbody;      // the other body; empty for static scenery
    Vec3 relative_velocity;        // the other side's velocity minus this one's, just before impact
    std::vector<ContactPoint> contacts;
};

class Collider : public Component {
public:
    bool is_trigger = false;
    // How much a physics wheel's tyre can hold on this surface, as a share of what it holds on
    // ordinary ground (1): ice is well below 1. It scales the tyre's forces, not the suspension.
    float tyre_grip = 1;

    Collider();
    ~Collider() override;
    void on_enable() override;
    void on_disable() override;

    // The body whose compound shape (or, for a trigger, whose motion) this collider follows.
    RigidBody* attached_rigidbody() const { return body_; }
    // Enabled on an active object and placed in the physics world.
    bool live() const { return live_; }

    // Parameters that decide the shape; a change rebuilds it before the next physics step. The
    // physics world looks at them when the collider was just placed, after a field was written by
    // name (the console, content), or when told: code that reshapes a collider it placed earlier
    // calls shape_changed(). Moves of its transform (or an ancestor's) are always seen.
    void shape_changed();
    struct ShapeKey {
        std::array<float, 8> values{};
        const void* source = nullptr;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey shape_key() const = 0;
    // Builds the Bullet shape in the object's space with its world scale applied; null when the
    // collider has nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> make_shape(Vec3 world_scale) = 0;
    // The shape's centre in the object's local space.
    virtual Vec3 shape_center() const { return {}; }
    // Only static scenery may use this shape (triangle meshes).
    virtual bool static_only() const { return false; }

    // World pose of the shape's frame (centre applied, scale not).
    void shape_pose(Vec3& position, Quat& rotation) const;

protected:
    // Leaves the world and drops the shape (for subclasses whose shape reads their own data).
    void release();

private:
    friend class RigidBody;
    friend class PhysicsWorld;
    friend class PhysicsSystem;

    // Puts the collider where it belongs: into its body's compound, or as its own object.
    void attach();
    void detach();
    // The shape's parameters or scale changed since it was built.
    bool shape_stale() const;
    // Rebuilds the shape when stale; true if it did. Only while Bullet holds no object using it.
    bool refresh_shape();
    // Moves a stand-alone object to the collider's pose when the pose changed; false when the
    // collider must be placed anew (its shape or trigger flag changed).
    bool sync_pose();
    RigidBody* find_body() const;

    bool live_ = false;
    bool in_compound_ = false;
    bool placed_as_trigger_ = false;
    RigidBody* body_ = nullptr;          // compound owner, or the body a trigger rides on
    PhysicsWorld* world_ = nullptr;      // set while a stand-alone object is in the world
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;   // stand-alone object (static or trigger)
    ShapeKey built_key_;
    Vec3 built_scale_;
    Vec3 synced_position_;
    Quat synced_rotation_;
    // The transform's world version the pose (and the scale) was last compared at.
    std::uint64_t synced_version_ = ~std::uint64_t{0};
    std::uint64_t scale_version_ = ~std::uint64_t{0};
    PhysicsLink link_;
};

}  // namespace dl
