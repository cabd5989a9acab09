#pragma once
// On the player car: shows the driver figure of the saved character choice, and fits the car to
// the dashboard's camera. In the interior view (camera 3) the interior-only object shows, the
// two skinned meshes take their interior materials and the body rolls with lean factor 1.5; in
// every other view the outside object shows, the outside materials return and the factor is 3.
//
// Without a dashboard (no object tagged "Features") the view is unknown: the car is left as it
// is and the dashboard is looked up again next frame; the figure choice still applies. Without a
// car controller on its object the lean is not written.
#include <memory>
#include <vector>

#include "anim/SkinnedMeshRenderer.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "driving_ui/DashboardDisplay.h"
#include "render/MaterialField.h"
#include "vehicle/CarPhysics.h"

using MaterialList = std::vector<std::shared_ptr<dl::Material>>;

// [0] figure of character 0, [1] figure of character 1, [2] shown outside the interior view,
// [3] shown in it. Materials [0], [1] outside and [2], [3] inside; skinned mesh k takes k or k + 2.
#define INTERACTION_FIELDS(FIELD)                             \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Interactions) \
    FIELD(MaterialList, Materials)                            \
    FIELD(std::vector<dl::Ref<dl::SkinnedMeshRenderer>>, MeshRendererMaterials)

class Interaction final : public dl::Behaviour {
public:
    static constexpr int InteriorCamera = 3;
    static constexpr float InteriorLean = 1.5f;
    static constexpr float OutsideLean = 3;

    DL_FIELDS(INTERACTION_FIELDS)

    void start() override;
    void update() override;

    int playing() const { return Playing; }

private:
    void Insideding();
    void CharacterInteraction();
    void show(int index, bool on);
    void dress(int mesh, int material);

    dl::Ref<DashboardDisplay> Dashboard;
    int Playing = 0;
};
