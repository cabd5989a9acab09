#pragma once
// A recorded drive: where it starts (map, random generator, clocks, saved values, a few values
// of objects that outlive a map) and the input tape. Saved as a small versioned binary file:
//
//   "DLREPLAY" magic, u32 version, header, tape, u32 CRC-32 of everything before it.
//
// Reading refuses, with one line, a file of another version, a truncated or damaged one, and
// sizes past sane limits, before anything is allocated for them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "core/Time.h"
#include "input/Input.h"
#include "playback/InputTape.h"
#include "prefs/PreferenceValue.h"

namespace dl::playback {

// Version 1 kept pointer positions to 1/16 pixel; 2 lays its tape out smaller (InputTape.h).
inline constexpr std::uint32_t kFirstReplayVersion = 1;
inline constexpr std::uint32_t kReplayVersion = 2;
inline constexpr std::size_t kMaxTapeBytes = 64u << 20;
inline constexpr std::uint64_t kMaxFrames = 20'000'000;
inline constexpr std::size_t kMaxSavedValues = 4096;

struct StateValues {
    std::string name;
    std::vector<float> values;
};

struct Replay {
    std::string scene;
    Random::State random{};
    Time clock;                // time scale and the clocks at the start
    int window_width = 1280;   // touches and the mouse were recorded in these pixels
    int window_height = 720;
    InputCarry input;          // axes and held keys at the start
    std::vector<std::pair<std::string, PreferenceValue>> saved_values;
    std::vector<StateValues> state;
    std::uint64_t frames = 0;
    std::vector<std::uint8_t> tape;
    std::uint32_t tape_layout = kTapeLayout;

    // Seconds of recorded (unscaled) time, read from the tape.
    double seconds() const;
};

std::vector<std::uint8_t> encode_replay(const Replay& replay);
// nullopt with `error` set to one line (without the file name) when the bytes are not a replay
// this game can play.
std::optional<Replay> decode_replay(const std::vector<std::uint8_t>& bytes, std::string& error);

// Writes safely (a temporary beside the target, then a rename); false with `error` naming the file.
bool write_replay_file(const std::filesystem::path& file, const Replay& replay, std::string& error);
// nullopt with `error` as "FILE: what is wrong".
std::optional<Replay> read_replay_file(const std::filesystem::path& file, std::string& error);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace dl::playback
