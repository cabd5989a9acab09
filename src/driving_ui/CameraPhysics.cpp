#include "driving_ui/CameraPhysics.h"

#include <cmath>

#include "core/Engine.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "input/Input.h"
#include "input/KeyNames.h"

namespace {

// Orbit pitch limits, degrees.
constexpr float kOrbitPitchMin = -10;
constexpr float kOrbitPitchMax = 80;
// Above this speed the view shakes slightly.
constexpr float kShakeMph = 70;
// Moving backward faster than this turns the follow view round to face the car's front.
constexpr float kReversingZ = -0.9f;

}  // namespace

void CameraPhysics::Hunding(int Doncenmi) {
    if (Doncenmi == 1) Hundred = true;
    else if (Doncenmi == 0) Hundred = false;
}

void CameraPhysics::start() { Setup(); }

void CameraPhysics::Setup() {
    myTransform = transform();
    Player = dl::find_with_tag(Tags::Player);
    CaringPhysics = Player ? Player->get_component<CarPhysics>() : nullptr;
    // Elevation seeds the orbit's yaw offset (its pitch starts at 0).
    yPositions = Elevation;
    Distances = Distance;
    if (CarPhysics* car = CaringPhysics.get()) MaxSpeed = car->MaxSpeed;
    Cameraing = get_component<dl::Camera>();
}

void CameraPhysics::update() {
    if (!CenterOfMass) {
        // A marker that is not there yet leaves the set-up alone, so the base distance does not
        // creep up frame after frame while the speed response rewrites Distance.
        if (dl::GameObject* marker = dl::find_with_tag(Tags::CenterofMass)) {
            CenterOfMass = marker->transform();
            Setup();
        }
    }
    if (!CaringPhysics) {
        Player = dl::find_with_tag(Tags::Player);
        CaringPhysics = Player ? Player->get_component<CarPhysics>() : nullptr;
        if (CarPhysics* car = CaringPhysics.get()) MaxSpeed = car->MaxSpeed;
    }
    CarPhysics* car = CaringPhysics.get();
    if (!car) return;
    Mph = car->Mph;
    SpeedResponse();
}

void CameraPhysics::SpeedResponse() {
    // Full response from half the top speed on. A car with no top speed counts as at full
    // response while moving (0/0 would give no number at all).
    const float s = MaxSpeed > 0 ? Mph / MaxSpeed * 2 : (Mph > 0 ? 1.0f : 0.0f);
    if (isDistance) {
        Distance = dl::lerp(Distances, Distances + 0.5f, s);
        if (dl::Camera* cam = Cameraing.get()) cam->field_of_view = dl::lerp(50.0f, 60.0f, s);
    }
    if (isRotation) Dampening = dl::lerp(2.5f, 4.5f, s);
    if (isShake) {
        if (Mph > kShakeMph) {
            const float p = dl::ping_pong(static_cast<float>(dl::time().time()) / 0.6f, 1);
            Height = dl::smooth_step(1.62f, 1.64f, p);
            Right = dl::smooth_step(-0.01f, 0.01f, p);
        } else {
            Height = 1.63f;
            Right = 0;
        }
    }
}

void CameraPhysics::late_update() {
    dl::Transform* target = CenterOfMass.get();
    CarPhysics* car = CaringPhysics.get();
    if (!target || !car) return;
    dl::Transform& self = myTransform ? *myTransform : transform();
    const float dt = dl::time().delta();
    const float carYaw = car->transform().euler_angles().y;
    const float camYaw = self.euler_angles().y;

    const dl::Vec2 view = isUcyuzAltmis ? OrbitView(carYaw, camYaw, dt) : FollowView(carYaw, camYaw, car->PositionZ, dt);
    const dl::Quat R = dl::quat_from_euler(view.x, view.y, 0);
    self.set_rotation(R);
    self.set_position(target->position() - R * dl::Vec3::forward() * Distance + dl::Vec3{0, Height, 0} +
                      R * dl::Vec3::right() * Right);

    if (dl::input().key_down(dl::key_name("V"))) isUcyuzAltmis = !isUcyuzAltmis;
}

dl::Vec2 CameraPhysics::FollowView(float carYaw, float camYaw, float positionZ, float dt) {
    const dl::Input& in = dl::input();
    float targetYaw = carYaw;
    if (positionZ < kReversingZ) targetYaw = carYaw + 180;
    // Looking left, right and back; a later key wins.
    if (in.key(dl::key_name("Q"))) targetYaw = carYaw + 90;
    if (in.key(dl::key_name("E"))) targetYaw = carYaw - 90;
    if (in.key(dl::key_name("B"))) targetYaw = carYaw + 180;
    Rotations = dl::lerp_angle(camYaw, targetYaw, Dampening * dt);
    Distance -= in.axis(dl::axis_name("Mouse ScrollWheel")) * std::fabs(Distance);
    return {Elevation, Rotations};
}

dl::Vec2 CameraPhysics::OrbitView(float carYaw, float camYaw, float dt) {
    if (Hundred) Drag(dt);
    xPositions = dl::clamp(xPositions, kOrbitPitchMin, kOrbitPitchMax);
    const float pitch = dl::lerp_angle(Elevation, xPositions, 3);
    const float yaw = dl::lerp_angle(camYaw, carYaw + yPositions, 3 * dt);
    return {pitch, yaw};
}

void CameraPhysics::Drag(float dt) {
    const dl::Input& in = dl::input();
    if (isAndroid) {
        const auto& touches = in.touches();
        const dl::Touch* finger = nullptr;
        if (touches.size() == 1 && touches[0].phase == dl::TouchPhase::Moved) finger = &touches[0];
        else if (touches.size() == 2 && touches[1].phase == dl::TouchPhase::Moved) finger = &touches[1];
        if (!finger) return;
        // Window pixels grow downward; the drag is reckoned with up positive, like the mouse axes,
        // so a finger and the mouse move the view the same way.
        const float dx = finger->delta.x;
        const float dy = -finger->delta.y;
        xPositions += dy * -12 * dt;
        yPositions += dx * 12 * dt;
    } else if (in.mouse_button(0)) {
        xPositions -= in.axis(dl::axis_name("Mouse Y")) * 90 * dt;
        yPositions += in.axis(dl::axis_name("Mouse X")) * 90 * dt;
    }
}

DL_COMPONENT(CameraPhysics) {
    DL_REGISTER_FIELDS(CAMERA_PHYSICS_FIELDS);
    t.op("Hunding", &CameraPhysics::Hunding);
}
