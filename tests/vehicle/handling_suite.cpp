#include "vehicle/handling_suite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Modules.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "physics/PrimitiveColliders.h"
#include "platform/physics/test_track.h"
#include "data/SavedKeys.h"
#include "prefs/PreferenceStore.h"
#include "services/LaunchOptions.h"

namespace handling {

namespace {

float wrap(float deg) { return std::remainder(deg, 360.0f); }
float heading_of(dl::Vec3 v) { return std::atan2(v.x, v.z) * 180 / dl::kPi; }
dl::Vec3 direction(float heading) {
    const float h = heading * dl::kPi / 180;
    return {std::sin(h), 0, std::cos(h)};
}

// The street corner's own frame: u along the approach, w toward the turn; the crossing's centre
// at (0, 0).
struct CornerFrame {
    const StreetCorner& c;
    dl::Vec3 along() const { return direction(c.approach_heading); }
    dl::Vec3 toward_turn() const { return direction(c.approach_heading + 90.0f * static_cast<float>(c.turn)); }
    float u(dl::Vec3 p) const { return dl::dot(p - c.crossing, along()); }
    float w(dl::Vec3 p) const { return dl::dot(p - c.crossing, toward_turn()); }
    dl::Vec3 point(float u_, float w_) const { return c.crossing + along() * u_ + toward_turn() * w_; }
    // How far a point lies outside the two streets (0 inside).
    float outside(dl::Vec3 p) const {
        const float h = c.width / 2;
        const float uu = u(p), ww = w(p);
        const float approach = std::max({0.0f, std::fabs(ww) - h, uu - h});
        const float exit = std::max({0.0f, std::fabs(uu) - h, -h - ww});
        return std::min(approach, exit);
    }
};

// The line through the corner, outside - apex - outside: an arc of `radius` that meets both
// streets' outer lanes `margin` in from their outer kerbs (room for the car's slid-out
// footprint), straight lanes before and after it. Coordinates of the corner's frame; courses in
// degrees from the approach toward the turn.
struct CornerLine {
    float half, margin, radius;
    float cu() const { return half - margin - radius; }
    float cw() const { return -half + margin + radius; }
    // The course to travel at (u, w): along the line, turned back toward it when off it.
    float course_at(float u, float w) const {
        auto back = [](float off) { return std::clamp(kCornerLineGain * off, -20.0f, 20.0f); };
        if (u < cu()) return back((-half + margin) - w);
        if (w > cw()) return 90 + back(u - (half - margin));
        const float du = u - cu(), dw = w - cw();
        return std::atan2(du, -dw) * 180 / dl::kPi + back(std::hypot(du, dw) - radius);
    }
};

// Lays the L of two 12 m streets with kerbs (low boxes along both edges) on the test ground.
void lay_corner(dl::Scene& scene, const StreetCorner& c) {
    const CornerFrame f{c};
    const float h = c.width / 2;
    constexpr float kLength = 200, kKerb = 0.3f, kHeight = 0.15f;
    const dl::Quat approach = dl::angle_axis(c.approach_heading, dl::Vec3::up());
    const dl::Quat exit = dl::angle_axis(c.approach_heading + 90.0f * static_cast<float>(c.turn), dl::Vec3::up());
    auto kerb = [&](dl::Vec3 a, dl::Vec3 b, const dl::Quat& q, const char* name) {
        const float len = dl::distance(a, b);
        dl::test::add_box(scene, name, (a + b) * 0.5f + dl::Vec3{0, kHeight / 2, 0}, {kKerb, kHeight, len}, q).set_tag("Kerb");
    };
    const float k = h + kKerb / 2;
    // The approach street's kerbs: the inner one stops at the crossing, the outer one runs on
    // past it to the outer corner.
    kerb(f.point(-kLength, k), f.point(-h, k), approach, "KerbApproachInner");
    kerb(f.point(-kLength, -k), f.point(k, -k), approach, "KerbApproachOuter");
    kerb(f.point(-h, k), f.point(-h, kLength), exit, "KerbExitInner");
    kerb(f.point(k, -k), f.point(k, kLength), exit, "KerbExitOuter");
}

}  // namespace

// ---- the rig ----

Rig::Rig() = default;

void Rig::build_systems() {
    dl::RunOptions run;
    run.headless = true;
    for (const auto& f : dl::system_factories()) {
        if (f.name != "physics" && f.name != "input" && f.name != "audio") continue;
        systems_.push_back(f.make(engine_, run));
        engine_.add_system(*systems_.back());
    }
    content_ = std::make_unique<dl::ContentLibrary>(std::string(DL_SOURCE_DIR) + "/content");
    engine_.set_content(content_.get());
    dl::input().release_all();
}

Rig::Rig(int car, int mode, dl::Vec3 at, float heading) : mode_(mode) {
    build_systems();
    dl::Scene& s = engine_.scene();
    dl::test::add_ground(s, 4000, 40, "Road");
    lay_corner(s, kGroundCorner);
    dl::GameObject& features = s.create_object("Features");
    features.set_tag("Features");
    phone_ = &features.add_component<AndroidPhone>();
    phone_->Android = true;
    dl::GameObject* go =
        engine_.instantiate("cars/Car" + std::to_string(car), at + dl::Vec3{0, 0.3f, 0}, dl::angle_axis(heading, dl::Vec3::up()));
    if (!go) throw std::runtime_error("no car template cars/Car" + std::to_string(car));
    car_ = go->get_component<CarPhysics>();
    body_ = go->get_component<dl::RigidBody>();
    settle();
}

std::unique_ptr<Rig> Rig::on_city(int car, dl::Vec3 at, float heading) {
    std::unique_ptr<Rig> rig(new Rig());
    rig->city_ = true;
    static dl::PreferenceStore prefs;   // memory only
    prefs.make_current();
    prefs.set_int("Playing", car);
    // A map makes only a car the player owns, so this one is bought first.
    prefs.set_int("Car" + std::to_string(car), SavedKeys::CarOwned);
    dl::set_launch_options({});   // the touch controls, as on a phone
    rig->build_systems();
    rig->engine_.set_blocking_loads(true);
    auto load = rig->engine_.load_scene_async("City");
    while (!load->done && !load->failed) rig->engine_.frame(kStep);
    if (load->failed) throw std::runtime_error("City did not load");
    for (int i = 0; i < 20; ++i) rig->engine_.frame(kStep);   // the spawner places the car after 0.2 s
    dl::GameObject* go = dl::find_with_tag("Player");
    dl::GameObject* features = dl::find_with_tag("Features");
    if (!go || !features) throw std::runtime_error("City has no player car or no Features");
    rig->car_ = go->get_component<CarPhysics>();
    rig->body_ = go->get_component<dl::RigidBody>();
    rig->phone_ = features->get_component<AndroidPhone>();
    if (!rig->car_ || !rig->body_ || !rig->phone_) throw std::runtime_error("City's player car is not a car");
    rig->place(at, heading);
    rig->settle();
    return rig;
}

Rig::~Rig() {
    dl::input().release_all();
    if (city_) engine_.reset_scene("Empty");
    for (auto& s : systems_) engine_.remove_system(*s);
    engine_.set_content(nullptr);
}

void Rig::settle() {
    if (dl::Transform* uper = car_->transform().find("Uper"))
        if (auto* box = uper->game_object().get_component<dl::BoxCollider>()) {
            box_half_ = box->size * 0.5f;
            box_center_ = box->center;
        }
    // On its springs, and the grip at its resting stiffness (it climbs for 3 s after touchdown).
    for (int i = 0; i < 200; ++i) step({});
    steps_ = 0;
}

void Rig::place(dl::Vec3 at, float heading) {
    car_->transform().set_position(at + dl::Vec3{0, 0.06f, 0});
    car_->transform().set_rotation(dl::angle_axis(heading, dl::Vec3::up()));
    body_->set_velocity({});
    body_->set_angular_velocity({});
}

void Rig::step(const Controls& c) {
    // What the touch controls hold after their ramps; the car reads them in its physics step.
    phone_->Android = true;
    phone_->Controls = 0;
    phone_->Horizontal = std::clamp(c.steer, -1.0f, 1.0f);
    phone_->Vertical = std::clamp(c.throttle, -1.0f, 1.0f);
    phone_->HandBrake = c.handbrake;
    phone_->Brake = c.brake;
    phone_->Back = c.throttle < 0;
    car_->WheelsPhysics = mode_;
    engine_.frame(kStep);
    ++steps_;
    // HANDLING_TRACE=1 prints every step of every driver: what it asked, what the car did.
    static const bool trace = std::getenv("HANDLING_TRACE") != nullptr;
    if (trace) {
        const dl::PhysicsWheel* rl = car_->WheelsColliders[2].get();
        const dl::PhysicsWheel* fl = car_->WheelsColliders[0].get();
        std::printf("t %6.2f in %5.2f %5.2f %d%d | mph %5.1f drift %6.1f yaw %6.1f | grip %4.2f rr %6.3f %6.3f fl %6.3f %6.3f | x %7.1f z %7.1f\n",
                    time(), c.steer, c.throttle, c.handbrake, c.brake, mph(), drift_angle(), yaw_rate(), car_->Seliding,
                    rl->sideways_slip(), rl->forward_slip(), fl->sideways_slip(), fl->forward_slip(), position().x, position().z);
    }
}

float Rig::speed() const {
    const dl::Vec3 v = body_->velocity();
    return std::hypot(v.x, v.z);
}
dl::Vec3 Rig::position() const { return car_->transform().position(); }
float Rig::heading() const { return heading_of(car_->transform().forward()); }
float Rig::course() const { return speed() > 0.5f ? heading_of(body_->velocity()) : heading(); }
float Rig::drift_angle() const { return wrap(heading() - course()); }
float Rig::yaw_rate() const { return body_->angular_velocity().y * 180 / dl::kPi; }
float Rig::upright() const { return car_->transform().up().y; }
float Rig::rear_slip() const {
    const dl::PhysicsWheel* w = car_->WheelsColliders.size() > 3 ? car_->WheelsColliders[3].get() : nullptr;
    return w ? w->sideways_slip() : 0;
}

void Rig::footprint(dl::Vec3 out[4]) const {
    const dl::Transform& t = car_->transform();
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            dl::Vec3 p = t.transform_point(box_center_ + dl::Vec3{sx * box_half_.x, 0, sz * box_half_.z});
            p.y = 0;
            out[i++] = p;
        }
}

float Rig::steer_for(float degrees) const {
    // The limit this step's steering is multiplied by (the controller's SteerAngle).
    return car_->SteerAngle > 0 ? degrees / car_->SteerAngle : 0;
}

// ---- drivers ----

namespace {

// Throttle that holds a speed: on below it, off above, braking only well above.
Controls cruise(const Rig& r, float mph, float steer = 0) {
    Controls c;
    c.steer = steer;
    c.throttle = std::clamp((mph - r.mph()) * 0.25f + 0.2f, 0.0f, 1.0f);
    c.brake = r.mph() > mph + 8;
    return c;
}

// Straight up to a speed, then held there for a moment so the car is settled.
bool reach(Rig& r, float mph, float hold_s = 1.0f) {
    for (int i = 0; i < 1500 && r.mph() < mph - 0.5f; ++i) r.step({0, 1});
    if (r.mph() < mph - 0.5f) return false;
    for (int i = 0; i < hold_s / kStep; ++i) r.step(cruise(r, mph));
    return true;
}

// The feedback drift driver. The steering points the front wheels along the path (the drift
// angle's worth of counter-steer), less when the car should turn further into the drift and
// more when the tail swings out fast; the throttle holds the angle too (more throttle, more
// angle on a rear-driven car). `side` is +1 for a drift turning right.
struct DriftDriver {
    float target = 30;   // degrees
    float mph = 0;       // the speed it holds the drift at (0: whatever the throttle gives)
    int side = 1;
    float last_angle = 0;
    bool started = false;

    Controls operator()(const Rig& r) {
        const float angle = r.drift_angle() * static_cast<float>(side);
        const float rate = started ? (angle - last_angle) / kStep : 0;
        started = true;
        last_angle = angle;
        const float error = target - angle;
        Controls c;
        const float wheels = -angle + kDriftSteerGain * error - kDriftSteerDamping * rate;
        c.steer = static_cast<float>(side) * r.steer_for(wheels);
        const float slow = mph > 0 ? (mph - r.mph()) * kDriftSpeedGain : 0;
        c.throttle = std::clamp(kDriftThrottle + kDriftThrottleGain * error - kDriftThrottleDamping * rate + slow, 0.0f, 1.0f);
        return c;
    }
};

float upright_min(float a, const Rig& r) { return std::min(a, r.upright()); }

}  // namespace

float zero_to_60(int car, int mode) {
    Rig r(car, mode);
    for (int i = 0; i < 1000; ++i) {
        if (r.mph() >= 60) return r.time();
        r.step({0, 1});
    }
    return kNever;
}

float stop_from_60(int car, int mode, bool handbrake) {
    Rig r(car, mode);
    if (!reach(r, 62, 0.3f)) return kNever;
    while (r.mph() > 60) r.step({});
    double travelled = 0;
    Controls c;
    c.brake = !handbrake;
    c.handbrake = handbrake;
    for (int i = 0; i < 1500; ++i) {
        if (r.speed() < 0.25f) return static_cast<float>(travelled);
        const dl::Vec3 p = r.position();
        r.step(c);
        travelled += dl::distance(p, r.position());
    }
    return kNever;
}

void corner_steadily(int car, int mode, float mph, float& g, float& slide, float& upright) {
    Rig r(car, mode);
    g = 0;
    slide = 0;
    if (!reach(r, mph)) return;
    double lateral = 0;
    int n = 0;
    float last = r.course();
    for (int i = 0; i < 300; ++i) {
        r.step(cruise(r, mph, 1));
        const float now = r.course();
        upright = upright_min(upright, r);
        if (i >= 150) {
            const float turn = wrap(now - last) * dl::kPi / 180 / kStep;
            lateral += std::fabs(turn * r.speed());
            slide = std::max(slide, std::fabs(r.drift_angle()));
            ++n;
        }
        last = now;
    }
    g = static_cast<float>(lateral / n) / 9.81f;
}

void handbrake_entry(int car, int mode, float& yaw, float& loss, float mph, float pull_s) {
    Rig r(car, mode);
    yaw = 0;
    loss = 1;
    if (!reach(r, mph)) return;
    const float start = r.speed();
    // Turn in off the throttle, pull the handbrake briefly, then back on the throttle, still
    // steering: the way the game tells a player to throw the car.
    const int turn_in = static_cast<int>(kEntryTurnIn / kStep + 0.5f);
    const int pull = static_cast<int>(pull_s / kStep + 0.5f);
    for (int i = 0; i < 50; ++i) {
        const bool pulling = i >= turn_in && i < turn_in + pull;
        Controls c{1, i < turn_in + pull ? 0.0f : 1.0f, pulling, false};
        r.step(c);
        yaw = std::max(yaw, r.drift_angle());
    }
    loss = 1 - r.speed() / start;
}

float handbrake_entry_worst(int car, int mode) {
    float worst = kNever;
    for (float mph : {40.0f, 60.0f})
        for (float pull : {0.3f, 0.5f, 0.7f}) {
            float yaw = 0, loss = 1;
            handbrake_entry(car, mode, yaw, loss, mph, pull);
            worst = std::min(worst, yaw);
        }
    return worst;
}

void hold_and_exit(int car, int mode, Figures& f) {
    Rig r(car, mode);
    if (!reach(r, kHoldEntryMph)) return;
    // Entry: a short handbrake throw, then the feedback driver.
    for (int i = 0; i < kHoldPull / kStep; ++i) r.step({1, 0, true, false});
    DriftDriver driver;
    driver.target = kHoldAngle;
    driver.mph = kHoldMph;
    float run = 0, best = 0, radius_sum = 0, angle_sum = 0, mph_sum = 0, slip_min = 10, best_slip = 0;
    float best_radius = 0, best_angle = 0, best_mph = 0;
    int n = 0;
    float last = r.course();
    for (int i = 0; i < 600; ++i) {
        r.step(driver(r));
        const float angle = r.drift_angle();
        const float turn = std::fabs(wrap(r.course() - last)) * dl::kPi / 180 / kStep;
        last = r.course();
        const float radius = turn > 1e-3f ? r.speed() / turn : 1e4f;
        const float slip = std::fabs(r.rear_slip());
        const bool held = angle >= 25 && angle <= 45 && r.mph() >= 35 && r.mph() <= 60 && slip > 0.25f;
        if (held) {
            run += kStep;
            radius_sum += radius;
            angle_sum += angle;
            mph_sum += r.mph();
            slip_min = std::min(slip_min, slip);
            ++n;
            if (run > best) {
                best = run;
                best_radius = radius_sum / static_cast<float>(n);
                best_angle = angle_sum / static_cast<float>(n);
                best_mph = mph_sum / static_cast<float>(n);
                best_slip = slip_min;
            }
        } else {
            run = radius_sum = angle_sum = mph_sum = 0;
            slip_min = 10;
            n = 0;
        }
    }
    f.hold_s = best;
    f.hold_radius_m = best_radius;
    f.hold_angle_deg = best_angle;
    f.hold_mph = best_mph;
    f.hold_slip = best_slip;
    // Exit: steering straight, easing the throttle.
    f.exit_s = kNever;
    f.exit_overshoot_deg = 0;
    if (std::fabs(r.drift_angle()) < 10) return;
    const float side = r.drift_angle() > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 150; ++i) {
        r.step({0, 0.3f});
        const float angle = r.drift_angle() * side;
        f.exit_overshoot_deg = std::max(f.exit_overshoot_deg, -angle);
        if (f.exit_s == kNever && std::fabs(angle) < 5 && std::fabs(r.yaw_rate()) < 10) f.exit_s = r.time();
    }
    if (f.exit_s != kNever) f.exit_s -= r.time() - 150 * kStep;
}

void full_lock_at_speed(int car, int mode, float& angle, float& recover) {
    Rig r(car, mode);
    angle = 0;
    recover = kNever;
    if (!reach(r, 90)) return;
    for (int i = 0; i < 100; ++i) {
        r.step({1, 1});
        angle = std::max(angle, std::fabs(r.drift_angle()));
    }
    for (int i = 0; i < 150; ++i) {
        r.step({0, 0.5f});
        if (std::fabs(r.drift_angle()) < 5 && std::fabs(r.yaw_rate()) < 10) {
            recover = static_cast<float>(i + 1) * kStep;
            break;
        }
    }
}

void drift_corner(int car, int mode, const StreetCorner& corner, bool city, Figures& f) {
    const CornerFrame frame{corner};
    // On the outside of the approach street, 120 m before the crossing.
    const float lane = -3;
    std::unique_ptr<Rig> rig = city ? Rig::on_city(car, frame.point(-120, lane), corner.approach_heading)
                                    : std::make_unique<Rig>(car, mode, frame.point(-120, lane), corner.approach_heading);
    Rig& r = *rig;
    const float side = static_cast<float>(corner.turn);
    const float exit_heading = corner.approach_heading + 90 * side;
    auto track = [&](float heading, float off, float mph) {
        Controls c = cruise(r, mph);
        const float err = wrap(r.heading() - heading);
        c.steer = r.steer_for(std::clamp(-off * 2 - err, -15.0f, 15.0f));
        return c;
    };
    // Up to speed, keeping to the outside of the street.
    while (frame.u(r.position()) < -kCornerThrow && r.time() < 30)
        r.step(track(corner.approach_heading, (frame.w(r.position()) - lane) * side, kCornerMph));
    f.corner_mph = r.mph();
    // The throw: full steering toward the turn and a short pull of the handbrake, off the gas.
    // Then the front wheels point the car's path along the line (toward the course the line
    // asks for, a little inside it), and the throttle holds the slide, until the car travels
    // along the exit street.
    const CornerLine line{corner.width / 2, kCornerMargin, kCornerRadius};
    float last_angle = 0;
    bool out = false, thrown = false;
    for (int i = 0; i < 500; ++i) {
        const float u = frame.u(r.position()), w = frame.w(r.position());
        const float heading = wrap(r.heading() - corner.approach_heading) * side;   // toward the turn
        const float course = wrap(r.course() - corner.approach_heading) * side;
        const float angle = heading - course;
        const float rate = i > 0 ? (angle - last_angle) / kStep : 0;
        last_angle = angle;
        const float wanted = line.course_at(u, w);
        Controls c;
        const float t = static_cast<float>(i) * kStep;
        if (t < kEntryTurnIn) c = {side, 0, false, false};
        else if (t < kEntryTurnIn + kCornerPull) c = {side, 0, true, false};
        else if (!thrown && angle < kCornerSwing) c = {side, 1, false, false};
        else if (!out && !(course > 90 - kCornerStraighten)) {
            thrown = true;
            const float wheels = wanted - heading + kCornerLead * (wanted - course) - kDriftSteerDamping * rate;
            c.steer = side * r.steer_for(wheels);
            c.throttle = std::clamp(kDriftThrottle + kDriftThrottleGain * (kCornerAngle - angle) - kDriftThrottleDamping * rate +
                                        (kCornerDriftMph - r.mph()) * kCornerSpeedGain, 0.0f, 1.0f);
        } else {
            // Out of the slide: the front wheels along the path, turned toward the exit lane,
            // easing the throttle, so the tail comes back and the car grips again.
            out = true;
            c = Controls{side * r.steer_for(std::clamp(wanted - course, -10.0f, 10.0f) - angle), std::fabs(angle) > kCornerEase ? 0.0f : 0.3f};
        }
        r.step(c);
        f.corner_angle_deg = std::max(f.corner_angle_deg, r.drift_angle() * side);
        dl::Vec3 corners[4];
        r.footprint(corners);
        for (const dl::Vec3& q : corners) f.corner_off_m = std::max(f.corner_off_m, frame.outside(q));
        if (frame.w(r.position()) > 40) break;
    }
    const bool along = std::fabs(wrap(r.heading() - exit_heading)) < 20 && frame.w(r.position()) > 40;
    f.corner_ok = along && f.corner_off_m <= 0 && f.corner_mph >= 35 && f.corner_angle_deg >= 15 ? 1.0f : 0.0f;
}

Figures measure(int car, int mode) {
    Figures f;
    f.zero_to_60_s = zero_to_60(car, mode);
    f.brake_60_m = stop_from_60(car, mode, false);
    f.handbrake_60_m = stop_from_60(car, mode, true);
    corner_steadily(car, mode, 40, f.grip_g_40, f.grip_slide_40, f.lowest_upright);
    corner_steadily(car, mode, 60, f.grip_g_60, f.grip_slide_60, f.lowest_upright);
    handbrake_entry(car, mode, f.entry_yaw_deg, f.entry_speed_loss);
    f.entry_worst_deg = handbrake_entry_worst(car, mode);
    float long_yaw = 0;
    handbrake_entry(car, mode, long_yaw, f.entry_long_loss, 50, 0.7f);
    hold_and_exit(car, mode, f);
    full_lock_at_speed(car, mode, f.spin_angle_deg, f.spin_recover_s);
    drift_corner(car, mode, kGroundCorner, false, f);
    return f;
}

}  // namespace handling
