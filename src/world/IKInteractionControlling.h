#pragma once
// On a driver figure: in every inverse-kinematics pass of the figure's animation, pins the left
// and right hand to two objects of the car (on the steering wheel, so the hands turn with it).
// A figure without an animation controller is left alone.
#include <vector>

#include "anim/Animator.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "core/Transform.h"

// [0] the left-hand target, [1] the right-hand target.
#define IK_INTERACTION_CONTROLLING_FIELDS(FIELD) FIELD(std::vector<dl::Ref<dl::Transform>>, IKLooking)

class IKInteractionControlling final : public dl::Behaviour {
public:
    DL_FIELDS(IK_INTERACTION_CONTROLLING_FIELDS)

    void start() override;
    void on_animator_ik() override;

protected:
    dl::Ref<dl::Animator> FigureRig;

private:
    void pin(dl::IkGoal goal, int target);
};
