#pragma once
// A headless engine with the settings screen of SettingsRig.h and a memory-only store of the
// fixture's own; log lines are collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsRig.h"
#include "core/Log.h"
#include "prefs/PreferenceStore.h"

class SettingsTest : public testing::Test {
protected:
    SettingsTest() {
        store.make_current();
        dl::reset_log_once();
        previous_sink_ = dl::set_log_sink([this](std::string_view l) { log.emplace_back(l); });
    }
    ~SettingsTest() override { dl::set_log_sink(previous_sink_); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // A scene of the given name holding the settings screen.
    SettingsRig& open(const std::string& scene_name = "City", int camera_count = 2) {
        rig = build_settings(engine.reset_scene(scene_name), camera_count);
        return rig;
    }

    EngineSettingsGuard guard;
    dl::PreferenceStore store;
    dl::Engine engine;
    SettingsRig rig;
    std::vector<std::string> log;

private:
    dl::LogSink previous_sink_;
};
