#pragma once
// The UI world with a level's touch controls on it: the "Features" object with AndroidPhone and
// its four control groups under the canvas.
#include <array>

#include "core/Time.h"
#include "driving_ui/AndroidPhone.h"
#include "platform/ui/UiTestWorld.h"

class TouchWorld : public dl::test::UiWorld {
protected:
    TouchWorld() {
        dl::Scene& s = engine.scene();
        button_ui = &s.create_object("ButtonUI", &canvas_object->transform());
        steering_ui = &s.create_object("SteeringUI", &canvas_object->transform());
        automatic_ui = &s.create_object("AutomaticUI", &canvas_object->transform());
        accelerometer_ui = &s.create_object("AccelerometerUI", &canvas_object->transform());
        features = &s.create_object("Features");
        features->set_tag("Features");
        dl::Scene::Batch batch(s);
        phone = &features->add_component<AndroidPhone>();
        phone->ButtonUI = button_ui;
        phone->SteeringUI = steering_ui;
        phone->AutomaticUI = automatic_ui;
        phone->AccelerometerUI = accelerometer_ui;
        phone->Android = true;
    }
    ~TouchWorld() override { engine.set_time_scale(1); }

    // Visibility of the four groups, in the order ButtonUI, SteeringUI, AutomaticUI, AccelerometerUI.
    std::array<bool, 4> shown() const {
        return {button_ui->active_self(), steering_ui->active_self(), automatic_ui->active_self(),
                accelerometer_ui->active_self()};
    }
    void show(std::array<bool, 4> v) {
        button_ui->set_active(v[0]);
        steering_ui->set_active(v[1]);
        automatic_ui->set_active(v[2]);
        accelerometer_ui->set_active(v[3]);
    }

    dl::GameObject* button_ui = nullptr;
    dl::GameObject* steering_ui = nullptr;
    dl::GameObject* automatic_ui = nullptr;
    dl::GameObject* accelerometer_ui = nullptr;
    dl::GameObject* features = nullptr;
    AndroidPhone* phone = nullptr;
};
