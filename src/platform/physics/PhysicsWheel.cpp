/*
 * Holds a wheel's suspension and spin state, and derives from it the ground hit, the visible pose
 * and the spin of a wheel off the ground. Enabling or disabling a wheel notifies the body found
 * through its parents. Non-finite steering, motor and brake inputs count as zero, so one bad value
 * does not stay in the wheel's state.
 */
#include "physics/PhysicsWheel.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "physics/RigidBody.h"

namespace dl {

PhysicsWheel::PhysicsWheel() = default;

void PhysicsWheel::on_enable() {
    if (RigidBody* b = attached_rigidbody()) b->wheels_changed();
}

void PhysicsWheel::on_disable() {
    grounded_ = false;
    if (RigidBody* b = attached_rigidbody()) b->wheels_changed();
}

RigidBody* PhysicsWheel::attached_rigidbody() const { return game_object().get_component_in_parent<RigidBody>(); }

// Inertia of a solid disc, half m r²: 20 kg at a radius of 0.3 gives 0.9. The lower limits keep it
// above zero, because spin_in_air() divides by it.
float PhysicsWheel::spin_inertia() const {
    const float r = std::max(radius, 0.01f);
    return std::max(0.5f * std::max(mass, 0.0f) * r * r, 1e-3f);
}

bool PhysicsWheel::get_ground_hit(WheelHit& hit) const {
    if (!grounded_) return false;
    // A car put somewhere else by hand has left the ground its wheels last touched.
    if (const RigidBody* body = stepped_body_.get(); body && body->moved_by_hand()) return false;
    hit = hit_;
    return true;
}

void PhysicsWheel::get_world_pose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Vec3 up = rot * Vec3::up();
    const float travel = std::max(suspension_distance, 0.0f);
    // The wheel hangs below the centre by the travel not yet compressed: a distance of 0.3 with
    // 0.1 compressed puts it 0.2 down.
    position = t.transform_point(center) - up * (travel - compression_);
    // The rightmost rotation applies first: the wheel rolls about its own axle, then takes the
    // object's rotation, then steers about the object's up axis. Swapping them would make the axle
    // wobble.
    rotation = angle_axis(std::isfinite(steer_angle) ? steer_angle : 0, up) * rot * angle_axis(spin_angle_ * kRad2Deg, Vec3::right());
}

void PhysicsWheel::spin_in_air(float dt) {
    const float inertia = spin_inertia();
    const float motor = std::isfinite(motor_torque) ? motor_torque : 0;
    const float brake = std::isfinite(brake_torque) ? std::max(brake_torque, 0.0f) : 0;
    const float damping = std::max(wheel_damping_rate, 0.0f);
    // Implicit in the damping, so a large damping rate cannot reverse the spin.
    float w = (spin_ + dt * motor / inertia) / (1 + dt * damping / inertia);
    const float brake_dw = dt * brake / inertia;
    // The brake stops at zero and never drives the wheel backwards: at a spin of 4, a brake_dw of
    // 10 gives 0, not -6.
    w = w > 0 ? std::max(0.0f, w - brake_dw) : std::min(0.0f, w + brake_dw);
    // The next step starts from spin_, so a NaN stored here would never leave it.
    spin_ = std::isfinite(w) ? w : 0;
}

}  // namespace dl

DL_COMPONENT_AS(dl::PhysicsWheel, PhysicsWheel) {
    using dl::PhysicsWheel;
    DL_REGISTER_FIELDS(DL_PHYSICS_WHEEL_FIELDS);
    // Sprung mass is the one property here with a setter; the rest are read-outs of the wheel's
    // state.
    t.property<float>("sprung_mass", [](const PhysicsWheel& w) { return w.sprung_mass(); },
                      [](PhysicsWheel& w, float m) { w.set_sprung_mass(m); });
    t.property<float>("rpm", [](const PhysicsWheel& w) { return w.rpm(); }, nullptr);
    t.property<bool>("grounded", [](const PhysicsWheel& w) { return w.is_grounded(); }, nullptr);
    t.property<float>("sideways_slip", [](const PhysicsWheel& w) { return w.sideways_slip(); }, nullptr);
    t.property<float>("forward_slip", [](const PhysicsWheel& w) { return w.forward_slip(); }, nullptr);
    t.property<float>("load", [](const PhysicsWheel& w) { return w.load(); }, nullptr);
    t.property<float>("compression", [](const PhysicsWheel& w) { return w.compression(); }, nullptr);
}
