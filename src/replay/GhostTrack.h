#pragma once
// A mission's best finishing run: the car's pose ten times a second from the start, and the
// times its checkpoints were passed. Kept in the data folder as ghosts/MAP-MISSION.dlghost, a
// small versioned file:
//
//   "DLGHOST" and a zero byte, u32 version, map name, mission number, finish time, checkpoint
//   times, poses (position and rotation), u32 CRC-32 of everything before it.
//
// A file of another version, a damaged or truncated one, one of another map or mission, or one
// with sizes past sane limits is refused with one line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "math/Math.h"

namespace dl::playback {
struct Replay;
}

struct GhostPose {
    dl::Vec3 Position;
    dl::Quat Rotation;
};

struct GhostTrack {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr float kSampleSeconds = 0.1f;
    static constexpr std::size_t kMaxPoses = 36000;  // an hour
    static constexpr std::size_t kMaxCheckpoints = 256;

    std::string Map;
    int Mission = 0;
    float FinishSeconds = 0;
    std::vector<float> CheckpointSeconds;
    std::vector<GhostPose> Poses;

    // The pose at `seconds` from the start, between the two samples around it; the last pose
    // after the end. Needs at least one pose.
    GhostPose pose_at(float seconds) const;
};

std::vector<std::uint8_t> encode_ghost(const GhostTrack& track);
// nullopt with `error` set when the bytes are not a ghost of `map`'s mission `mission`.
std::optional<GhostTrack> decode_ghost(const std::vector<std::uint8_t>& bytes, const std::string& map, int mission,
                                       std::string& error);

std::filesystem::path ghost_file(const std::filesystem::path& data_dir, const std::string& map, int mission);
bool write_ghost_file(const std::filesystem::path& file, const GhostTrack& track, std::string& error);
// nullopt without an error when there is no file yet.
std::optional<GhostTrack> read_ghost_file(const std::filesystem::path& file, const std::string& map, int mission,
                                          std::string& error);
