/*
 * The saved character number is read once at start; after that the figures, objects, materials and
 * chassis lean are set again on every frame from that number and the dashboard's current camera.
 * Lists are addressed by fixed positions, and a missing entry is skipped.
 */
#include "world/Interaction.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "data/SavedKeys.h"

namespace {

// Gives an empty reference when the tagged object or its dashboard is missing, and Insideding then
// searches again on the next frame.
dl::Ref<DashboardDisplay> find_dashboard() {
    dl::GameObject* features = dl::find_with_tag(Tags::Features);
    DashboardDisplay* d = features ? features->get_component<DashboardDisplay>() : nullptr;
    return d ? dl::Ref<DashboardDisplay>(d) : dl::Ref<DashboardDisplay>();
}

}  // namespace

void Interaction::start() {
    Playing = SavedKeys::read(SavedKeys::Charactering);
    Dashboard = find_dashboard();
}

void Interaction::update() {
    Insideding();
    CharacterInteraction();
}

void Interaction::Insideding() {
    if (!Dashboard) Dashboard = find_dashboard();
    if (!Dashboard) return;
    const bool inside = Dashboard->Cameraying == InteriorCamera;
    show(2, !inside);
    show(3, inside);
    // The inside material sits two places after the outside one: mesh 0 uses 0 or 2, mesh 1 uses 1
    // or 3.
    dress(0, inside ? 2 : 0);
    dress(1, inside ? 3 : 1);
    if (CarPhysics* car = get_component<CarPhysics>()) car->ChassisHorizontalLean = inside ? InteriorLean : OutsideLean;
}

void Interaction::CharacterInteraction() {
    if (Playing == 0) {
        show(0, true);
        show(1, false);
    } else if (Playing == 1) {
        show(0, false);
        show(1, true);
    }
    // Any other number leaves both figures as the scene has them.
}

void Interaction::show(int index, bool on) {
    if (auto* object = dl::checked_at(Interactions, index, *this, "Interactions"); object && *object) (*object)->set_active(on);
}

// The mesh shows the material itself, shared with whoever else holds it.
void Interaction::dress(int mesh, int material) {
    auto* renderer = dl::checked_at(MeshRendererMaterials, mesh, *this, "MeshRendererMaterials");
    auto* chosen = dl::checked_at(Materials, material, *this, "Materials");
    if (renderer && *renderer && chosen && *chosen) (*renderer)->set_material(*chosen);
}

DL_COMPONENT(Interaction) { DL_REGISTER_FIELDS(INTERACTION_FIELDS); }
