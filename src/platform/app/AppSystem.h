#pragma once
// The app's own part of every frame: saved data is committed at the end of frames (at most twice
// a second, the store decides) and at every scene switch; the ad service advances in real time.
#include "core/Engine.h"

namespace dl {

class AppSystem final : public System {
public:
    explicit AppSystem(const Engine& engine) : engine_(engine) {}
    void end_frame() override;
    void scene_activated(Scene&) override;

private:
    const Engine& engine_;
};

}  // namespace dl
