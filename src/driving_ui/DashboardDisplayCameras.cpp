// The dashboard's camera step: the pending switch, the action camera and the random-view rig.
#include "core/Checked.h"
#include "core/Random.h"
#include "driving_ui/DashboardDisplay.h"

namespace {

// The action camera jumps to its next viewpoint once the car is this far away, unless the car is
// fast, in which case it hands over to the next camera.
constexpr float kActionRange = 40;
constexpr float kActionMph = 100;
constexpr float kRandomViewSeconds = 10;

bool Active(const dl::Ref<dl::GameObject>* slot) { return slot && *slot && (*slot)->active_in_hierarchy(); }

}  // namespace

void DashboardDisplay::ChangeKameraing() {
    Cameraying += 1;
    Degisting = true;
    if (Cameraying > static_cast<int>(Kameralar.size()) - 1) Cameraying = 0;
}

void DashboardDisplay::Cameras(float dt) {
    if (Degisting) {
        for (std::size_t i = 0; i < Kameralar.size(); ++i)
            if (dl::GameObject* cam = Kameralar[i].get(); cam && static_cast<int>(i) != Cameraying) cam->set_active(false);
        if (auto* chosen = dl::checked_at(Kameralar, Cameraying, *this, "Kameralar"); chosen && *chosen) {
            (*chosen)->set_active(true);
            if (dl::Text* label = TextingKamera.get()) label->text = (*chosen)->name();
        }
        Degisting = false;
    }
    if (auto* action = dl::checked_at(Kameralar, 4, *this, "Kameralar"); Active(action)) ActionCamera(**action);
    if (Active(dl::checked_at(Kameralar, 5, *this, "Kameralar"))) RandomViews(dt);
}

void DashboardDisplay::ActionCamera(dl::GameObject& camera) {
    CarPhysics* car = Player.get();
    if (!car) return;
    dl::Transform& cam = camera.transform();
    const dl::Vec3 carAt = car->transform().position();
    cam.look_at(carAt);
    // The last viewpoint is never used.
    if (ActioningCount == static_cast<int>(Actioning.size()) - 2) ActioningCount = 0;
    if (dl::distance(carAt, cam.position()) > kActionRange && car->Mph < kActionMph) {
        ActioningCount += 1;
        const float k = static_cast<float>(dl::random().range(0, 20));
        if (auto* view = dl::checked_at(Actioning, ActioningCount, *this, "Actioning"); view && *view) {
            cam.set_position((*view)->transform().position());
            // A passing tilt; the next frame's look-at replaces it.
            const dl::Quat q = (*view)->transform().rotation();
            cam.set_euler_angles({k + q.x, k + q.y, k + q.z});
        }
    } else if (car->Mph > kActionMph) {
        ChangeKameraing();
    }
}

void DashboardDisplay::RandomViews(float dt) {
    const int n = static_cast<int>(Randomation.size());
    TimeingRandomation -= dt;
    if (TimeingRandomation <= 0) {
        // Any view but the last.
        RandomationCount = dl::random().range(0, n - 1);
        TimeingRandomation = kRandomViewSeconds;
        RandomationDegisting = true;
    }
    if (RandomationDegisting) {
        for (int i = 0; i < n - 1; ++i)
            if (dl::GameObject* view = Randomation[static_cast<std::size_t>(i)].get(); view && i != RandomationCount)
                view->set_active(false);
        if (auto* shown = dl::checked_at(Randomation, RandomationCount, *this, "Randomation"); shown && *shown)
            (*shown)->set_active(true);
        RandomationDegisting = false;
    }
}
