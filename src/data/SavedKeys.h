#pragma once
// The one list of the saved data's fixed keys: name, type and first-run value(s). Every component
// reads and writes a fixed key through here, so no key name is spelled twice in the game.
//
//   SavedKeys::read(SavedKeys::Playing)              // int, 0 when absent
//   SavedKeys::write(SavedKeys::Music, 0.5f)
//   SavedKeys::first_run(SavedKeys::Distance, SavedKeys::Preset::Low)   // 150
//
// Configured keys: their names are scene data (string fields of components), so they are not
// listed here; their meaning is fixed:
//   MainMenu.Database0                   int    money shown in the garage; must name "Cashing"
//   MainMenu.Database1                   int    selected car; must name "Playing"
//   CaringLockedSystem.Database[i]       int    1 = car i owned, 0 = not owned
//   ModificationLockedSystem.Database[n] int    1 = item n owned, n = 5 * category + (index - 2), 0..34
//   ModificationSelectedSystem.Database0..Database6
//                                        int    chosen index 0..6 of paint, wheels, spoiler, neon,
//                                               hood, roof, glass of one car
//   ModificationSelectedSystem.Database7[0], [1]
//                                        float  body height and tilt of one car; for cars 0..2 the
//                                               pair UpDowning[car], LeftRighting[car] below
//   MissionManager.Kilit                 int    unlocked missions of a level; "TaskLock" makes
//                                               finished missions open garage levels
#include <array>
#include <cstddef>
#include <string_view>

#include "prefs/PreferenceStore.h"

namespace SavedKeys {

// The three graphics presets of the first run, in the order of their value columns.
enum class Preset : int { Low = 0, Medium = 1, Ultra = 2 };

template <class T>
struct SavedKey {
    using value_type = T;

    std::string_view name;
    // First-run value per preset, indexed by Preset.
    std::array<T, 3> first_run_values{};
    // False for the keys the presets leave alone ("Language", "TaskLock", "Charactering").
    bool written_by_presets = false;

    // A key the presets never write: it reads 0 until some component writes it.
    constexpr explicit SavedKey(std::string_view key) : name(key) {}
    // A key every preset writes with the same value.
    constexpr SavedKey(std::string_view key, T all) : name(key), first_run_values{all, all, all}, written_by_presets(true) {}
    constexpr SavedKey(std::string_view key, T low, T medium, T ultra)
        : name(key), first_run_values{low, medium, ultra}, written_by_presets(true) {}
};

using IntKey = SavedKey<int>;
using FloatKey = SavedKey<float>;

inline constexpr IntKey Cashing{"Cashing", 571};
inline constexpr FloatKey Music{"Music", 1.0f};
inline constexpr FloatKey Sounds{"Sounds", 1.0f};
inline constexpr IntKey Distance{"Distance", 150, 1000, 1000};
inline constexpr IntKey Trafik{"Trafik", 1};
inline constexpr IntKey Graphics{"Graphics", 1, 2, 2};
inline constexpr IntKey Controls{"Controls", 1};
inline constexpr IntKey Resolutions{"Resolutions", 0, 1, 2};
inline constexpr IntKey ColorCorrection{"Color Correction", 1, 0, 0};
inline constexpr IntKey InitialSettings{"InitialSettings", 5};
inline constexpr IntKey Playing{"Playing", 2};
// Written on every start from the device language (0 Turkish, 1 any other), not by the presets.
inline constexpr IntKey Language{"Language"};
// Body height and tilt of the three starting cars, indexed by car number.
inline constexpr std::array<FloatKey, 3> UpDowning{
    FloatKey{"UpDowning 0", -0.096f}, FloatKey{"UpDowning 1", -0.093f}, FloatKey{"UpDowning 2", -0.074f}};
inline constexpr std::array<FloatKey, 3> LeftRighting{
    FloatKey{"LeftRighting 0", 0.0f}, FloatKey{"LeftRighting 1", 0.0f}, FloatKey{"LeftRighting 2", 0.0f}};
// Cars 0..FreeCars-1 are the player's from the start: the garage marks them owned whenever it
// opens, and a map makes them without asking. CarOwned is what an ownership key holds for a car
// the player has.
inline constexpr int FreeCars = 3;
inline constexpr int CarOwned = 1;
// Unlocked garage levels; no fixed-name code raises it above 0.
inline constexpr IntKey TaskLock{"TaskLock"};
// Driver figure choice; never written, so it always reads 0.
inline constexpr IntKey Charactering{"Charactering"};

inline int read(const IntKey& key) { return dl::prefs().get_int(key.name); }
inline float read(const FloatKey& key) { return dl::prefs().get_float(key.name); }
inline void write(const IntKey& key, int value) { dl::prefs().set_int(key.name, value); }
inline void write(const FloatKey& key, float value) { dl::prefs().set_float(key.name, value); }

template <class T>
constexpr T first_run(const SavedKey<T>& key, Preset preset) {
    return key.first_run_values[static_cast<std::size_t>(preset)];
}

// Calls f(key) for every key the presets write, in the order they write them.
template <class F>
constexpr void for_each_preset_key(F&& f) {
    f(Music);
    f(Sounds);
    f(Distance);
    f(Trafik);
    f(Graphics);
    f(Controls);
    f(Resolutions);
    f(ColorCorrection);
    f(Cashing);
    f(InitialSettings);
    f(Playing);
    for (std::size_t car = 0; car < UpDowning.size(); ++car) {
        f(UpDowning[car]);
        f(LeftRighting[car]);
    }
}

// Calls f(key) for every fixed key: the preset keys, then those the presets leave alone.
template <class F>
constexpr void for_each_fixed_key(F&& f) {
    for_each_preset_key(f);
    f(Language);
    f(TaskLock);
    f(Charactering);
}

// Writes one preset's first-run values, in order.
inline void write_first_run(Preset preset) {
    for_each_preset_key([preset](const auto& key) { write(key, first_run(key, preset)); });
}

}  // namespace SavedKeys
