/*
 * Gives mission tests a scene wired by hand, so that a MissionManager can be driven without
 * loading any level content. The constructor makes the preference store current, then creates the
 * objects and hands them to the manager's lists; index i means the same mission in each list of
 * twelve. A test calls start(), passes checkpoints with drive_through() and lets time run with
 * frames(). It then reads the outcome from the objects' active flags, the label text and the
 * stored lock level, which the manager keeps under kKey.
 */
#pragma once
// A small mission level: a car tagged "Player" with its centre-of-mass marker and its detector
// "Uper", a mission manager with twelve lock overlays, mission roots and start markers, the two
// result panels, the arrow and the countdown label, and mission 0's chain of checkpoints.
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/PrimitiveColliders.h"
#include "prefs/PreferenceStore.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "world/CollisionDetection.h"
#include "world/EnterMissions.h"
#include "world/MissionManager.h"

#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

namespace mission_test {

inline constexpr const char* kKey = "Test Missions";

class MissionWorld {
public:
    // Mission 0 gets `checkpoints` checkpoints in a chain along +z; the last is the finish and
    // grants lock level 1.
    explicit MissionWorld(int checkpoints = 3) {
        // The store is made current before any component exists, so whatever reads preferences
        // from here on sees this test's own values.
        store.make_current();
        dl::Scene& s = world.scene();
        car = &s.create_object("Car");
        car->set_tag("Player");
        center = &s.create_object("Center", &car->transform());
        center->set_tag("CenterofMass");
        center->transform().set_local_position({0, 0.4f, 0.2f});
        dl::GameObject& det = s.create_object("Uper", &car->transform());
        uper = &det.add_component<dl::BoxCollider>();
        // The detector is a trigger on a child of the car. Its object's name matters as well,
        // which is why drive_through() can change it.
        uper->is_trigger = true;

        dl::GameObject& mo = s.create_object("Missions");
        mo.set_tag("MissionManager");
        manager_object = &mo;
        m = &mo.add_component<MissionManager>();
        m->Kilit = kKey;
        // The lists are filled in step, so lock i, root i and start i belong together. The starts
        // stand 10 units apart along x: mission 3 starts at (30, 0, -50).
        for (int i = 0; i < MissionManager::MissionCount; ++i) {
            m->Kilitler.emplace_back(&s.create_object("Lock" + std::to_string(i)));
            dl::GameObject& root = s.create_object("Mission" + std::to_string(i));
            root.set_active(false);
            m->Gorevler.emplace_back(&root);
            dl::GameObject& start = s.create_object("Start" + std::to_string(i));
            start.transform().set_position({10.0f * static_cast<float>(i), 0, -50});
            m->Pozisyonlar.emplace_back(&start);
        }
        // The order counts: Sonuc[0] is the success panel and Sonuc[1] the time-out panel, as
        // success_shown() and timeout_shown() read them.
        for (const char* panel : {"Success", "TimeOut"}) {
            dl::GameObject& p = s.create_object(panel);
            p.set_active(false);
            m->Sonuc.emplace_back(&p);
        }
        arrow = &s.create_object("Arrow");
        arrow->set_active(false);
        m->Ok = arrow;
        dl::GameObject& label = s.create_object("Countdown");
        label.add_component<dl::UiRect>().size = {300, 40};
        m->ZamanYazi = &label.add_component<dl::Text>();
        m->ZamanYazi->set_enabled(false);
        // With the default three, the calls pass puan 1, 2 and 3, and finish is true just for the
        // third. Each gets deger 1.
        for (int i = 0; i < checkpoints; ++i) add_checkpoint(0, i + 1, i + 1 == checkpoints, 1);
    }

    // A checkpoint of mission `mission`, under its root, at 40 m steps along +z.
    CollisionDetection& add_checkpoint(int mission, int puan, bool finish, int deger) {
        dl::Scene& s = world.scene();
        MissionObjects& group = *m->group(mission);
        // The size is taken before the new checkpoint joins the group, so it serves as its index:
        // the first stands at z = 40, the third at z = 120.
        const int n = static_cast<int>(group.size());
        dl::GameObject& cp = s.create_object("Checkpoint" + std::to_string(n), &m->Gorevler[static_cast<std::size_t>(mission)]->transform());
        cp.transform().set_position({0, 0, 40.0f * static_cast<float>(n + 1)});
        cp.set_active(false);
        auto& c = cp.add_component<CollisionDetection>();
        c.Manager = m;
        c.Puan = puan;
        c.GorevBitti = finish;
        c.Deger = deger;
        for (const char* clip : {"chime", "purchase"}) {
            auto& a = s.create_object(std::string("Sound ") + clip, &cp.transform()).add_component<dl::AudioSource>();
            a.clip = clip;
            c.Audio.emplace_back(&a);
        }
        // Joining the group comes last, once the component has its manager, values and sounds. The
        // order of joining is the order that checkpoint() and active_checkpoints() use.
        group.emplace_back(&cp);
        return c;
    }

    // The index counts from zero and is not checked, so the mission must already have more than i
    // checkpoints.
    CollisionDetection& checkpoint(int i, int mission = 0) {
        return *(*m->group(mission))[static_cast<std::size_t>(i)]->get_component<CollisionDetection>();
    }
    bool active(const dl::Ref<dl::GameObject>& o) const { return o->active_self(); }
    bool success_shown() const { return m->Sonuc[0]->active_self(); }
    bool timeout_shown() const { return m->Sonuc[1]->active_self(); }
    std::string label() const { return m->ZamanYazi->text; }
    int lock_level() { return store.get_int(kKey); }
    // Which checkpoints of the mission are active, as '1' and '0'.
    std::string active_checkpoints(int mission = 0) {
        // One character per checkpoint in group order: "100" means that just the first of three is
        // on. It reads each object's own flag, whatever the state of its parent root.
        std::string out;
        for (auto& cp : *m->group(mission)) out += cp->active_self() ? '1' : '0';
        return out;
    }
    // Calls the trigger handler directly, with no physics step and no car movement. The new name
    // stays on the detector until the next call, which sets it again.
    void drive_through(CollisionDetection& c, const std::string& detector = "Uper") {
        uper->game_object().set_name(detector);
        c.on_trigger_enter(*uper);
    }
    // The mission is selected first and then started, because GorevBaslat() takes no mission
    // number.
    void start(int mission = 0) {
        m->GorevSec(mission);
        m->GorevBaslat();
    }
    void frames(int n = 1) { world.frames(n); }

    dl::test::LogCapture log;
    // Declared before the world, so it is destroyed after it and the components never outlive the
    // store.
    dl::PreferenceStore store;
    dl::test::EngineWorld world{{"audio"}};
    dl::GameObject* car = nullptr;
    dl::GameObject* center = nullptr;
    dl::GameObject* manager_object = nullptr;
    dl::GameObject* arrow = nullptr;
    dl::BoxCollider* uper = nullptr;
    MissionManager* m = nullptr;
};

}  // namespace mission_test
