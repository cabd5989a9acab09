#pragma once
// A ray-cast suspension wheel carried by a rigid body (a RigidBody on this object or an
// ancestor). Each physics step, before the body is integrated, it casts a ray down its up axis,
// springs the body off the ground, turns the spin of the wheel into tyre forces through its
// friction curves, and pushes the body at the force application point.
//
// Geometry: the ray starts at `center` and reaches suspension_distance + radius; compression x
// = suspension_distance + radius − hit distance, so the wheel's centre sits at center − up·
// (suspension_distance − x), and fully extended at center − up·suspension_distance.
//
// The tyre model (PhysicsWheelStep.cpp), with its tuned numbers, checked by the handling tests
// and measured by handling_bench:
//   Slip units. The curves are drawn in their own slip units: the sideways curve's unit is
//     kSidewaysSlipUnit rad (0.08: a car controller's curve with its extremum at 1.1 peaks at
//     0.09 rad, about 5°, and falls to its asymptote by FrictionCurve::kTailSpan times that,
//     0.18 rad, 10°), the forward curve's is kForwardSlipUnit of slip ratio (1: the default
//     curve peaks at a slip ratio of 0.4, as drawn).
//   Grip level. A sideways curve's peak (value × stiffness) sets the tyre's sideways grip
//     through a saturating map, kSidewaysGripMax · peak / (peak + kSidewaysGripHalf) times the
//     load; the curve's shape (its rise and its fall past the peak) applies as drawn. A car
//     controller's curves have values of 1 to 4 and stiffness of 0.4 to 5, peaks of 0.5 to 20:
//     full grip (peak 12) holds about 1.3 g at the tyre, a slide or a handbrake turn (peak 2.5
//     to 4.5) still 1.1 to 1.2 g at its peak and two thirds of that sliding, so a held drift
//     runs on a circle instead of a wide slide.
//   Braking grip. The sideways curve is the tyre's grip as the car controller sets it: the
//     braking force is scaled by (peak / kFullGripPeak)^kTractionExponent, at most 1 and at
//     least kTractionFloor (0.25). A tyre let go (a handbrake, a slide) brakes with about a
//     third of its forward grip, so under the handbrake the lighter rear wheels lock and swing
//     the tail out, and the handbrake alone stops the car later than the brake does.
//   Combined slip. Driving, the slip vector (slip ratio and slip angle, each over its curve's
//     peak slip) sets one combined slip ρ; past 1 each curve is read at ρ and the force points
//     along the slip vector: a rear tyre sliding sideways pushes little, the motor spins it up,
//     and the spinning takes its sideways grip (power oversteer). Braking, a wheel within its
//     forward grip brakes at full strength, and the combined slip takes over over the next
//     peak's worth of slip as it locks. The sideways force gets what the friction ellipse
//     leaves the longitudinal one.
//   Sliding. A tyre with `slide_turn` turns its force, past kSlideStart (3.5) and over the next
//     kSlideTurn (2) reference peaks of combined slip (a slip ratio of kSlidePeakRatio, 0.4,
//     and a slip angle of kSlidePeakAngle, 0.088 rad: the drift curves' peaks, whatever the
//     curve of the moment), from the slip vector's direction to the direction the contact
//     really slides: a rear wheel spun up in a drift pushes the car along its path
//     and gives up side force, a locked one gives up nearly all of it. Front tyres without it
//     keep steering through a wheelspin. Continuous in the combined slip: no threshold.
//   Letting go. A braked tyre whose curve is below full grip (the handbrake's case) gives up
//     `let_go_grip` of its sideways and its braking grip as the curve's peak falls below
//     kFullGripPeak: it keeps (peak / kFullGripPeak)^kLetGoExponent (5.5) of them, so the
//     first few tenths of a second of a pull, while the car controller's curve is still on its
//     way down, already let go. Rear tyres with it lock, swing the tail out of a throw while the
//     front steer, and brake less than the front: the handbrake alone stops later.
//   Spin limit. The motor's torque fades out as the contact's slip speed in its direction
//     reaches kMaxSpinSlip (24 m/s, over the last kSpinSlipFade, 4 m/s): a drifting car's rear
//     wheels spin about that much, and grip back within a moment of the slide ending. Near
//     standstill the slip ratio caps it first, at kMaxSpinRatio (1.5, over the last
//     kSpinRatioFade, 0.5): a wheel spun up pulling away stays near the curve and pulls.
//   kMinLongitudinalSpeed (v_min) 1 m/s: the longitudinal slip is measured against at least this
//     speed, so pulling away from rest does not spin the wheels up onto the curve's falling side.
//   kMinLateralSpeed (v_lat_min) 0.5 m/s: keeps the slip angle calm at walking pace.
//   kLongitudinalFrictionScale (μ forward) 1: the forward curve keeps its plain meaning (the
//     default curve's peak of 1 is 1 g of traction or braking at full grip).
//   kSpinSubsteps 4: the wheel spin is integrated implicitly (backward Euler on the linearised
//     tyre force) in this many sub-steps per step; the forces are summed and applied once.
//   kStopFraction 0.5: no tyre force exceeds what holds gravity's pull along the ground plus
//     half of what would stop the contact's slip within the step, for the mass the wheel carries.
//     The four wheels act together on one body, so a full stop each would overshoot and jitter.
//     The motion part is measured against the mass the contact meets with the body's turning
//     included (RigidBody::effective_mass along the force at the application point, as a share
//     of the body's mass): with forces near the ground a push also rolls the car, and against the
//     plain carried mass the limit overshoots and rocks the body from step to step.
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "math/Math.h"
#include "physics/FrictionCurve.h"
#include "physics/Raycast.h"
#include "physics/RaycastQuery.h"

namespace dl {

class RigidBody;
class Collider;
class PhysicsWorld;

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forward_dir;
    Vec3 sideways_dir;
    float force = 0;          // the suspension's load on the ground, N
    float forward_slip = 0;   // negative while driving, positive while braking
    float sideways_slip = 0;  // slip angle, rad; positive while the contact slides to the right
    Ref<Collider> collider;
};

#define DL_PHYSICS_WHEEL_FIELDS(FIELD)                                                              \
    FIELD(Vec3, center)                                                                             \
    FIELD(float, radius, 0.5f)                                                                      \
    FIELD(float, mass, 20)                                                                          \
    FIELD(float, wheel_damping_rate, 0.25f)                                                         \
    FIELD(float, suspension_distance, 0.3f)                                                         \
    FIELD(SuspensionSpring, suspension_spring)                                                      \
    FIELD(float, force_app_point_distance, 0)                                                       \
    FIELD(FrictionCurve, forward_friction, 0.4f, 1, 0.8f, 0.5f, 1)                                  \
    FIELD(FrictionCurve, sideways_friction, 0.2f, 1, 0.5f, 0.75f, 1)                                \
    /* The tyre's own sideways grip against its curve: above 1 for a wider or softer tyre. The */   \
    /* curve is what a car controller rewrites every step; this stays with the wheel, so a car */   \
    /* can carry wider tyres on one axle (rear-driven cars do, to stay steady through a corner). */ \
    FIELD(float, sideways_grip, 1)                                                                  \
    /* The share of its sideways and braking grip a braked tyre gives up as its curve falls from */ \
    /* full grip to nothing (0 keeps it all): a car's rear tyres lock and let go under the */          \
    /* handbrake while the front steer, so the handbrake alone stops the car later than the brake */  \
    FIELD(float, let_go_grip, 0)                                                                    \
    /* How far the tyre's force turns from its combined slip toward the way it really slides */     \
    /* once past its peak, 0..1: rear tyres that turn give the tail up to the throttle and the */     \
    /* handbrake; front tyres that do not keep steering through a wheelspin. */                       \
    FIELD(float, slide_turn, 0)                                                                     \
    /* Inputs, read each physics step. */                                                           \
    FIELD(float, motor_torque, 0) /* N·m, the sign is the direction */                              \
    FIELD(float, brake_torque, 0) /* N·m, ≥ 0 */                                                    \
    FIELD(float, steer_angle, 0) /* degrees about the wheel object's up axis */

class PhysicsWheel final : public Component {
public:
    static constexpr float kMinLongitudinalSpeed = 1.0f;
    static constexpr float kMinLateralSpeed = 0.5f;
    static constexpr float kLongitudinalFrictionScale = 1.0f;
    static constexpr float kSidewaysSlipUnit = 0.08f;
    static constexpr float kForwardSlipUnit = 1.0f;
    static constexpr float kSidewaysGripMax = 1.4f;
    static constexpr float kSidewaysGripHalf = 0.6f;
    static constexpr float kFullGripPeak = 12;
    static constexpr float kTractionExponent = 0.75f;
    static constexpr float kTractionFloor = 0.25f;
    static constexpr float kLetGoExponent = 5.5f;
    static constexpr float kMaxSpinSlip = 24;
    static constexpr float kSpinSlipFade = 4;
    static constexpr float kMaxSpinRatio = 1.5f;
    static constexpr float kSpinRatioFade = 0.5f;
    static constexpr float kSlidePeakRatio = 0.4f;
    static constexpr float kSlidePeakAngle = 0.088f;
    static constexpr float kSlideStart = 3.5f;
    static constexpr float kSlideTurn = 2;
    static constexpr int kSpinSubsteps = 4;
    static constexpr float kStopFraction = 0.5f;

    // Configuration, then the inputs read each physics step.
    DL_FIELDS(DL_PHYSICS_WHEEL_FIELDS)

    PhysicsWheel();
    void on_enable() override;
    void on_disable() override;

    // The mass this wheel carries: set explicitly, or the body's mass split by wheel positions.
    float sprung_mass() const { return explicit_sprung_mass_ >= 0 ? explicit_sprung_mass_ : auto_sprung_mass_; }
    void set_sprung_mass(float m) { explicit_sprung_mass_ = m; }
    // Back to the automatic split.
    void clear_sprung_mass() { explicit_sprung_mass_ = -1; }
    bool sprung_mass_is_set() const { return explicit_sprung_mass_ >= 0; }

    // Outputs of the last step.
    float rpm() const { return spin_ * 60.0f / (2 * kPi); }
    float angular_speed() const { return spin_; }   // rad/s
    bool is_grounded() const { return grounded_; }
    float sideways_slip() const { return grounded_ ? hit_.sideways_slip : 0; }
    float forward_slip() const { return grounded_ ? hit_.forward_slip : 0; }
    float load() const { return grounded_ ? hit_.force : 0; }
    // Suspension compression, m: 0 fully extended.
    float compression() const { return compression_; }
    bool get_ground_hit(WheelHit& hit) const;
    // Where the wheel is drawn: its centre on the suspension, turned by the steer angle.
    void get_world_pose(Vec3& position, Quat& rotation) const;

    RigidBody* attached_rigidbody() const;

    // The ground ray this wheel's next physics step casts, from the wheel's pose now (the
    // nearest solid hit, past its own body): a visible wheel placed on the ground reads it here
    // instead of casting the same ray, and the step reuses the result while nothing the ray can
    // hit changed in between.
    bool cast_ground_ray(RaycastHit& hit);

private:
    friend class PhysicsWorld;
    friend void split_sprung_mass(RigidBody&, const std::vector<PhysicsWheel*>&);
    void physics_step(RigidBody& body, float dt);
    void spin_in_air(float dt);
    float spin_inertia() const;

    Ref<RigidBody> stepped_body_;   // the body that carried the wheel in its last step
    float explicit_sprung_mass_ = -1;
    float auto_sprung_mass_ = 0;
    float spin_ = 0;
    float spin_angle_ = 0;   // rad, for drawing
    float compression_ = 0;
    float last_compression_ = 0;
    bool was_grounded_ = false;
    bool grounded_ = false;
    WheelHit hit_;

    // A ground ray cast ahead of the step, with what it was cast from and when.
    struct EarlyRay {
        bool valid = false;
        bool grounded = false;
        const RigidBody* body = nullptr;
        const PhysicsWorld* world = nullptr;
        std::uint64_t step = 0;
        std::uint64_t edit = 0;
        Vec3 origin;
        Vec3 up;
        float reach = 0;
        RawRayHit ray;
        // What lay near the ray: the step's own ray, from a pose turned a little since (the
        // camber the car sets in between), is answered from it.
        RayNeighbourhood near;
    };
    EarlyRay early_ray_;
};

}  // namespace dl
