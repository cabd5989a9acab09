#include "anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

// The shortest turn from one direction to another, exact for small angles too (the hand must land
// within a fraction of a millimetre, so no angle is rounded away).
Quat turn_between(Vec3 from, Vec3 to) {
    const Vec3 f = from.normalized(), t = to.normalized();
    if (f == Vec3::zero() || t == Vec3::zero()) return Quat::identity();
    const float d = dot(f, t);
    if (d < -1 + 1e-6f) return from_to_rotation(f, t);  // opposite: any axis square to both
    const Vec3 c = cross(f, t);
    return normalized(Quat{c.x, c.y, c.z, 1 + d});
}

}  // namespace

LimbPose solve_two_bone(const LimbPose& pose, const LimbGoal& goal) {
    LimbPose out = pose;
    const float wp = clamp01(goal.position_weight), wr = clamp01(goal.rotation_weight);
    const float upper = distance(pose.root, pose.mid), lower = distance(pose.mid, pose.tip);
    if (wp > 0 && upper > 1e-6f && lower > 1e-6f) {
        const Vec3 target = lerp(pose.tip, goal.position, wp);
        Vec3 to_target = target - pose.root;
        float reach = to_target.length();
        const Vec3 dir = reach > 1e-6f ? to_target / reach : (pose.mid - pose.root).normalized();
        // A hair short of straight, so the bend plane stays defined next frame.
        reach = std::clamp(reach, std::fabs(upper - lower) + 1e-5f, (upper + lower) * (1 - 1e-5f));
        // The bend keeps the side the middle joint is on now; a straight limb bends toward the hint.
        Vec3 bend = project_on_plane(pose.mid - pose.root, dir);
        if (bend.length() < 1e-4f * upper) bend = project_on_plane(goal.bend_hint, dir);
        if (bend.length() < 1e-6f) bend = project_on_plane(std::fabs(dir.y) < 0.9f ? Vec3::up() : Vec3::forward(), dir);
        bend = bend.normalized();
        const float cos_root = std::clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
        const float sin_root = std::sqrt(std::max(0.0f, 1 - cos_root * cos_root));
        const Vec3 mid = pose.root + dir * (upper * cos_root) + bend * (upper * sin_root);
        const Vec3 tip = pose.root + dir * reach;

        // The upper bone turns onto its new direction, carrying the lower one; then the lower bone
        // turns onto the goal.
        const Quat turn_upper = turn_between(pose.mid - pose.root, mid - pose.root);
        const Quat turn_lower = turn_between(turn_upper * (pose.tip - pose.mid), tip - mid);
        out.root_rotation = normalized(turn_upper * pose.root_rotation);
        out.mid_rotation = normalized(turn_lower * turn_upper * pose.mid_rotation);
        out.tip_rotation = normalized(turn_lower * turn_upper * pose.tip_rotation);
        out.mid = mid;
        out.tip = tip;
    }
    if (wr > 0) out.tip_rotation = slerp(out.tip_rotation, goal.rotation, wr);
    return out;
}

}  // namespace dl
