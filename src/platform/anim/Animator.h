#pragma once
// A humanoid figure's animation controller: one looping clip of keyframed bone rotations, and
// hand goals for the inverse-kinematics pass. Each frame, after the late steps, the engine calls
// every component's on_animator_ik; components set goals there (set_ik_position and friends).
// Then the animation system samples the clip onto the bones and bends each arm with a goal
// weight onto its goal. Goals last for one pass: a component that stops setting them lets go.
// The arms start every frame from the pose they had when the animator woke (then the clip, then
// the goals), so a frame's pose never builds on the last one's.
#include <array>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "anim/TwoBoneIk.h"

namespace dl {

enum class IkGoal { LeftHand = 0, RightHand = 1 };

class Animator final : public Component {
public:
    // The clip: local rotations (Euler degrees) of clip_bones at each key time; the rotations
    // are listed key by key, clip_bones.size() per key. It loops over clip_length (0: the last
    // key's time); past the last key it turns back toward the first.
    std::vector<Ref<Transform>> clip_bones;
    std::vector<float> clip_times;
    std::vector<Vec3> clip_rotations;
    float clip_length = 0;
    float speed = 1;
    // The arms the hand goals bend: upper arm, forearm, hand.
    std::vector<Ref<Transform>> left_arm;
    std::vector<Ref<Transform>> right_arm;
    // Where an elbow points when its arm is straight, in this object's space.
    Vec3 elbow_hint{0, -1, -1};

    void set_ik_position(IkGoal goal, Vec3 position);
    void set_ik_rotation(IkGoal goal, Quat rotation);
    void set_ik_position_weight(IkGoal goal, float weight);
    void set_ik_rotation_weight(IkGoal goal, float weight);
    float ik_position_weight(IkGoal goal) const { return goal_(goal).position_weight; }

    float clip_time() const { return time_; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    ~Animator() override;

    // The animation system's steps, in this order once per frame.
    void advance(float dt);
    void solve_ik();

    // Every enabled animator on an active object.
    static const std::vector<Animator*>& live();

private:
    bool check_clip();
    bool check_arm(const std::vector<Ref<Transform>>& arm, const char* name);
    void sample();
    void solve_arm(const std::vector<Ref<Transform>>& arm, LimbGoal& goal);
    LimbGoal& goal_(IkGoal g) { return goals_[static_cast<std::size_t>(g)]; }
    const LimbGoal& goal_(IkGoal g) const { return goals_[static_cast<std::size_t>(g)]; }

    std::array<LimbGoal, 2> goals_{};
    std::vector<Quat> keys_;  // clip_rotations as quaternions
    std::vector<std::pair<Ref<Transform>, Quat>> rest_;  // the arms' bones and their local rotations at awake
    bool clip_ok_ = false, left_ok_ = false, right_ok_ = false;
    float time_ = 0;
    int live_index_ = -1;
};

}  // namespace dl
