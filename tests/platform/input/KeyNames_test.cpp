// The names code writes for keys, pad controls and axes are checked while compiling against
// tables; these tests hold the tables to what SDL and the input really answer to.
#include "input/KeyNames.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include "input/Input.h"

namespace dl {
namespace {

// The compile-time check itself: a listed name is a constant expression, others are not.
static_assert(key_name("Space") == "Space");
static_assert(key_name("Left Shift") == "Left Shift");
static_assert(pad_button_name("dpup") == "dpup");
static_assert(pad_axis_name("righttrigger") == "righttrigger");
static_assert(axis_name("Mouse ScrollWheel") == "Mouse ScrollWheel");
static_assert(!is_listed(kSdlKeyNames, "Spcae"));
static_assert(!is_listed(kSdlKeyNames, "space"), "code spells a key as SDL does");
static_assert(!is_listed(kPadButtonNames, "leftx"), "an axis is not a button");
static_assert(!is_listed(kPadAxisNames, "a"), "a button is not an axis");
static_assert(!is_listed(kAxisNames, "Horizontal "));

TEST(KeyNameTable, EveryListedKeyIsOneSdlAnswersTo) {
    for (std::string_view name : kSdlKeyNames) EXPECT_TRUE(is_sdl_key_name(name)) << name;
}

TEST(KeyNameTable, HoldsEveryScancodeNameOfTheSdlInUse) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        if (name == nullptr || name[0] == '\0') continue;
        EXPECT_TRUE(is_listed(kSdlKeyNames, name)) << name;
    }
}

TEST(KeyNameTable, EveryListedPadControlAndAxisIsOneTheInputAnswersTo) {
    for (std::string_view name : kPadButtonNames) EXPECT_TRUE(Input::is_gamepad_button_name(name)) << name;
    for (std::string_view name : kPadAxisNames) EXPECT_TRUE(Input::is_gamepad_axis_name(name)) << name;
    for (std::string_view name : kAxisNames) EXPECT_TRUE(Input::is_axis_name(name)) << name;
}

}  // namespace
}  // namespace dl
