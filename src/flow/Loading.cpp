#include "flow/Loading.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Registry.h"
#include "core/SceneChange.h"
#include "core/Time.h"
#include "math/Math.h"

dl::Ref<Loading> Loading::Instance;
dl::Ref<dl::GameObject> Loading::LoadingInstance;

namespace {

constexpr const char* kScreenTemplate = "LoadingLevel";

// The screen of the running engine: one left over from another engine (tests run several one
// after another) counts as none.
Loading* live_screen() {
    Loading* screen = Loading::Instance.get();
    if (screen && &screen->game_object().scene().engine() != &dl::engine()) return nullptr;
    return screen;
}

// Makes the screen from its template; nullptr (with one line saying why) when the template is
// missing or carries no Loading, so the game can still change scene without it.
Loading* make_screen() {
    dl::GameObject* made = dl::engine().instantiate(kScreenTemplate, {}, dl::Quat::identity());
    if (!made) return nullptr;  // the engine has said why
    Loading* screen = made->get_component<Loading>();
    if (!screen) {
        dl::log_once("Loading#no-component", std::string("the template \"") + kScreenTemplate +
                                                 "\" has no Loading component on its root; scenes load without a loading screen");
        dl::engine().destroy(*made);
        return nullptr;
    }
    Loading::LoadingInstance = made;
    Loading::Instance = screen;
    dl::engine().keep_across_loads(*made);
    return screen;
}

// A change of scene the game asked for and could not make is broken content (a scene file that
// does not build; the names themselves are checked when the content loads). The engine has said
// why in one line; counting it fails the run, and a headless run ends there rather than carrying
// on as if the new scene had come.
void ChangeFailed() { dl::engine().content_failed(); }

}  // namespace

void Loading::GameLoading(const std::string& SceneName) { Begin(SceneName); }

std::shared_ptr<dl::SceneLoad> Loading::Begin(std::string_view SceneName) {
    Loading* screen = live_screen();
    if (!screen) screen = make_screen();
    if (!screen) {
        auto load = dl::engine().load_scene_async(SceneName);
        if (load->failed) ChangeFailed();
        return load;
    }
    screen->game_object().set_active(true);
    auto load = dl::engine().load_scene_async(SceneName);
    if (load->failed) ChangeFailed();
    // A request that fails at once (no such scene) leaves a load already under way in charge of
    // the screen; otherwise the screen would hide and that load would never be let in.
    const auto& running = screen->LoadingQuery;
    if (load->failed && running && !running->done && !running->failed) return load;
    load->allow_activation = false;
    screen->LoadingQuery = load;
    screen->FailureSaid = load->failed;
    screen->LongestFrame = 0;
    return load;
}

void Loading::update() {
    if (!LoadingQuery) {
        game_object().set_active(false);
        return;
    }
    LongestFrame = std::max(LongestFrame, dl::time().unscaled_delta);
    if (Yazi) Yazi->text = "Loading " + dl::format_number(LoadingQuery->progress, "%000");
    // A load that failed has said why; the player stays where they were rather than behind a
    // screen that never goes away.
    if (LoadingQuery->done || LoadingQuery->failed) {
        // A load another one replaced is no fault of the content.
        const auto& pending = dl::engine().pending_load();
        const bool replaced = pending && pending != LoadingQuery;
        if (LoadingQuery->failed && !FailureSaid && !replaced) ChangeFailed();
        FailureSaid = true;
        game_object().set_active(false);
        return;
    }
    if (Sayfa && Sayfa->enabled()) LoadingQuery->allow_activation = true;
}

// Installed once for the whole program when this folder is linked in.
[[maybe_unused]] static const bool kLoaderInstalled = (dl::set_scene_changer(&Loading::Begin), true);

DL_COMPONENT(Loading) {
    DL_REGISTER_FIELDS(LOADING_FIELDS);
    t.class_op("GameLoading", &Loading::GameLoading, dl::ArgNames::Scene);
    t.property<float>("LongestFrame", [](const Loading& l) { return l.longest_frame(); }, nullptr);
}
