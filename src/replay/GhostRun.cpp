/*
 * Times a mission run, records the car's pose at steady intervals and shows the best earlier run
 * as a tinted copy of the car body. update() follows the mission manager's state: Begin() opens a
 * new track and loads the kept best, Sample() adds poses, and Finish() stores the track if it
 * beats the best. Elapsed is the one clock behind samples, checkpoint times and the ghost's place
 * on its track. late_update() adds the gap to the countdown label.
 */
#include "replay/GhostRun.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "playback/Replays.h"
#include "replay/ReplayWords.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"
#include "vehicle/CarPhysics.h"
#include "world/MissionManager.h"

namespace {

// A mission starts with this much time (the mission manager's start value).
constexpr float kStartSeconds = 60;

// The sign is always printed: 1.5 gives "+1.50", behind the best, and -0.25 gives "-0.25", ahead
// of it.
std::string gap_text(float gap) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.2f", static_cast<double>(gap));
    return buf;
}

}  // namespace

void GhostRun::update() {
    if (!Manager) {
        if (dl::GameObject* m = dl::find_with_tag(Tags::MissionManager)) Manager = m->get_component<MissionManager>();
        if (!Manager) return;
    }
    if (!Player) Player = dl::find_with_tag(Tags::Player);
    MissionManager& m = *Manager;
    const bool running = m.Gorevde && !m.GorevBitti;
    // A start, or a restart of the running mission (the manager put the clock back to 60).
    const bool restarted = Running && running && m.Nokta == 0 && m.Zaman == kStartSeconds && Elapsed > 0.5f;
    // The half second in the restart test keeps a fresh run from counting as restarted while its
    // clock still reads 60; otherwise Begin() could run again on the next frame.
    if (running && (!Running || restarted)) Begin();
    if (Running && running) {
        Elapsed += dl::time().delta();
        if (m.Nokta > LastNokta) {
            // Passing several checkpoints in one frame gives each the same time. Going from 1 to 3
            // pushes Elapsed twice, so entry k still belongs to checkpoint k + 1.
            for (int k = LastNokta; k < m.Nokta; ++k) Current.CheckpointSeconds.push_back(Elapsed);
            LastNokta = m.Nokta;
            // Three checkpoints passed means index 2. If the best has no time there, the gap is
            // hidden rather than left at its old value.
            const std::size_t k = static_cast<std::size_t>(LastNokta - 1);
            HasGap = Best && k < Best->CheckpointSeconds.size();
            if (HasGap) Gap = Elapsed - Best->CheckpointSeconds[k];
        }
        if (Elapsed >= NextSample) Sample();
    } else if (Running) {
        // A mission left before its end is dropped without saving; clearing Running also hides the
        // ghost below.
        if (m.Gorevde && m.GorevBitti) Finish();
        Running = false;
    }
    PlaceGhost();
}

void GhostRun::Begin() {
    Running = true;
    Elapsed = 0;
    NextSample = 0;
    LastNokta = 0;
    HasGap = false;
    Current = GhostTrack{};
    // Map and mission must be set before LoadBest(), which finds and checks the file by them.
    Current.Map = dl::active_scene().name();
    Current.Mission = Manager->selected();
    LoadBest();
    Sample();
}

void GhostRun::Sample() {
    // Once the track is full the run is still timed, but no more poses are added.
    if (!Player || Current.Poses.size() >= GhostTrack::kMaxPoses) return;
    const dl::Transform& t = Player->transform();
    Current.Poses.push_back({t.position(), t.rotation()});
    // Counted from the number of poses, not from now, so late frames do not add up: after the
    // third pose the next is due at 3 * kSampleSeconds, however late that pose was taken.
    NextSample = static_cast<float>(Current.Poses.size()) * GhostTrack::kSampleSeconds;
}

void GhostRun::LoadBest() {
    // Cleared first, so an early return leaves no best from another map or mission.
    Best.reset();
    auto* replays = dl::playback::replays();
    if (!replays || replays->data_dir().empty()) return;
    const auto file = ghost_file(replays->data_dir(), Current.Map, Current.Mission);
    std::string error;
    Best = read_ghost_file(file, Current.Map, Current.Mission, error);
    // No track and no error means there is nothing to report or move aside.
    if (Best || error.empty()) return;
    // The player's best run is theirs: a file we cannot read is moved aside, not written over.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
    const auto aside = file.string() + ".unreadable-" + stamp;
    std::error_code ec;
    // With an error_code the rename reports failure instead of throwing, and the log line tells
    // which way it went.
    std::filesystem::rename(file, aside, ec);
    dl::log_line("ghost: " + error + "; " + (ec ? "left where it is" : "moved aside to " + aside) +
                 ", this mission starts without a ghost");
}

void GhostRun::Finish() {
    // Adds the closing pose even if the next sample is not yet due.
    Sample();
    Current.FinishSeconds = Elapsed;
    if (Best && Best->FinishSeconds > 0) {
        Gap = Elapsed - Best->FinishSeconds;
        HasGap = true;
    }
    // A tie keeps the old best, so only a strictly shorter time is written.
    if (Best && Best->FinishSeconds <= Elapsed) return;
    auto* replays = dl::playback::replays();
    // Watching a replay is not driving: it never changes the kept best.
    if (!replays || replays->playing() || replays->data_dir().empty()) return;
    std::string error;
    const auto file = ghost_file(replays->data_dir(), Current.Map, Current.Mission);
    if (!write_ghost_file(file, Current, error)) {
        dl::log_line("ghost: " + error);
        return;
    }
    // Replaced only after the write succeeded, so the best in memory is the one on disk.
    Best = Current;
}

void GhostRun::MakeGhost() {
    // The early returns leave Ghost unset, so PlaceGhost() tries again on the next frame that
    // needs it.
    if (!Player) return;
    auto* car = Player->get_component<CarPhysics>();
    if (!car || !car->Chassis) return;
    const dl::Transform& body = car->Chassis->transform();
    dl::GameObject* copy = dl::engine().instantiate(*car->Chassis, body.position(), body.rotation());
    if (!copy) return;
    copy->set_name("Ghost");
    // Only the look of the body: lamps, sounds, colliders and the rest stay with the real car.
    std::vector<dl::GameObject*> todo{copy};
    // Walks the whole copy, parents before children. Each object keeps its transform, which holds
    // the body's parts in place.
    while (!todo.empty()) {
        dl::GameObject* g = todo.back();
        todo.pop_back();
        for (const auto& c : g->components())
            if (c.get() != &g->transform() && !dynamic_cast<dl::MeshRenderer*>(c.get())) dl::destroy(*c);
        for (dl::Transform* child : g->transform().children()) todo.push_back(&child->game_object());
    }
    for (dl::MeshRenderer* r : copy->get_components_in_children<dl::MeshRenderer>(true)) {
        r->set_shared_material(false);
        r->set_color(GhostColor);
        // The glow is 30% of the tint: a channel of 0.5 glows at 0.15.
        r->set_emissive(dl::Color{GhostColor.r * 0.3f, GhostColor.g * 0.3f, GhostColor.b * 0.3f, 1});
        r->set_transparent(true);
        r->cast_shadows = false;
    }
    Ghost = copy;
}

// The copy is made when first needed, then kept and switched on or off between runs.
void GhostRun::PlaceGhost() {
    const bool show = Running && Best && !Best->Poses.empty();
    if (show && !Ghost) MakeGhost();
    if (!Ghost) return;
    if (Ghost->active_self() != show) Ghost->set_active(show);
    if (!show) return;
    const GhostPose p = Best->pose_at(Elapsed);
    // The body sits where the chassis sits on the car, not at the car's origin.
    dl::Vec3 offset;
    if (Player)
        if (auto* car = Player->get_component<CarPhysics>(); car && car->Chassis)
            offset = Player->transform().inverse_transform_point(car->Chassis->transform().position());
    Ghost->transform().set_rotation(p.Rotation);
    // Poses are recorded from the player object, so the chassis offset is taken in its local space
    // and turned by the recorded rotation. A chassis 0.5 above the origin thus moves sideways when
    // the recorded car lies on its side.
    Ghost->transform().set_position(p.Position + p.Rotation * offset);
}

void GhostRun::late_update() {
    // The manager writes the countdown every running frame; the gap goes after it.
    if (!Manager || !Running || !Best || !Manager->ZamanYazi) return;
    dl::Text& label = *Manager->ZamanYazi;
    const std::string ghost = std::string("   ") + replay_words().Ghost;
    // Until a checkpoint has given a gap, only the word is shown.
    label.text += HasGap ? ghost + " " + gap_text(Gap) : ghost;
}

void GhostRun::on_destroy() {
    // The copy is an object of its own and would otherwise outlive this component.
    if (Ghost) dl::destroy(*Ghost);
}

DL_COMPONENT(GhostRun) { DL_REGISTER_FIELDS(GHOST_RUN_FIELDS); }
