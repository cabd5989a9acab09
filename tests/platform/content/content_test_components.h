#pragma once
// Component types the content tests load: one with a field of every kind, a small one and one
// left unregistered on purpose.
#include <string>
#include <vector>

#include "content/MeshRef.h"
#include "core/ContentNames.h"
#include "core/Component.h"
#include "core/GameObject.h"

namespace content_test {

enum class Mode { Off, Slow, Fast };

class Probe : public dl::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    dl::Vec3 offset;
    dl::Color tint;
    Mode mode = Mode::Off;
    dl::Ref<dl::GameObject> target;
    dl::Ref<dl::Transform> pivot;
    dl::Ref<Probe> partner;
    std::vector<dl::Ref<dl::Transform>> points;
    std::vector<float> weights;
    dl::MeshRef mesh;
    dl::TemplateName spawn;
    dl::SceneName next_scene;

    // What awake found: references are wired before any of the tree wakes.
    int awakes = 0;
    bool awake_saw_target = false;
    std::size_t awake_points = 0;
    void awake() override {
        ++awakes;
        awake_saw_target = target.get() != nullptr;
        awake_points = points.size();
    }
};

class Marker : public dl::Behaviour {
public:
    int value = 0;
};

class Unregistered : public dl::Behaviour {};

}  // namespace content_test
