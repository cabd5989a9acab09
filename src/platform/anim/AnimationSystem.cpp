// The frame's animation step, after every component's on_animator_ik: clips move the bones, the
// hands bend onto their goals, and the skins take the final pose for drawing. Runs headless too.
#include "anim/Animator.h"
#include "anim/SkinnedMeshRenderer.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Modules.h"

namespace dl {
namespace {

class AnimationSystem final : public System {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void ik_pass() override {
        const float dt = engine_.time().frame_delta;
        // By index: an animator's hooks do not run here, so the list does not change meanwhile.
        const auto& animators = Animator::live();
        for (std::size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i];
            if (!a->is_active_and_enabled()) continue;
            a->advance(dt);
            a->solve_ik();
        }
        for (SkinnedSurface* s : render_registry().skinned.items())
            if (auto* r = s->as<SkinnedMeshRenderer>(); r && r->is_active_and_enabled()) r->refresh_pose();
    }

private:
    Engine& engine_;
};

}  // namespace
}  // namespace dl

DL_SYSTEM_FACTORY(anim) { return std::make_unique<dl::AnimationSystem>(engine); }
