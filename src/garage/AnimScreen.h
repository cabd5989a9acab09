#pragma once
// Keeps the garage view alive: sways a camera slowly back and forth in depth and bobs it up and
// down within fixed bounds, at a fixed world x. Paired with LookPlayer it drifts while staying
// aimed at the car.
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Transform.h"

#define ANIM_SCREEN_FIELDS(FIELD)       \
    FIELD(dl::Ref<dl::Transform>, Cam)  \
    FIELD(bool, Up, false)              \
    FIELD(bool, LeftRight, false)

class AnimScreen final : public dl::Behaviour {
public:
    static constexpr float kCameraX = 4.37286f;
    static constexpr float kDepthMin = 4.0f, kDepthMax = 4.15f;
    static constexpr float kHeightMin = 0.7f, kHeightMax = 0.75f;
    // Both axes move frame time / 25 a frame: 0.04 units a second.
    static constexpr float kSlowdown = 25.0f;

    DL_FIELDS(ANIM_SCREEN_FIELDS)

    void start() override;
    void update() override;

    float Depth() const { return PositionZ; }
    float Height() const { return PositionY; }

private:
    bool IncreaseZ = true;
    bool SubtractZ = false;
    bool IncreaseY = true;
    bool SubtractY = false;
    float PositionZ = kDepthMin;
    float PositionY = kHeightMin;
};
