/*
 * Packs a recorded run into bytes and back, keeps it on disk and answers where the car was at a
 * given moment. encode_ghost and decode_ghost share one field order, so a change to one needs the
 * same change in the other and a new kVersion. Saving encodes in memory, writes a side file and
 * renames it over the old ghost. Loading checks the file's size, then decode_ghost checks the
 * header, checksum, map, mission and counts before it unpacks the poses.
 */
#include "replay/GhostTrack.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "playback/ByteCodec.h"
#include "playback/ReplayFile.h"

namespace {

using dl::playback::ByteReader;
using dl::playback::ByteWriter;

constexpr char kMagic[8] = {'D', 'L', 'G', 'H', 'O', 'S', 'T', 0};
constexpr std::size_t kMaxMapName = 128;
// A track at both limits needs 36000 * 28 = 1008000 bytes of poses and 1024 of checkpoint times,
// so 4 MiB leaves ample room.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

}  // namespace

GhostPose GhostTrack::pose_at(float seconds) const {
    if (Poses.empty()) return {};
    const float at = std::max(0.0f, seconds) / kSampleSeconds;
    // The whole part picks the earlier sample and the rest is the blend factor: 0.25 s is 2.5
    // steps of 0.1 s, so the result lies halfway between poses 2 and 3.
    const auto i = static_cast<std::size_t>(std::floor(at));
    // From the last sample on there is no later one to blend with. This also covers a track of a
    // single pose and keeps i + 1 in range below.
    if (i + 1 >= Poses.size()) return Poses.back();
    const float f = at - static_cast<float>(i);
    const GhostPose& a = Poses[i];
    const GhostPose& b = Poses[i + 1];
    return {a.Position + (b.Position - a.Position) * f, dl::slerp(a.Rotation, b.Rotation, f)};
}

std::vector<std::uint8_t> encode_ghost(const GhostTrack& t) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
    w.u32(GhostTrack::kVersion);
    w.text(t.Map);
    w.varint(static_cast<std::uint64_t>(std::max(0, t.Mission)));
    w.f32(t.FinishSeconds);
    w.varint(t.CheckpointSeconds.size());
    for (float s : t.CheckpointSeconds) w.f32(s);
    w.varint(t.Poses.size());
    for (const auto& p : t.Poses) {
        w.f32(p.Position.x);
        w.f32(p.Position.y);
        w.f32(p.Position.z);
        w.f32(p.Rotation.x);
        w.f32(p.Rotation.y);
        w.f32(p.Rotation.z);
        w.f32(p.Rotation.w);
    }
    // The size is taken before u32 appends to the buffer, so the checksum does not cover itself.
    w.u32(dl::playback::crc32(out.data(), out.size()));
    return out;
}

std::optional<GhostTrack> decode_ghost(const std::vector<std::uint8_t>& bytes, const std::string& map, int mission,
                                       std::string& error) {
    // Magic and version take 12 bytes; shorter input stops here, which keeps the reads of the
    // version and the last four bytes inside the buffer.
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a Driftline ghost";
        return std::nullopt;
    }
    ByteReader r(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
    const std::uint32_t version = r.u32();
    // Tested ahead of the checksum so that a file of another version is reported as that, not as
    // damaged.
    if (version != GhostTrack::kVersion) {
        error = "ghost version " + std::to_string(version) + " is not one this game reads (it reads version " +
                std::to_string(GhostTrack::kVersion) + ")";
        return std::nullopt;
    }
    const std::size_t body = bytes.size() - 4;
    ByteReader tail(bytes.data() + body, 4);
    // Magic, version and checksum make 16 bytes. With 12 to 15 the last four would overlap the
    // version, and the body length computed below would wrap round.
    if (bytes.size() < sizeof kMagic + 8 || tail.u32() != dl::playback::crc32(bytes.data(), body)) {
        error = "the ghost is damaged or cut short";
        return std::nullopt;
    }
    // Spans the fields between version and checksum: a 100-byte file leaves 96 - 8 - 4 = 84 bytes.
    ByteReader in(bytes.data() + sizeof kMagic + 4, body - sizeof kMagic - 4);
    GhostTrack t;
    t.Map = in.text(kMaxMapName);
    const std::uint64_t m = in.varint();
    t.FinishSeconds = in.f32();
    const std::uint64_t checkpoints = in.varint();
    if (in.failed()) {
        error = "the ghost is cut short";
        return std::nullopt;
    }
    if (t.Map != map || m != static_cast<std::uint64_t>(mission)) {
        error = "the ghost was driven on " + t.Map + " mission " + std::to_string(m) + ", not " + map + " mission " +
                std::to_string(mission);
        return std::nullopt;
    }
    t.Mission = mission;
    // The count comes from the file, so it is bounded before the loop lets it grow the vector.
    if (checkpoints > GhostTrack::kMaxCheckpoints) {
        error = "the ghost holds " + std::to_string(checkpoints) + " checkpoints, more than " + std::to_string(GhostTrack::kMaxCheckpoints);
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < checkpoints; ++i) t.CheckpointSeconds.push_back(in.f32());
    const std::uint64_t poses = in.varint();
    if (poses == 0 || poses > GhostTrack::kMaxPoses) {
        error = "the ghost holds " + std::to_string(poses) + " poses, not 1 to " + std::to_string(GhostTrack::kMaxPoses);
        return std::nullopt;
    }
    // A pose is seven 4-byte floats, so 3 poses need exactly 84 bytes left; surplus bytes are
    // refused too. The limit above keeps the product small, and the resize waits until the data is
    // known to be there.
    if (in.left() != poses * 28) {
        error = "the ghost's poses are cut short";
        return std::nullopt;
    }
    t.Poses.resize(static_cast<std::size_t>(poses));
    for (auto& p : t.Poses) {
        const float x = in.f32(), y = in.f32(), z = in.f32();
        const float qx = in.f32(), qy = in.f32(), qz = in.f32(), qw = in.f32();
        p.Position = {x, y, z};
        p.Rotation = {qx, qy, qz, qw};
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(qw)) {
            error = "the ghost holds a pose that is not a number";
            return std::nullopt;
        }
    }
    if (!std::isfinite(t.FinishSeconds) || t.FinishSeconds <= 0) {
        error = "the ghost's finish time is not sane";
        return std::nullopt;
    }
    return t;
}

std::filesystem::path ghost_file(const std::filesystem::path& data_dir, const std::string& map, int mission) {
    std::string safe;
    // Anything but a letter or digit becomes an underscore, so a map name cannot add folders to
    // the path: "a/b" with mission 3 gives ghosts/a_b-3.dlghost.
    for (char c : map) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return data_dir / "ghosts" / (safe.substr(0, 40) + "-" + std::to_string(mission) + ".dlghost");
}

bool write_ghost_file(const std::filesystem::path& file, const GhostTrack& track, std::string& error) {
    const auto bytes = encode_ghost(track);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto tmp = file.string() + ".part";
    // O_EXCL makes the open below fail if the side file exists, so one left by an interrupted save
    // has to go first.
    std::filesystem::remove(tmp, ec);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped; a call
    // interrupted by a signal is tried again.
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) {
        // The data is flushed before the rename, so the final name is not given to contents that
        // failed to reach the disk.
        ok = ok && ::fsync(fd) == 0;
        ::close(fd);
    }
    // The rename replaces the old ghost in one step. On a failure up to here the previous best
    // stays as it was and the side file is removed.
    if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
        error = file.string() + ": cannot write the ghost (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<GhostTrack> read_ghost_file(const std::filesystem::path& file, const std::string& map, int mission,
                                          std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        error = file.string() + ": " + (ec ? "cannot be read" : "is " + std::to_string(size) + " bytes, too big for a ghost");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto t = decode_ghost(bytes, map, mission, why);
    if (!t) error = file.string() + ": " + why;
    return t;
}
