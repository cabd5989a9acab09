// How the body sits on its wheels: lean, anti-roll bars, camber, springs and down-force.
#include <cmath>

#include "core/Time.h"
#include "physics/PhysicsWorld.h"
#include "vehicle/CarPhysics.h"

void CarPhysics::ChassisPhysics(const dl::WheelHit& rear) {
    const float dt = dl::time().delta();
    verticalLean = dl::lerp(verticalLean, (InputMotoring * Gears * -5) / ChassisVerticalLean, 5 * dt);

    // The roll follows the sign of the rear right wheel's slide only, not the turn's direction.
    const float slip = dl::clamp(rear.sideways_slip, -1.0f, 1.0f);
    const float direction = slip > 0 && Mph > 6 ? 1.0f : -1.0f;
    const float yaw_rate = std::fabs(transform().inverse_transform_direction(CarBody->angular_velocity()).y);
    horizontalLean = dl::clamp(dl::lerp(horizontalLean, -(direction * yaw_rate * ChassisHorizontalLean), 3 * dt), -3.0f, 3.0f);

    if (Chassis) {
        dl::Transform& t = Chassis->transform();
        // The quaternion's y and the body's spin about world z are both taken as degrees.
        const float yaw = t.local_rotation().y + CarBody->angular_velocity().z;
        t.set_local_rotation(dl::quat_from_euler(verticalLean, yaw, horizontalLean));
    }
    CarBody->set_center_of_mass(scaled_center_of_mass());
}

void CarPhysics::AntiRollBars() {
    for (int axle = 0; axle < 2; ++axle) {
        dl::PhysicsWheel* left = wheel(2 * axle);
        dl::PhysicsWheel* right = wheel(2 * axle + 1);
        if (!left || !right) continue;
        dl::WheelHit hit;
        // Extended fraction of the travel; a wheel in the air counts as fully extended.
        auto travel = [&](dl::PhysicsWheel& w, bool& grounded) {
            grounded = w.get_ground_hit(hit);
            if (!grounded || !(w.suspension_distance > 0)) return 1.0f;
            const float h = w.transform().inverse_transform_point(hit.point).y;
            return (-h - w.radius) / w.suspension_distance;
        };
        bool left_down = false, right_down = false;
        const float left_travel = travel(*left, left_down);
        const float right_travel = travel(*right, right_down);
        const float force = (left_travel - right_travel) * AntiRolling;
        if (left_down) CarBody->add_force_at_position(left->transform().up() * -force, left->transform().position());
        if (right_down) CarBody->add_force_at_position(right->transform().up() * force, right->transform().position());
    }
}

void CarPhysics::WheelCambering() {
    for (int k = 0; k < 4; ++k) {
        dl::PhysicsWheel* w = wheel(k);
        if (!w) continue;
        const float camber = dl::lerp(-1.0f, 1.0f, w->load() / 8000);
        dl::Transform& t = w->transform();
        CamberSet& last = camber_set_[k];
        const dl::Quat now = t.local_rotation();
        if (!last.valid || !(now == last.rotation)) {
            const dl::Vec3 e = t.local_euler_angles();
            last.yaw_pitch = dl::angle_axis(e.y, dl::Vec3::up()) * dl::angle_axis(e.x, dl::Vec3::right());
        }
        // The Euler angles (pitch, yaw, camber); the two sides tilt in mirror image.
        t.set_local_rotation(last.yaw_pitch * dl::angle_axis(k % 2 == 0 ? -camber : camber, dl::Vec3::forward()));
        last.rotation = t.local_rotation();
        last.valid = true;
    }
}

void CarPhysics::EasySuspensiong() {
    const float gravity = dl::PhysicsWorld::kGravity.length();
    const dl::Vec3 down = -transform().up();
    const float com_height = CarBody->center_of_mass().y;
    // The body keeps the list of the active wheels under it.
    for (dl::PhysicsWheel* w : CarBody->wheels()) {
        const float target = w->suspension_spring.target_position;
        const float m = w->sprung_mass();
        const float f = naturalFrequency;
        const float spring = std::pow(std::sqrt(m) * f, 2.0f);
        const float damper = 2 * dampingRatio * std::sqrt(spring * m);
        w->suspension_spring = {spring, damper, target};

        const dl::Vec3 p = transform().inverse_transform_point(w->transform().position());
        w->force_app_point_distance = (com_height - p.y + w->radius) - forceShift;

        // Before the physics has shared the body's mass out there is no spring to size it by.
        if (target > 0 && setSuspensionDistance && spring > 0) w->suspension_distance = m * gravity / (target * spring);

        // Every wheel in the body's list has this body as its own.
        CarBody->add_force(down * TurningUp * CarBody->velocity().length());
    }
}
