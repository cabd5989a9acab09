#pragma once
// The scene loader and its loading screen. Every change of scene goes through the class-wide
// GameLoading: it brings up the loading screen (made once from the template "LoadingLevel" and
// kept across scene loads), starts the new scene loading behind it and lets it in once the
// screen's page `Sayfa` is up. While the screen is active its frame step shows the progress in
// `Yazi` as "Loading %000" and hides the screen when the new scene is in place.
//
// The loader is also the engine's scene changer (core/SceneChange.h), so the automation console's
// `load` and the saved-settings layer (which is built before this folder and cannot name it) go
// through the same screen. Content calls it without an object:
//   {"operation": "Loading.GameLoading", "argument": "City"}
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/Engine.h"
#include "core/FieldList.h"
#include "ui/Image.h"
#include "ui/Text.h"

#define LOADING_FIELDS(FIELD)                                                        \
    /* The full-screen page; while it is enabled the loaded scene may activate. */ \
    FIELD(dl::Ref<dl::Image>, Sayfa)                                                 \
    FIELD(dl::Ref<dl::Text>, Yazi)

class Loading final : public dl::Behaviour {
public:
    // The loading screen once it exists; they read empty before the first load and once the
    // screen is destroyed.
    static dl::Ref<Loading> Instance;
    static dl::Ref<dl::GameObject> LoadingInstance;

    DL_FIELDS(LOADING_FIELDS)

    // The load in progress.
    std::shared_ptr<dl::SceneLoad> LoadingQuery;

    static void GameLoading(const std::string& SceneName);
    // GameLoading, answering with the load it started (the scene changer's form).
    static std::shared_ptr<dl::SceneLoad> Begin(std::string_view SceneName);

    void update() override;

    // The longest frame, in real seconds, since the screen last came up: what a player waits
    // through at worst while a scene arrives.
    float longest_frame() const { return LongestFrame; }

private:
    float LongestFrame = 0;
    // Whether the failure of LoadingQuery has been counted already.
    bool FailureSaid = false;
};
