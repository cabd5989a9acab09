#pragma once
// The handling suite: scripted drivers that take a real car template, set up by the real car
// controller, through the drift handling goals on a flat test ground and report what they
// measured. The handling test holds the figures to loose bounds; handling_bench prints them.
//
// The drivers work the touch controls' ramped inputs (the values a finger or a gamepad gives the
// car), so steering and throttle are analogue, as a player's are on a phone.
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "driving_ui/AndroidPhone.h"
#include "physics/RigidBody.h"
#include "vehicle/CarPhysics.h"

namespace handling {

inline constexpr float kStep = 0.02f;   // one frame of exactly one physics step

// A 90° corner of two streets meeting at a square crossing: the car drives toward the crossing
// along `approach_heading` (degrees, 0 = +z, 90 = +x) and turns by 90° to the right (turn +1) or
// left (-1). The street's edges are its kerbs.
struct StreetCorner {
    dl::Vec3 crossing;
    float approach_heading = 0;
    int turn = 1;
    float width = 12;
};

// The corner the suite drives on its test ground, where it lays the two streets and their kerbs.
inline constexpr StreetCorner kGroundCorner{{800, 0, 0}, 0, 1, 12};
// One of City's own 90° corners, for handling_bench: the crossing in the middle of town (x -20,
// z -40), its kerbs 6 m either side of both streets, the car coming south down the street at
// x -20 from 120 m out and turning right, west into the street at z -40. Move it when City's
// streets move.
inline constexpr StreetCorner kCityCorner{{-20, 0, -40}, 180, 1, 12};
// How the corner driver takes it: its speed on the approach (Mph), how far before the crossing's
// centre it turns in (m), how long it then pulls the handbrake (s), the drift angle (degrees) to
// which it swings the car on full steering and throttle before it follows the line, the drift
// angle it holds, and how far short of the exit street's direction (degrees) it straightens up,
// off the throttle until the drift angle is under kCornerEase (degrees).
inline constexpr float kCornerMph = 38;
inline constexpr float kCornerThrow = 28;
inline constexpr float kCornerPull = 0.3f;
inline constexpr float kCornerSwing = 20;
inline constexpr float kCornerAngle = 35;
inline constexpr float kCornerStraighten = 35;
inline constexpr float kCornerEase = 10;
// The line it drifts: an arc of this radius (m) that keeps the car's middle this far (m) inside
// the outer kerbs, turned back toward by this many degrees of course per metre off it. The
// front wheels lead the path by this much per degree of course short of the line's, and the
// throttle holds the slide near this speed (Mph), by this much throttle per Mph.
inline constexpr float kCornerRadius = 26;
inline constexpr float kCornerMargin = 2.8f;
inline constexpr float kCornerLineGain = 4;
inline constexpr float kCornerLead = 1;
inline constexpr float kCornerDriftMph = 31;
inline constexpr float kCornerSpeedGain = 0.1f;

// The handbrake pull of the entry and of the held drift, s. The body's drag while the handbrake
// is pulled (0.55 per second, the car controller's) takes a quarter of the speed in half a
// second by itself, so the suite throws the car with a short pull.
inline constexpr float kEntryPull = 0.3f;
inline constexpr float kEntryTurnIn = 0.2f;   // full steering off the throttle before the pull, s

// The held drift starts from this speed (Mph) with a handbrake pull this long (s), steering in.
inline constexpr float kHoldEntryMph = 45;
inline constexpr float kHoldPull = 0.25f;
// The drift angle the feedback driver aims for in the held drift, degrees; it settles short of
// it, where its counter-steer meets the steering limit.
inline constexpr float kHoldAngle = 35;
// The speed it holds the drift at, Mph: low in the goal's range, where the tightest circle is.
inline constexpr float kHoldMph = 36;

// The feedback drift driver's gains: front wheels (degrees) per degree of drift angle short of
// its target and per degree per second of swing; throttle at the target, per degree short of it
// and per degree per second of swing.
inline constexpr float kDriftSteerGain = 0.4f;
inline constexpr float kDriftSteerDamping = 0.3f;
inline constexpr float kDriftThrottle = 0.5f;
inline constexpr float kDriftThrottleGain = 0.03f;
inline constexpr float kDriftThrottleDamping = 0.02f;
inline constexpr float kDriftSpeedGain = 0.05f;   // throttle per Mph short of the driver's speed

// What a driver asks of the car this step.
struct Controls {
    float steer = 0;      // -1..1, right positive
    float throttle = 0;   // -1..1
    bool handbrake = false;
    bool brake = false;
};

// One car template on a flat test ground (with the street corner), or on City.
class Rig {
public:
    // The car `car` ("cars/Car<car>") on the test ground, standing at `at` facing `heading`,
    // in grip mode `mode`; it settles on its springs and reaches its resting grip first.
    Rig(int car, int mode, dl::Vec3 at = {0, 0, -1800}, float heading = 0);
    // City as the game loads it, with its first-run car from the spawner (the player's choice
    // of car `car`), moved to `at` facing `heading`.
    static std::unique_ptr<Rig> on_city(int car, dl::Vec3 at, float heading);
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void step(const Controls& c);
    void place(dl::Vec3 at, float heading);

    CarPhysics& car() { return *car_; }
    dl::RigidBody& body() { return *body_; }
    float mph() const { return car_->Mph; }
    float speed() const;              // m/s, along the ground
    dl::Vec3 position() const;
    float heading() const;            // degrees, 0 = +z, 90 = +x
    float course() const;             // the velocity's heading, degrees
    float drift_angle() const;        // heading − course, degrees in -180..180; positive nose right
    float yaw_rate() const;           // degrees per second, positive turning right
    float upright() const;            // the car's up axis against the world's
    float rear_slip() const;          // rear right wheel's sideways slip, rad
    // The car's footprint corners on the ground (its body box), in world space.
    void footprint(dl::Vec3 out[4]) const;
    // Steering input that asks the front wheels for `degrees` (right positive) at this speed.
    float steer_for(float degrees) const;
    bool is_front_driven() const { return car_->_wheelTypeChoise == WheelType::FWD; }
    float time() const { return static_cast<float>(steps_) * kStep; }

private:
    Rig();
    void build_systems();
    void settle();

    dl::Engine engine_;
    std::unique_ptr<dl::ContentLibrary> content_;
    std::vector<std::unique_ptr<dl::System>> systems_;
    AndroidPhone* phone_ = nullptr;
    CarPhysics* car_ = nullptr;
    dl::RigidBody* body_ = nullptr;
    dl::Vec3 box_half_{0.95f, 0, 2.3f};
    dl::Vec3 box_center_{};
    int mode_ = 0;
    long steps_ = 0;
    bool city_ = false;
};

// Everything the suite measures for one car in one grip mode. Angles in degrees, speeds in the
// game's Mph units, distances in metres, times in seconds; a manoeuvre that never got where it
// was going reports kNever.
inline constexpr float kNever = 99;

struct Figures {
    float zero_to_60_s = kNever;
    float brake_60_m = kNever;
    float handbrake_60_m = kNever;
    float grip_g_40 = 0, grip_g_60 = 0;
    float grip_slide_40 = 0, grip_slide_60 = 0;   // largest drift angle while cornering
    float lowest_upright = 1;                     // over the cornering runs
    float entry_yaw_deg = 0;
    float entry_speed_loss = 1;                   // share of the speed lost within the entry's first second
    float entry_worst_deg = 0;                    // the smallest of the throws at 40 and 60 (0.3-0.7 s pulls)
    float entry_long_loss = 1;                    // share of the speed a 0.7 s pull at 50 costs
    float hold_angle_deg = 0;
    float hold_radius_m = 0;
    float hold_mph = 0;
    float hold_s = 0;
    float hold_slip = 0;                          // smallest rear right slip over the held drift
    float exit_s = kNever;
    float exit_overshoot_deg = 0;                 // drift angle the other way after the exit
    float spin_angle_deg = 0;                     // full steer with throttle at 90
    float spin_recover_s = kNever;
    float corner_ok = 0;
    float corner_mph = 0;                         // speed on entering the crossing
    float corner_angle_deg = 0;                   // largest drift angle in the corner
    float corner_off_m = 0;                       // furthest any footprint corner went past a kerb
};

// The drivers, each from a fresh car at rest on the test ground.
float zero_to_60(int car, int mode);
float stop_from_60(int car, int mode, bool handbrake);
// Steady full-steer cornering at `mph`: the lateral acceleration in g, the largest drift angle
// and the lowest the car's up axis came.
void corner_steadily(int car, int mode, float mph, float& g, float& slide, float& upright);
// A handbrake throw at `mph` with full steering and a pull of `pull` s: the largest drift angle
// within 1 s, the share of the speed lost.
void handbrake_entry(int car, int mode, float& yaw, float& loss, float mph = 50, float pull = kEntryPull);
// The smallest drift angle the throws at 40 and 60 with pulls of 0.3, 0.5 and 0.7 s reach: a
// throw that works only at one speed and one pull is not one a player can rely on.
float handbrake_entry_worst(int car, int mode);
// The feedback driver's held drift (handbrake entry, then throttle and counter-steer toward 35°),
// then the exit: steering straight and easing off.
void hold_and_exit(int car, int mode, Figures& f);
// Full steer with full throttle at 90, then the steering let go.
void full_lock_at_speed(int car, int mode, float& angle, float& recover);
// The corner driver through `corner`, on the test ground or (city) on City.
void drift_corner(int car, int mode, const StreetCorner& corner, bool city, Figures& f);

Figures measure(int car, int mode);

}  // namespace handling
