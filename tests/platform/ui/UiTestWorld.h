#pragma once
// A headless engine with the input and UI systems, a canvas, and helpers to place widgets and
// feed fingers. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "render/DrawList2D.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FontFolder.h"
#include "ui/Image.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include "kit/EngineWorld.h"
#include "kit/FreshInput.h"
#include "kit/LogCapture.h"

namespace dl::test {

// Records the operations bindings call on it.
class CallRecorder final : public Component {
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Count(int v) { calls.push_back("Count " + std::to_string(v)); }
    void Toggle(bool v) { calls.push_back(std::string("Toggle ") + (v ? "true" : "false")); }
    void Amount(float v) { calls.push_back("Amount " + std::to_string(v)); }
    void Say(std::string v) { calls.push_back("Say " + v); }
};

class UiWorld : public testing::Test, public EngineWorld {
protected:
    UiWorld() : fresh_input_(0) {
        set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
        add_systems({"input", "ui"});
        ui = static_cast<UiSystem*>(system("ui"));
        ui->set_drawing(true);  // as in a window: these tests read the draw list
        input().set_window_size(1280, 720);
        frames(2);  // lets any finger of an earlier test finish
        canvas_object = &engine.scene().create_object("Canvas");
        canvas = &canvas_object->add_component<Canvas>();
    }

    // A rect placed by its top left in canvas units, under `parent` (the canvas by default).
    GameObject& rect(const std::string& name, Vec2 top_left, Vec2 size, GameObject* parent = nullptr) {
        GameObject& go = engine.scene().create_object(name, &(parent ? *parent : *canvas_object).transform());
        UiRect& r = go.add_component<UiRect>();
        r.anchor_min = r.anchor_max = {0, 0};
        r.pivot = {0, 0};
        r.anchored_position = top_left;
        r.size = size;
        return go;
    }
    GameObject& image(const std::string& name, Vec2 top_left, Vec2 size, GameObject* parent = nullptr) {
        GameObject& go = rect(name, top_left, size, parent);
        go.add_component<Image>();
        return go;
    }
    Button& button(const std::string& name, Vec2 top_left, Vec2 size, GameObject* parent = nullptr) {
        return image(name, top_left, size, parent).add_component<Button>();
    }
    // The object that receives binding calls.
    CallRecorder& recorder() {
        if (!recorder_) recorder_ = &engine.scene().create_object("Recorder").add_component<CallRecorder>();
        return *recorder_;
    }
    UiBinding bind(const std::string& operation, nlohmann::json argument = nullptr) {
        return {Ref<GameObject>(&recorder().game_object()), operation, std::move(argument)};
    }

    UiSystem* ui = nullptr;
    GameObject* canvas_object = nullptr;
    Canvas* canvas = nullptr;

private:
    FreshInput fresh_input_;
    CallRecorder* recorder_ = nullptr;
};

}  // namespace dl::test
