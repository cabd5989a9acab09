#pragma once
// The run's replays: every map visit is recorded from the moment its scene becomes active (the
// start state and the input tape, see ReplayFile.h), and a recorded drive can be played back in
// place of the player's input. While one plays:
//   - the frame lengths are the recorded ones (paused: the window is only drawn again),
//   - the player's own input is held back from the game; key presses go to the viewer instead,
//   - saved values are read from a copy in memory, so watching never changes saved progress.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"
#include "core/FrameSchedule.h"
#include "input/InputEvent.h"
#include "prefs/PreferenceStore.h"
#include "playback/InputTape.h"
#include "playback/ReplayFile.h"

namespace dl::playback {

// Values of objects that outlive a map (so a fresh run lacks them), kept with each replay:
// captured when a recorded visit starts, put back when its replay starts. Registered once at
// start-up, before the first scene.
struct StateHook {
    std::string name;
    std::function<std::vector<float>(Scene&)> capture;
    std::function<void(Scene&, const std::vector<float>&)> restore;
};
bool register_state_hook(StateHook hook);

// Called whenever a scene has become active, with whether it is a replay's (the game puts its
// viewer, or its ghost car, into the scene).
bool register_scene_hook(std::function<void(Scene&, bool replaying)> hook);

class Replays final : public System, public InputObserver {
public:
    enum class Mode { Recording, Starting, Playing, Finished };
    // Recording stops growing after this long on one map (about 200 bytes a second at most).
    static constexpr double kMaxRecordedSeconds = 30 * 60;
    static constexpr float kMinSpeed = 0.25f, kMaxSpeed = 4.0f;
    // Frames run without drawing per drawn frame while seeking.
    static constexpr int kSeekFramesPerDraw = 120;
    static constexpr double kSeekStepSeconds = 5;

    explicit Replays(Engine& engine);
    ~Replays() override;

    // The data folder of the run (replays/, photos/ and ghosts/ live in it); empty in tests.
    void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }
    const std::filesystem::path& data_dir() const { return data_dir_; }

    // A replay watched from the command line: leaving it ends the run.
    void set_standalone(bool on) { standalone_ = on; }
    bool standalone() const { return standalone_; }

    Mode mode() const { return mode_; }
    bool playing() const { return mode_ != Mode::Recording; }

    // The visit recorded so far (empty tape before any scene became active).
    Replay recording();
    std::uint64_t recorded_frames() const { return writer_.frames(); }
    std::size_t recorded_bytes() const { return writer_.size_bytes(); }

    // Plays `replay` from its start: loads its map (with its saved values in a memory copy).
    void play(Replay replay);
    // Back to the player's own input and saved values; the caller loads what comes next.
    void stop();
    const Replay* current() const { return playing() ? &replay_ : nullptr; }

    // Viewer controls.
    void set_paused(bool on) { paused_ = on; }
    bool paused() const { return paused_; }
    void set_speed(float s);
    float speed() const { return speed_; }
    double position_seconds() const { return position_; }
    double length_seconds() const { return length_; }
    // Jumps to `seconds` from the start: the drive is run again from the start without drawing.
    void seek(double seconds);
    bool seeking() const { return seek_to_.has_value(); }
    // Keys pressed by the player while a replay plays or the game shows one in place, oldest
    // first; taken once. Gamepad buttons come as the keys they stand for (see viewer_key_of).
    std::vector<std::string> take_viewer_keys() { return std::exchange(viewer_keys_, {}); }
    // Where the player's fingers (or the mouse) let go while a replay plays, in window pixels:
    // the game sees none of them; the viewer's buttons answer them at once, also while the
    // replay is held (and so runs none of the game). Those taken before a viewer listens wait.
    void set_viewer_taps(const void* viewer, std::function<void(Vec2)> on_tap) {
        tap_viewer_ = viewer;
        on_tap_ = std::move(on_tap);
    }
    // Only the viewer that listens stops it (a new map's viewer may listen already).
    void clear_viewer_taps(const void* viewer) {
        if (tap_viewer_ == viewer) set_viewer_taps(nullptr, nullptr);
    }
    std::vector<Vec2> take_viewer_taps() { return std::exchange(viewer_taps_, {}); }

    // While the game shows the kept minutes of this map in place it stands still, and none of
    // that is recorded: key and gamepad presses go to the viewer (take_viewer_keys), touches and
    // the mouse reach the interface unrecorded, and letting go of what was held before still
    // reaches the game and the tape. Ending it puts the random generator and the eased axes
    // back and brings the tape's pointer up to where the mouse is, so the drive goes on, and a
    // saved one replays, as if never watched.
    void set_watching(bool on);
    bool watching() const { return watching_ && !unwatching_; }
    // While watching: called after the frame's last game code and before it is drawn, and once
    // it is drawn, so what is shown never reaches the game's own code. Cleared when watching ends.
    void set_watch_drawing(std::function<void()> before, std::function<void()> after);

    // System hooks.
    void begin_frame(float unscaled_dt) override;
    void scene_activating(Scene& scene) override;
    void scene_activated(Scene& scene) override;
    void ik_pass() override;
    void end_frame() override;
    bool input_event(InputEvent& event) override;

    // The viewer's keys (Space, Left, Right, Up, Down, Escape; others go to take_viewer_keys).
    void viewer_key(std::string_view key);
    // Ends watching: a replay from the command line ends the run, one from the map goes back to it.
    void leave();

    // The viewer key a gamepad button stands for; empty for none.
    static std::string_view viewer_key_of(std::string_view gamepad_button);

private:
    // What becomes of the player's input while watching in place.
    enum class Watched { Keep /* the viewer's */, Pass /* to the game, unrecorded */, Record };
    Watched watching_event(InputEvent& e);
    void finish_watching();
    FramePlan next_frame();
    void restart();
    void feed(const InputEvent& e);

    Engine& engine_;
    std::filesystem::path data_dir_;
    bool standalone_ = false;
    Mode mode_ = Mode::Recording;

    // Recording.
    Replay start_;
    TapeWriter writer_;
    double recorded_seconds_ = 0;
    bool recording_started_ = false;
    bool watching_ = false;
    bool unwatching_ = false;  // closed this frame; done at its end
    Random::State random_before_watching_{};
    InputCarry input_before_watching_;
    std::function<void()> before_drawing_, after_drawing_;
    bool mouse_moved_ = false;
    std::vector<std::string> held_by_viewer_;  // presses the game did not see; their releases neither

    // Playing.
    Replay replay_;
    std::unique_ptr<TapeReader> reader_;
    std::unique_ptr<PreferenceStore> sandbox_;
    PreferenceStore* player_store_ = nullptr;
    bool from_tape_ = false;
    bool paused_ = false;
    float speed_ = 1;
    float credit_ = 0;
    double position_ = 0;
    double length_ = 0;
    std::optional<double> seek_to_;
    int seek_budget_ = 0;
    TapeFrame frame_;
    bool frame_ready_ = false;
    std::vector<std::string> viewer_keys_;
    std::vector<Vec2> viewer_taps_;
    std::function<void(Vec2)> on_tap_;
    const void* tap_viewer_ = nullptr;
    FrameSchedule previous_schedule_;
    InputObserver* previous_observer_ = nullptr;
};

// The running replays, nullptr when none.
Replays* replays();

}  // namespace dl::playback
