#pragma once
// What the player asked for at launch that code above the engine reads: the app sets it once
// from the command line and the locale, and the game reads it here without knowing the app.
#include <string>

namespace dl {

struct LaunchOptions {
    bool keyboard = false;        // --keyboard: the car reads the keyboard, on-screen controls off
    bool demo = false;            // --demo
    std::string language = "en";  // from --lang, else the locale ("en", "tr", ...)
};

// The options of this run (the defaults until the app has read its command line).
const LaunchOptions& launch_options();
void set_launch_options(LaunchOptions options);

}  // namespace dl
