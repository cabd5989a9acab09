/*
 * Plays one looping keyframe clip on a set of bones, then bends up to two arms towards hand goals.
 * awake() checks the clip and the arms and records the arms' rest rotations. Each frame advance()
 * has to run before solve_ik(), because the goals bend the pose that the clip leaves. Enabled
 * animators share one list, which the animation step walks.
 */
#include "anim/Animator.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "core/Registry.h"

namespace dl {
namespace {
// A function-local static is built on first use, so the list exists whatever the order of static
// initialisation.
std::vector<Animator*>& live_list() {
    static std::vector<Animator*> list;
    return list;
}
}  // namespace

const std::vector<Animator*>& Animator::live() { return live_list(); }

// Keeps a dangling pointer out of the shared list; it does nothing if the animator was already
// disabled.
Animator::~Animator() { on_disable(); }

void Animator::on_enable() {
    if (live_index_ >= 0) return;
    live_index_ = static_cast<int>(live_list().size());
    live_list().push_back(this);
}

// Fills the gap with the last entry instead of shifting: removing B from A, B, C, D leaves A, D,
// C, and D takes index 1. The own index is cleared last because the last entry may be this
// animator.
void Animator::on_disable() {
    if (live_index_ < 0) return;
    auto& list = live_list();
    Animator* last = list.back();
    list[static_cast<std::size_t>(live_index_)] = last;
    last->live_index_ = live_index_;
    list.pop_back();
    live_index_ = -1;
}

void Animator::awake() {
    clip_ok_ = check_clip();
    left_ok_ = check_arm(left_arm, "left_arm");
    right_ok_ = check_arm(right_arm, "right_arm");
    rest_.clear();
    for (const auto* arm : {&left_arm, &right_arm})
        if ((arm == &left_arm ? left_ok_ : right_ok_))
            for (const auto& bone : *arm) rest_.emplace_back(bone, bone->local_rotation());
}

bool Animator::check_clip() {
    if (clip_bones.empty() && clip_times.empty() && clip_rotations.empty()) return false;  // no clip: a still figure
    auto fail = [&](const std::string& what) {
        log_once(describe() + "#clip", describe() + ": " + what + "; the clip does not play");
        return false;
    };
    if (clip_times.empty()) return fail("clip_times is empty");
    // Rotations are stored key by key: bone b at key k is entry k * bones + b.
    if (clip_rotations.size() != clip_bones.size() * clip_times.size())
        return fail("clip_rotations has " + std::to_string(clip_rotations.size()) + " entries, not " +
                    std::to_string(clip_bones.size()) + " bones x " + std::to_string(clip_times.size()) + " keys");
    for (std::size_t k = 0; k < clip_times.size(); ++k)
        if (!std::isfinite(clip_times[k]) || clip_times[k] < 0 || (k > 0 && clip_times[k] <= clip_times[k - 1]))
            return fail("clip_times[" + std::to_string(k) + "] does not rise from 0");
    // Zero means the clip ends at its last key. The negated comparison also rejects NaN.
    if (clip_length != 0 && !(clip_length >= clip_times.back()))
        return fail("clip_length " + std::to_string(clip_length) + " ends before the last key");
    keys_.clear();
    for (Vec3 e : clip_rotations) keys_.push_back(quat_from_euler(e));
    return true;
}

// An empty arm is a valid choice and is not logged.
bool Animator::check_arm(const std::vector<Ref<Transform>>& arm, const char* name) {
    if (arm.empty()) return false;
    if (arm.size() != 3 || !arm[0] || !arm[1] || !arm[2]) {
        log_once(describe() + "#" + name, describe() + ": " + name + " needs its upper arm, forearm and hand; that hand takes no goal");
        return false;
    }
    return true;
}

// Weights must be set again for each pass, since solve_ik() zeroes them; position and rotation
// stay stored.
void Animator::set_ik_position(IkGoal goal, Vec3 position) { goal_(goal).position = position; }
void Animator::set_ik_rotation(IkGoal goal, Quat rotation) { goal_(goal).rotation = normalized(rotation); }
void Animator::set_ik_position_weight(IkGoal goal, float weight) { goal_(goal).position_weight = clamp01(weight); }
void Animator::set_ik_rotation_weight(IkGoal goal, float weight) { goal_(goal).rotation_weight = clamp01(weight); }

// Arms return to rest first. An arm bone that the clip does not drive would otherwise start from
// the last solved pose, and the bend could build up.
void Animator::advance(float dt) {
    for (auto& [bone, rotation] : rest_)
        if (bone) bone->set_local_rotation(rotation);
    if (!clip_ok_) return;
    const float length = clip_length > 0 ? clip_length : clip_times.back();
    time_ = length > 0 ? repeat(time_ + dt * speed, length) : 0;
    sample();
}

void Animator::sample() {
    const std::size_t n = clip_bones.size(), keys = clip_times.size();
    const float length = clip_length > 0 ? clip_length : clip_times.back();
    std::size_t k = 0;
    while (k + 1 < keys && clip_times[k + 1] <= time_) ++k;
    // After the last key the clip blends back to the first. With keys at 0, 0.5 and 1 and a length
    // of 1.5, time 1.25 lies halfway between key 2 and key 0.
    const std::size_t next = k + 1 < keys ? k + 1 : 0;
    const float end = k + 1 < keys ? clip_times[k + 1] : length;
    const float span = end - clip_times[k];
    const float u = span > 0 ? clamp01((time_ - clip_times[k]) / span) : 0;
    for (std::size_t b = 0; b < n; ++b)
        if (Transform* t = clip_bones[b].get()) t->set_local_rotation(slerp(keys_[k * n + b], keys_[next * n + b], u));
}

void Animator::solve_ik() {
    if (left_ok_) solve_arm(left_arm, goal_(IkGoal::LeftHand));
    if (right_ok_) solve_arm(right_arm, goal_(IkGoal::RightHand));
    // Goals hold for one pass.
    for (LimbGoal& g : goals_) g.position_weight = g.rotation_weight = 0;
}

void Animator::solve_arm(const std::vector<Ref<Transform>>& arm, LimbGoal& goal) {
    if (goal.position_weight <= 0 && goal.rotation_weight <= 0) return;
    Transform* upper = arm[0].get();
    Transform* lower = arm[1].get();
    Transform* hand = arm[2].get();
    // Bones were checked in awake() but may have gone since.
    if (!upper || !lower || !hand) return;
    const LimbPose pose{upper->position(), lower->position(), hand->position(), upper->rotation(), lower->rotation(), hand->rotation()};
    // The hint is given in the figure's own space, so it turns with the figure.
    goal.bend_hint = transform().rotation() * elbow_hint;
    const LimbPose solved = solve_two_bone(pose, goal);
    // Written from the upper arm down, because turning a parent also swings its children.
    upper->set_rotation(solved.root_rotation);
    lower->set_rotation(solved.mid_rotation);
    hand->set_rotation(solved.tip_rotation);
}

}  // namespace dl

DL_COMPONENT_AS(dl::Animator, Animator) {
    using dl::Animator;
    t.field("clip_bones", &Animator::clip_bones);
    t.field("clip_times", &Animator::clip_times);
    t.field("clip_rotations", &Animator::clip_rotations);
    t.field("clip_length", &Animator::clip_length);
    t.field("speed", &Animator::speed);
    t.field("left_arm", &Animator::left_arm);
    t.field("right_arm", &Animator::right_arm);
    t.field("elbow_hint", &Animator::elbow_hint);
}
