#pragma once
// The settings screen of SettingsRig.h in the kit's engine world, with a memory-only store of the
// fixture's own; log lines are collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsRig.h"
#include "prefs/PreferenceStore.h"

#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

class SettingsTest : public testing::Test {
protected:
    SettingsTest() { store.make_current(); }

    void frames(int n = 1) { world.frames(n, kFrame); }
    // A scene of the given name holding the settings screen.
    SettingsRig& open(const std::string& scene_name = "City", int camera_count = 2) {
        rig = build_settings(engine.reset_scene(scene_name), camera_count);
        return rig;
    }

    // In this order: the scene goes before the store it may write to, and the engine's settings
    // are put back last.
    EngineSettingsGuard guard;
    dl::PreferenceStore store;
    dl::test::EngineWorld world;
    dl::Engine& engine = world.engine;
    SettingsRig rig;
    dl::test::LogCapture log_capture;
    std::vector<std::string>& log = log_capture.lines;
};
