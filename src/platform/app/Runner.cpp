#include "app/Runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/AppSystem.h"
#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/FrameLoop.h"
#include "app/ScriptLines.h"
#include "content/ContentDir.h"
#include "content/ContentLibrary.h"
#include "core/Log.h"
#include "core/Modules.h"
#include "prefs/DataDir.h"
#include "prefs/PreferenceStore.h"
#include "playback/Replays.h"
#include "render/Screenshot.h"
#include "services/LaunchOptions.h"
#include "services/NetworkStatus.h"
#include "services/Quit.h"
#include "services/SystemLanguage.h"
#include "ui/FontFolder.h"

namespace dl {
namespace {

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

int start_error(const std::string& message) {
    log_line("driftline: " + message);
    return kFailed;
}

struct ScriptFile {
    int fd = -1;
    ScriptFile() = default;
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    ~ScriptFile() {
        if (fd >= 0) ::close(fd);
    }
};

bool has_factory(const std::vector<SystemFactory>& factories, std::string_view name) {
    for (const auto& f : factories)
        if (f.name == name) return true;
    return false;
}

// Everything that lives for one run. Members are declared so that the engine, and with it every
// game object, goes before the modules' systems: components may still talk to their module while
// they are destroyed, and systems must not touch the engine in their destructors.
struct Run {
    PreferenceStore store;
    std::unique_ptr<ContentLibrary> content;
    std::vector<std::unique_ptr<System>> systems;
    std::unique_ptr<AppSystem> app_system;
    std::unique_ptr<Engine> engine;

    ~Run() { shut_down(); }

    // Ends the game, then makes the last save, which also takes what objects wrote as they went.
    // False when changes could not be saved (the store has said which).
    bool shut_down() {
        if (engine) {
            for (auto& s : systems) engine->remove_system(*s);
            if (app_system) engine->remove_system(*app_system);
        }
        engine.reset();
        while (!systems.empty()) systems.pop_back();  // in reverse order of creation
        return store.save_before_exit();
    }
};

int play(Run& r, const AppOptions& options, const char* argv0);

// Every way out of a run passes the last save, and a save that failed fails the run.
int run(const AppOptions& options, const char* argv0) {
    Run r;
    int status = play(r, options, argv0);
    if (!r.shut_down() && status == 0) status = kFailed;
    return status;
}

int play(Run& r, const AppOptions& options, const char* argv0) {
    const auto factories = system_factories();
    if (!options.headless && !has_factory(factories, "window"))
        return start_error("this build has no windowed runtime; use --headless");

    // Open the script up front: a missing file should stop the run before anything starts.
    ScriptFile script_file;
    if (options.script && *options.script != "-") {
        script_file.fd = ::open(options.script->c_str(), O_RDONLY | O_CLOEXEC);
        if (script_file.fd < 0) return start_error("cannot read the script " + *options.script + ": " + std::strerror(errno));
    }
    const bool has_script = options.script.has_value();

    const auto data_dir = resolve_data_dir(options.data_dir);
    if (data_dir.empty()) return start_error("no folder for saved data; give --data-dir DIR or set HOME");
    // Playing on without a store file would lose everything the player earns. The store has
    // said why in its one line.
    if (!r.store.open(data_dir)) return kFailed;
    r.store.make_current();

    const auto content_dir = resolve_content_dir(options.content_dir, argv0);
    if (content_dir.empty())
        return start_error(options.content_dir ? "no content folder at " + *options.content_dir
                                               : "no content folder found; give --content DIR");
    try {
        r.content = std::make_unique<ContentLibrary>(content_dir);
    } catch (const std::exception& e) {
        return start_error(e.what());
    }
    std::optional<playback::Replay> replay;
    if (options.replay) {
        std::string error;
        replay = playback::read_replay_file(*options.replay, error);
        if (!replay) return start_error(error);
        if (!r.content->has_scene(replay->scene))
            return start_error(*options.replay + ": recorded on the map \"" + replay->scene + "\", which this game does not have");
    } else if (!r.content->has_scene(options.scene)) {
        return start_error("no scene \"" + options.scene + "\" in " + content_dir.string());
    }

    r.engine = std::make_unique<Engine>(options.seed);
    Engine& engine = *r.engine;
    engine.set_content(r.content.get());
    engine.set_blocking_loads(options.headless);
    // A headless run checks content: a template that breaks in play ends it as a failure.
    if (options.headless) engine.set_content_failure_handler([] { request_quit(); });
    set_font_folder(content_dir / "fonts");

    RunOptions run_options;
    run_options.headless = options.headless;
    run_options.width = options.width;
    run_options.height = options.height;
    run_options.fullscreen = options.fullscreen;
    for (const auto& factory : factories) {
        try {
            auto system = factory.make(engine, run_options);
            if (!system) continue;
            engine.add_system(*system);
            r.systems.push_back(std::move(system));
        } catch (const std::exception& e) {
            return start_error(factory.name + ": " + e.what());
        }
    }
    r.app_system = std::make_unique<AppSystem>(engine);
    engine.add_system(*r.app_system);

    playback::Replays* replays = playback::replays();
    if (replays != nullptr) replays->set_data_dir(data_dir);

    FrameLoop frames(engine, options.headless ? FrameLoop::kHeadlessFramesPerSecond : 0.0);
    std::shared_ptr<SceneLoad> first;
    if (replay && replays != nullptr) {
        replays->set_standalone(true);
        replays->play(std::move(*replay));
        first = engine.pending_load();
    } else if (options.replay) {
        return start_error("this build cannot play replays");
    } else {
        first = engine.load_scene_async(options.scene);
    }
    // A quit while loading ends the run here; Run saves on the way out.
    bool going = frames.run_until_loaded(*first);
    if (going && first->failed) return start_error("cannot load the scene " + first->scene_name + ": " + first->error);

    int status = 0;
    if (going && has_script) {
        // A refused line is an error like the console's own: a JSON line and a log line.
        ScriptLines lines(script_file.fd >= 0 ? script_file.fd : STDIN_FILENO, [](int number, const std::string& fault) {
            const std::string text = "script line " + std::to_string(number) + ": " + fault;
            log_line(text);
            std::cout << nlohmann::json({{"error", text}}).dump() << '\n' << std::flush;
        });
        Console console(frames, std::cout);
        going = console.run([&lines](std::string& line) { return lines.next(line); });
        if (console.failures() > 0 || lines.failed() || lines.refused() > 0) status = kFailed;
    }
    if (going && options.frames) {
        frames.run_frames(*options.frames);
    } else if (going && !has_script) {
        // A replay on its own ends with its drive.
        const bool until_replay_ends = options.replay && options.headless && replays != nullptr;
        while (frames.step()) {
            if (until_replay_ends && replays->mode() == playback::Replays::Mode::Finished) break;
        }
    }
    if (options.record && replays != nullptr) {
        std::string error;
        if (replays->playing()) {
            log_line("driftline: --record " + *options.record + ": nothing recorded while a replay plays");
            status = kFailed;
        } else if (!playback::write_replay_file(*options.record, replays->recording(), error)) {
            log_line("driftline: --record: " + error);
            status = kFailed;
        }
    }
    if (engine.content_failures() > 0) status = kFailed;
    // The picture of the last frame, taken while the window still runs. A screenshot that was
    // asked for and not written fails the run.
    if (!options.screenshot.empty()) {
        std::string error;
        if (!take_screenshot(options.screenshot, error)) {
            log_line("driftline: --screenshot " + options.screenshot + ": " + error);
            status = kFailed;
        }
    }
    return status;
}

}  // namespace

int run_app(int argc, char** argv, std::string_view version) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine command_line = parse_command_line(args);
    switch (command_line.action) {
        case CommandLineAction::Error:
            std::cerr << "driftline: " << command_line.error << "\ntry --help\n";
            return kBadCommandLine;
        case CommandLineAction::Help:
            std::cout << help_text();
            return 0;
        case CommandLineAction::Version:
            std::cout << "driftline " << version << "\n";
            return 0;
        case CommandLineAction::Run:
            break;
    }
    AppOptions& options = command_line.options;
    options.language = system_language(options.lang);
    network().set_override(options.online);
    set_launch_options({options.keyboard, options.demo, options.language});
    install_quit_signal_handlers();
    try {
        return run(options, argc > 0 ? argv[0] : "driftline");
    } catch (const std::exception& e) {
        return start_error(e.what());
    }
}

}  // namespace dl
