#include "world/IKInteractionControlling.h"

#include "core/Checked.h"
#include "core/Registry.h"

void IKInteractionControlling::start() {
    if (dl::Animator* rig = get_component<dl::Animator>()) FigureRig = dl::Ref<dl::Animator>(rig);
}

void IKInteractionControlling::on_animator_ik() {
    if (!FigureRig) return;
    pin(dl::IkGoal::LeftHand, 0);
    pin(dl::IkGoal::RightHand, 1);
}

// Full weights: the hand sits on the target whatever the clip does. A missing target leaves
// that hand to the clip rather than pulling it to a stale goal.
void IKInteractionControlling::pin(dl::IkGoal goal, int target) {
    auto* t = dl::checked_at(IKLooking, target, *this, "IKLooking");
    if (!t || !*t) return;
    FigureRig->set_ik_position_weight(goal, 1);
    FigureRig->set_ik_rotation_weight(goal, 1);
    FigureRig->set_ik_position(goal, (*t)->position());
    FigureRig->set_ik_rotation(goal, (*t)->rotation());
}

DL_COMPONENT(IKInteractionControlling) { DL_REGISTER_FIELDS(IK_INTERACTION_CONTROLLING_FIELDS); }
