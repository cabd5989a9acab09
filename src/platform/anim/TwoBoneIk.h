#pragma once
// The two-bone limb solver: turns an upper and a lower bone (shoulder and elbow, hip and knee) so
// the end of the limb (the hand) reaches a goal, and turns the end toward the goal's rotation.
// Bones keep their lengths; the limb bends in the plane it already bends in, or toward the hint
// when it is straight.
#include "math/Math.h"

namespace dl {

// World poses of the limb's three joints.
struct LimbPose {
    Vec3 root, mid, tip;
    Quat root_rotation, mid_rotation, tip_rotation;
};

struct LimbGoal {
    Vec3 position;
    Quat rotation;
    float position_weight = 0;  // 0 keeps the pose's tip, 1 puts it on the goal
    float rotation_weight = 0;  // 0 keeps the tip's rotation, 1 gives it the goal's
    Vec3 bend_hint{0, 0, -1};   // where the middle joint points when the limb is straight
};

// The limb after solving. A goal out of reach leaves the limb straight, pointing at it.
LimbPose solve_two_bone(const LimbPose& pose, const LimbGoal& goal);

}  // namespace dl
