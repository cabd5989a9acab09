#pragma once
// The console's `screenshot FILE` and `--screenshot FILE` ask whoever draws frames: the window
// installs a handler while it runs. The hook lives in this header alone, beside the renderer that
// reads the pixels back, so the app can ask without knowing which back end draws.
#include <functional>
#include <string>
#include <utility>

namespace dl {

// Writes the last drawn frame to `file`; false with `error` set when it cannot.
using ScreenshotHandler = std::function<bool(const std::string& file, std::string& error)>;

inline ScreenshotHandler& screenshot_handler() {
    static ScreenshotHandler handler;
    return handler;
}

// Replaces the handler and returns the previous one; an empty function means no renderer runs.
inline ScreenshotHandler set_screenshot_handler(ScreenshotHandler handler) {
    return std::exchange(screenshot_handler(), std::move(handler));
}

// While set (the game's photo mode is open), F12 belongs to the game and the window does not
// save a screenshot of its own.
inline bool& screenshot_key_taken() {
    static bool taken = false;
    return taken;
}

// Asks the handler; without one, fails saying no renderer is running.
inline bool take_screenshot(const std::string& file, std::string& error) {
    if (!screenshot_handler()) {
        error = "no renderer is running to take a screenshot";
        return false;
    }
    return screenshot_handler()(file, error);
}

}  // namespace dl
