#pragma once
// Key names as SDL spells them, compared without regard to case; and the key and gamepad names
// that code writes, checked while it compiles.
#include <cstddef>
#include <string>
#include <string_view>

namespace dl {

// The name in the form keys are stored under (ASCII letters lowered).
std::string fold_key_name(std::string_view name);
// The same name without regard to case (ASCII), without building folded copies.
bool same_key_name(std::string_view a, std::string_view b) noexcept;

// True for every name SDL gives a key: the scancode names ("Space", "Left Shift", "F11", ...) and
// any single character (what SDL_GetKeyName reports for keys of the active layout).
bool is_sdl_key_name(std::string_view name);

// ---- names written in code ----
//
// A key or pad control named in code goes through one of these, so a misspelt name does not
// compile (the error names the function that says which table lacks it):
//   constexpr auto kHeadlights = dl::key_name("H");
//   dl::input().key_down(kHeadlights);
//   dl::input().gamepad_axis(dl::pad_axis_name("leftx"));
//   dl::input().axis(dl::axis_name("Horizontal"));
// Code spells a name exactly as SDL does; content and the console may write any case.

// Every scancode name of SDL 2, as SDL_GetScancodeName spells it.
inline constexpr std::string_view kSdlKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Return",
    "Escape", "Backspace", "Tab", "Space", "-", "=", "[", "]", "\\", "#", ";", "'", "`", ",", ".",
    "/", "CapsLock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
    "Right", "Left", "Down", "Up", "Numlock", "Keypad /", "Keypad *", "Keypad -", "Keypad +",
    "Keypad Enter", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6",
    "Keypad 7", "Keypad 8", "Keypad 9", "Keypad 0", "Keypad .", "Application", "Power", "Keypad =",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24", "Execute",
    "Help", "Menu", "Select", "Stop", "Again", "Undo", "Cut", "Copy", "Paste", "Find", "Mute",
    "VolumeUp", "VolumeDown", "Keypad ,", "Keypad = (AS400)", "AltErase", "SysReq", "Cancel",
    "Clear", "Prior", "Separator", "Out", "Oper", "Clear / Again", "CrSel", "ExSel", "Keypad 00",
    "Keypad 000", "ThousandsSeparator", "DecimalSeparator", "CurrencyUnit", "CurrencySubUnit",
    "Keypad (", "Keypad )", "Keypad {", "Keypad }", "Keypad Tab", "Keypad Backspace", "Keypad A",
    "Keypad B", "Keypad C", "Keypad D", "Keypad E", "Keypad F", "Keypad XOR", "Keypad ^",
    "Keypad %", "Keypad <", "Keypad >", "Keypad &", "Keypad &&", "Keypad |", "Keypad ||",
    "Keypad :", "Keypad #", "Keypad Space", "Keypad @", "Keypad !", "Keypad MemStore",
    "Keypad MemRecall", "Keypad MemClear", "Keypad MemAdd", "Keypad MemSubtract",
    "Keypad MemMultiply", "Keypad MemDivide", "Keypad +/-", "Keypad Clear", "Keypad ClearEntry",
    "Keypad Binary", "Keypad Octal", "Keypad Decimal", "Keypad Hexadecimal", "Left Ctrl",
    "Left Shift", "Left Alt", "Left GUI", "Right Ctrl", "Right Shift", "Right Alt", "Right GUI",
    "ModeSwitch", "AudioNext", "AudioPrev", "AudioStop", "AudioPlay", "AudioMute", "MediaSelect",
    "WWW", "Mail", "Calculator", "Computer", "AC Search", "AC Home", "AC Back", "AC Forward",
    "AC Stop", "AC Refresh", "AC Bookmarks", "BrightnessDown", "BrightnessUp", "DisplaySwitch",
    "KBDIllumToggle", "KBDIllumDown", "KBDIllumUp", "Eject", "Sleep", "App1", "App2", "AudioRewind",
    "AudioFastForward", "SoftLeft", "SoftRight", "Call", "EndCall",
};

// SDL's game controller button and axis names.
inline constexpr std::string_view kPadButtonNames[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2",
    "paddle3", "paddle4", "touchpad",
};
inline constexpr std::string_view kPadAxisNames[] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

// The input's axes.
inline constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};

template <std::size_t N>
constexpr bool is_listed(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// Not constant expressions: a call that reaches one stops the compile with its name.
inline void not_an_sdl_key_name() {}
inline void not_an_sdl_gamepad_button_name() {}
inline void not_an_sdl_gamepad_axis_name() {}
inline void not_an_input_axis_name() {}

consteval std::string_view key_name(std::string_view name) {
    if (!is_listed(kSdlKeyNames, name)) not_an_sdl_key_name();
    return name;
}
consteval std::string_view pad_button_name(std::string_view name) {
    if (!is_listed(kPadButtonNames, name)) not_an_sdl_gamepad_button_name();
    return name;
}
consteval std::string_view pad_axis_name(std::string_view name) {
    if (!is_listed(kPadAxisNames, name)) not_an_sdl_gamepad_axis_name();
    return name;
}
consteval std::string_view axis_name(std::string_view name) {
    if (!is_listed(kAxisNames, name)) not_an_input_axis_name();
    return name;
}

}  // namespace dl
