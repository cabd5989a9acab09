// The wheel's share of a physics step: ray, suspension, tyre frame, slip, spin and forces.
#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "physics/Collider.h"
#include "physics/PhysicsWheel.h"
#include "physics/PhysicsWorld.h"
#include "physics/RaycastQuery.h"
#include "physics/RigidBody.h"

namespace dl {

namespace {

// How far the step's ray may have moved from the one cast ahead of it (at either end, m) and
// still be answered from what lay near that one: a degree of camber at the ray's far end.
constexpr float kEarlyRaySlack = 0.02f;

// Nothing moved by hand since the early ray was cast came near it or its slack.
bool early_ray_holds(const PhysicsWorld& world, std::uint64_t edit, Vec3 origin, Vec3 up, float reach) {
    const Vec3 end = origin - up * reach;
    const Vec3 s{kEarlyRaySlack, kEarlyRaySlack, kEarlyRaySlack};
    const Vec3 lo{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)};
    const Vec3 hi{std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)};
    return world.untouched_since(edit, lo - s, hi + s);
}

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float sign_of(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The tyre's longitudinal force for a wheel spin, and its slope d force / d spin. It never
// exceeds the force that would stop the slip within the step for the mass the wheel carries.
constexpr float kStop = PhysicsWheel::kStopFraction;

// How far below kFullGripPeak, as a share of it, a sideways curve's peak lies when its tyre
// turns all of `slide_turn` to its slide: a drift or handbrake curve (peak 7 and below) turns
// it all, a planted one (12 and above) none.
constexpr float kSlideGripSpan = 0.4f;

// The share of a tyre's force along one of its slips once it slides past its peak. `mine` and
// `rho` are that slip and the combined slip, each over its curve's peak slip; `mine_v` and
// `other_v` are the contact's sliding speeds along that slip and across it, m/s; `sliding` is
// how far the contact slides, as a combined slip over fixed reference slips (kSlidePeakRatio,
// kSlidePeakAngle), so a curve drawn with a sharp peak does not count as sliding sooner. Within
// the peak the share is the slip's own part of the combined slip. A tyre that turns (`turn` >
// 0) turns it, from kSlideStart to kSlideStart + kSlideTurn of `sliding`, toward the slip's
// part of the real sliding speed, because rubber sliding on the road pulls against the way it
// slides: a locked rear wheel gives up its side force and one spun up in a slide pushes along
// it. How far it turns follows how far the contact slides, not one slip alone.
float slide_share(float mine, float rho, float mine_v, float other_v, float sliding, float turn) {
    const float drawn = mine / rho;
    const float speed = std::hypot(mine_v, other_v);
    if (!(speed > 1e-4f) || !(turn > 0)) return drawn;
    const float past = std::clamp((sliding - PhysicsWheel::kSlideStart) / PhysicsWheel::kSlideTurn, 0.0f, 1.0f);
    return drawn + (mine_v / speed - drawn) * past * turn;
}

float sliding_of(float kappa, float alpha) {
    return std::hypot(kappa / PhysicsWheel::kSlidePeakRatio, alpha / PhysicsWheel::kSlidePeakAngle);
}

struct LongitudinalTyre {
    const FrictionCurve& curve;
    float grip;        // load × friction scale, for driving
    float brake_grip;  // the same × traction, for braking
    float radius;
    float ground_speed;
    float motion;      // the contact's ground speed before this step's pull of gravity
    float pull;        // the ground speed gravity adds this step
    float slip_base;   // max(|ground speed|, v_min)
    float stop_gain;   // carried mass / dt
    float move_gain;   // the carried mass the contact's motion meets, body turning included / dt
    float peak_kappa;  // the slip ratio of the curve's peak (0: no combined slip)
    float lateral;     // the slip angle over its own curve's peak slip
    float side_speed;  // the contact's sideways sliding speed, m/s
    float turn;        // how far the force turns to the slide past the peak, 0..1
    float slip_angle;  // rad

    // Driving: the wheel turns faster than the ground under it (or the car stands).
    bool driving(float kappa) const { return kappa * (ground_speed < 0 ? -1.0f : 1.0f) > 0; }

    float force(float spin, float& slope) const {
        const float slip_speed = spin * radius - ground_speed;
        const float kappa = slip_speed / slip_base;
        const bool drive = driving(kappa);
        // Driving, the combined slip rules: a tyre sliding sideways pushes little and the motor
        // spins it up. Braking, the wheel holds at full strength within its forward grip and the
        // combined slip takes over over the next peak's worth of slip once it locks, so a
        // steered front wheel still brakes while the lighter rear ones lock.
        float read = std::fabs(kappa), share = 1;
        if (peak_kappa > 0) {
            const float x = read / peak_kappa;
            const float b = drive ? 1.0f : std::clamp(x - 1, 0.0f, 1.0f);
            const float rho = std::sqrt(x * x + lateral * lateral);
            if (b > 0 && rho > 1) {
                share = 1 + (slide_share(x, rho, std::fabs(slip_speed), side_speed, sliding_of(kappa, slip_angle), turn) - 1) * b;
                read = read + (rho * peak_kappa - read) * b;
            }
        }
        const float g = drive ? grip : brake_grip;
        constexpr float unit = PhysicsWheel::kForwardSlipUnit;
        float f = sign_of(kappa) * curve.evaluate(read / unit) * share * g;
        slope = std::max(0.0f, curve.slope(read / unit)) / unit * share * g * radius / slip_base;
        const float stop = std::fabs(move_gain * kStop * (spin * radius - motion) - stop_gain * pull);
        if (std::fabs(f) > stop) {
            f = sign_of(kappa) * stop;
            slope = move_gain * radius;
        }
        return f;
    }
};

}  // namespace

bool PhysicsWheel::cast_ground_ray(RaycastHit& hit) {
    // The same ray, from the same numbers, as the step below casts.
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Vec3 up = rot * Vec3::up();
    const Vec3 c = t.transform_point(center);
    const float r = std::max(finite_or(radius, 0), 0.01f);
    const float reach = std::max(finite_or(suspension_distance, 0), 0.0f) + r;
    RigidBody* body = attached_rigidbody();
    PhysicsWorld* world = body && body->world_ ? body->world_ : game_object().scene().find_extension<PhysicsWorld>();
    if (!world) return false;
    RawRayHit ray;
    bool grounded = false;
    const EarlyRay& e = early_ray_;
    if (body && e.valid && e.world == world && e.body == body && e.step == world->step_count() &&
        e.origin == c && e.up == up && e.reach == reach && early_ray_holds(*world, e.edit, e.origin, e.up, e.reach)) {
        // Asked again from the same pose in the same step: the same answer.
        grounded = e.grounded;
        ray = e.ray;
    } else {
        early_ray_.valid = false;
        if (body) {
            grounded = cast_ray_keeping(*world, c, -up, reach, ray, body, kEarlyRaySlack, early_ray_.near);
            EarlyRay& e2 = early_ray_;
            e2.valid = true;
            e2.grounded = grounded;
            e2.body = body;
            e2.world = world;
            e2.step = world->step_count();
            e2.edit = world->edit_count();
            e2.origin = c;
            e2.up = up;
            e2.reach = reach;
            e2.ray = ray;
        } else {
            grounded = cast_ray(*world, c, -up, reach, ray, body);
        }
    }
    if (!grounded) return false;
    hit.point = ray.point;
    hit.normal = ray.normal;
    hit.distance = ray.distance;
    hit.collider = Ref<Collider>(ray.collider);
    hit.rigidbody = Ref<RigidBody>(ray.body);
    return true;
}

void PhysicsWheel::physics_step(RigidBody& body, float dt) {
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Vec3 up = rot * Vec3::up();
    const Vec3 c = t.transform_point(center);
    const float r = std::max(finite_or(radius, 0), 0.01f);
    const float travel = std::max(finite_or(suspension_distance, 0), 0.0f);
    const float reach = travel + r;
    const float steer = finite_or(steer_angle, 0);

    // 1-2. Ray from the wheel centre down its up axis, past the car's own colliders.
    if (stepped_body_.get() != &body) stepped_body_ = Ref<RigidBody>(&body);
    RawRayHit ray;
    // After a move by hand the last compression belongs to another place: no damper kick from it.
    was_grounded_ = grounded_ && !body.moved_by_hand_this_step();
    // The body is in the world being stepped: no lookup through the scene.
    const PhysicsWorld& world = body.world_ ? *body.world_ : physics_world(game_object());
    const EarlyRay& early = early_ray_;
    const bool unchanged = early.valid && early.world == &world && early.body == &body && early.step == world.step_count() &&
                           early_ray_holds(world, early.edit, early.origin, early.up, early.reach);
    if (unchanged && early.origin == c && early.up == up && early.reach == reach) {
        grounded_ = early.grounded;
        ray = early.ray;
    } else if (unchanged && early.near.covers(c, c - up * reach)) {
        grounded_ = cast_ray_within(early.near, c, -up, reach, ray);
    } else {
        grounded_ = cast_ray(world, c, -up, reach, ray, &body);
    }
    early_ray_.valid = false;
    if (!grounded_) {
        // 9. Off the ground: no forces; the spin follows motor, brake and damping only.
        compression_ = 0;
        last_compression_ = 0;
        hit_ = WheelHit{};
        spin_in_air(dt);
        spin_angle_ = std::remainder(spin_angle_ + spin_ * dt, 2 * kPi);
        return;
    }

    // 3. Suspension: rests at the target position whatever the spring.
    const float x = std::clamp(reach - ray.distance, 0.0f, travel);
    const float x0 = std::clamp(finite_or(suspension_spring.target_position, 0), 0.0f, 1.0f) * travel;
    const float x_rate = was_grounded_ ? (x - last_compression_) / dt : 0;
    compression_ = x;
    last_compression_ = x;
    const Vec3 gravity = body.use_gravity ? PhysicsWorld::kGravity : Vec3{};
    const float g = gravity.length();
    const float carried = std::max(finite_or(sprung_mass(), 0), 0.0f);
    float load = carried * g * dot(up, Vec3::up()) + finite_or(suspension_spring.spring, 0) * (x - x0) +
                 finite_or(suspension_spring.damper, 0) * x_rate;
    load = std::max(0.0f, finite_or(load, 0));
    // What the tyre can hold both ways scales with the ground's own grip (ice, well below 1).
    const float surface = ray.collider ? std::max(finite_or(ray.collider->tyre_grip, 1), 0.0f) : 1.0f;
    const float grip_load = load * surface;

    // 4. Tyre frame at the contact; the velocity there, with this step's pull of gravity along
    // the ground, so a standing car is held rather than caught a step late.
    const Vec3 n = ray.normal;
    const Vec3 ahead = rot * Vec3::forward();
    const Vec3 heading = steer == 0 ? ahead : angle_axis(steer, up) * ahead;   // the rear wheels never steer
    const Vec3 f = (heading - n * dot(heading, n)).normalized();
    const Vec3 s = cross(n, f);
    const Vec3 pull = (gravity - n * dot(gravity, n)) * dt;
    const Vec3 v_now = body.point_velocity(ray.point);
    const Vec3 v = v_now + pull;
    const float v_long = dot(v, f);
    const float v_lat = dot(v, s);
    const Vec3 body_up = body.transform().up();
    const Vec3 at = c - up * (travel - x0 + r) + body_up * finite_or(force_app_point_distance, 0);
    // The stopping limit holds gravity's pull in full but takes out only part of the motion per
    // step: the four wheels act together on one body, and turning it needs less force than
    // stopping a share of its mass.
    const float share = carried > 0 ? carried : std::max(body.mass, 1.0f) / static_cast<float>(std::max<std::size_t>(body.wheels().size(), 1));
    const float stop_gain = share / dt;
    // The motion part meets less than the carried mass where the push also turns the body: tyre
    // forces near the ground roll and pitch it. Measured against the whole mass, the limit would
    // overshoot there and rock the body from step to step.
    const float body_mass = std::max(body.mass, 1e-3f);
    const float move_long = stop_gain * std::min(1.0f, body.effective_mass(at, f) / body_mass);
    const float move_lat = stop_gain * std::min(1.0f, body.effective_mass(at, s) / body_mass);

    // 5. Lateral slip angle, positive while the contact slides to the right.
    const float alpha = std::atan(v_lat / (std::fabs(v_long) + kMinLateralSpeed));

    // The sideways curve's peak sets the tyre's grip: its sideways grip level, and the share
    // of full grip the forward force gets (see PhysicsWheel.h).
    const float side_peak = sideways_friction.peak();
    const float side_level = side_peak > 0 ? kSidewaysGripMax * side_peak / (side_peak + kSidewaysGripHalf) : 0;
    // A braked tyre let go (its curve below full grip, as under the handbrake) gives up
    // `let_go_grip` of its sideways and braking grip as the curve falls toward nothing, most of
    // it over the first part of the fall (kLetGoExponent), so a short pull already lets go: rear
    // tyres that carry it lock and swing the tail out while the front ones steer on and brake. Unbraked, in a held slide, it
    // keeps its grip, so the throttle and not the tyre decides how far the tail goes.
    const bool braked = finite_or(brake_torque, 0) > 0;
    const float let_go = braked ? std::clamp(finite_or(let_go_grip, 0), 0.0f, 1.0f) : 0.0f;
    const float held = 1 - let_go * (1 - std::pow(std::clamp(side_peak / kFullGripPeak, 0.0f, 1.0f), kLetGoExponent));
    const float side_gain = side_peak > 0 ? side_level / side_peak * std::max(finite_or(sideways_grip, 1), 0.0f) * held : 0;
    const float traction = std::max(kTractionFloor, std::pow(std::min(1.0f, side_peak / kFullGripPeak), kTractionExponent));
    // Peak slips in physical units, for the combined slip.
    const float peak_alpha = std::max(finite_or(sideways_friction.extremum_slip, 0), 0.0f) * kSidewaysSlipUnit;
    const float peak_kappa = std::max(finite_or(forward_friction.extremum_slip, 0), 0.0f) * kForwardSlipUnit;
    const bool combined = peak_alpha > 0 && peak_kappa > 0;
    const float y = combined ? std::fabs(alpha) / peak_alpha : 0;

    // A tyre turns its force to its slide only as far as its curve lies below full grip (a
    // drift or handbrake curve): on a planted curve it pulls along its slips, so a car thrown
    // sideways by full lock and throttle comes back straight when the driver lets it.
    const float below_full = 1 - std::clamp(side_peak / kFullGripPeak, 0.0f, 1.0f);
    const float turn = std::clamp(finite_or(slide_turn, 0), 0.0f, 1.0f) * std::min(1.0f, below_full / kSlideGripSpan);

    // 6-7. Spin and longitudinal force, implicit in sub-steps; brakes hold but never reverse.
    const LongitudinalTyre tyre{forward_friction, grip_load * kLongitudinalFrictionScale,
                                grip_load * kLongitudinalFrictionScale * traction * held,
                                r, v_long, dot(v_now, f),
                                dot(pull, f), std::max(std::fabs(v_long), kMinLongitudinalSpeed), stop_gain, move_long,
                                combined ? peak_kappa : 0, y, std::fabs(v_lat), turn, alpha};
    const float inertia = spin_inertia();
    const float motor = finite_or(motor_torque, 0);
    const float brake = std::max(finite_or(brake_torque, 0), 0.0f);
    const float damping = std::max(finite_or(wheel_damping_rate, 0), 0.0f);
    const float h = dt / kSpinSubsteps;
    float w = finite_or(spin_, 0);
    float f_long = 0;
    float slope = 0;
    float fi = tyre.force(w, slope);   // the force at the spin each sub-step starts from
    for (int i = 0; i < kSpinSubsteps; ++i) {
        // The motor fades as the wheel spins past the ground by kMaxSpinSlip: an engine does not
        // rev a wheel without end, and a wheel spun up on a slide comes back as soon as it grips.
        // Near standstill the slip ratio caps it first.
        const float spin_slip = (w * r - v_long) * sign_of(motor);
        const float by_speed = (kMaxSpinSlip - spin_slip) / kSpinSlipFade;
        const float by_ratio = (kMaxSpinRatio - spin_slip / tyre.slip_base) / kSpinRatioFade;
        const float fade = std::clamp(std::min(by_speed, by_ratio), 0.0f, 1.0f);
        const float band = by_ratio < by_speed ? kSpinRatioFade * tyre.slip_base : kSpinSlipFade;
        const float fading = fade > 0 && fade < 1 ? std::fabs(motor) * r / band : 0;
        const float effective = inertia + h * (slope * r + damping + fading);
        const float free_w = w + h * (motor * fade - fi * r - damping * w) / effective;
        const float brake_dw = h * brake / effective;
        w = free_w > 0 ? std::max(0.0f, free_w - brake_dw) : std::min(0.0f, free_w + brake_dw);
        fi = tyre.force(w, slope);
        f_long += fi;
    }
    f_long /= kSpinSubsteps;
    spin_ = finite_or(w, 0);
    spin_angle_ = std::remainder(spin_angle_ + spin_ * dt, 2 * kPi);
    const float kappa = (spin_ * r - v_long) / tyre.slip_base;

    // Sideways: once the wheel slides along (locked or spinning), the combined slip takes over
    // as above, and the force is the slip angle's share.
    float side_read = std::fabs(alpha), side_share = 1;
    if (combined) {
        const float xk = std::fabs(kappa) / peak_kappa;
        const float b = tyre.driving(kappa) ? 1.0f : std::clamp(xk - 1, 0.0f, 1.0f);
        const float rho = std::sqrt(xk * xk + y * y);
        if (b > 0 && rho > 1) {
            side_share = 1 + (slide_share(y, rho, std::fabs(v_lat), std::fabs(spin_ * r - v_long), sliding_of(kappa, alpha), tyre.turn) - 1) * b;
            side_read = side_read + (rho * peak_alpha - side_read) * b;
        }
    }
    float f_lat = -sign_of(alpha) * sideways_friction.evaluate(side_read / kSidewaysSlipUnit) * side_share * grip_load * side_gain;
    const float lat_stop = std::fabs(move_lat * kStopFraction * dot(v_now, s) + stop_gain * dot(pull, s));
    f_lat = std::clamp(f_lat, -lat_stop, lat_stop);

    // Braking and driving come first: the sideways force gets what the friction ellipse leaves.
    const float long_max = forward_friction.peak() * (tyre.driving(kappa) ? tyre.grip : tyre.brake_grip);
    const float lat_max = side_peak * grip_load * side_gain;
    if (long_max > 0) {
        const float used = std::min(1.0f, std::fabs(f_long) / long_max);
        const float left = lat_max * std::sqrt(1 - used * used);
        f_lat = std::clamp(f_lat, -left, left);
    }

    // 8. Push the body at the application point, and the ground back if it moves.
    Vec3 force = up * load + f * f_long + s * f_lat;
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) force = {};
    body.add_force_at_position(force, at);
    if (ray.body && ray.body != &body && !ray.body->is_kinematic) ray.body->add_force_at_position(-force, ray.point);

    hit_.point = ray.point;
    hit_.normal = n;
    hit_.forward_dir = f;
    hit_.sideways_dir = s;
    hit_.force = load;
    hit_.forward_slip = finite_or(-kappa, 0);
    hit_.sideways_slip = finite_or(alpha, 0);
    if (hit_.collider.get() != ray.collider) hit_.collider = Ref<Collider>(ray.collider);
}

}  // namespace dl
