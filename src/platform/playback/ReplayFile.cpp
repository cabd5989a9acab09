/*
 * Turns a Replay into the bytes of a replay file and back, and moves those bytes to and from disk.
 * encode_replay writes the fields in a fixed order and ends with a checksum; decode_replay reads
 * them in that same order, checks counts and sizes as it goes, and finally plays the whole tape
 * through a TapeReader. write_replay_file and read_replay_file wrap the two with the file handling
 * and put the file name in front of errors. A field added to one direction must be added at the
 * same place in the other, under a new version.
 */
#include "playback/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "playback/ByteCodec.h"
#include "playback/InputTape.h"

namespace dl::playback {
namespace {

constexpr char kMagic[8] = {'D', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::size_t kMaxName = 128;
constexpr std::size_t kMaxStateEntries = 64;
constexpr std::size_t kMaxStateValues = 64;
constexpr int kMaxWindowSide = 1 << 15;
constexpr std::uint64_t kMaxHeldKeys = 64;
constexpr std::size_t kMaxKeyName = 64;
// A file bigger than the biggest tape plus its header is not one of ours.
constexpr std::size_t kMaxFileBytes = kMaxTapeBytes + (1u << 20);

}  // namespace

// The common CRC-32, one bit at a time, starting from all ones and inverted at the end; empty
// input gives 0. Saved files carry its result, so another variant would make them fail to load.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the constant is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Decodes the whole tape on each call, so keep the result if it is needed often. On a damaged tape
// the sum stops at the damage without a sign of it.
double Replay::seconds() const {
    TapeReader r(tape.data(), tape.size(), tape_layout);
    TapeFrame f;
    double total = 0;
    while (r.next(f)) total += f.dt;
    return total;
}

// The limits on names, counts and sizes are enforced in decode_replay, so a Replay has to stay
// within them to be read back.
std::vector<std::uint8_t> encode_replay(const Replay& rp) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
    // The version says how the tape is laid out.
    w.u32(rp.tape_layout == kFirstTapeLayout ? kFirstReplayVersion : kReplayVersion);
    w.text(rp.scene);
    for (auto s : rp.random) w.u64(s);
    w.f32(rp.clock.time_scale);
    w.f64(rp.clock.frame_time);
    w.f64(rp.clock.fixed_time);
    w.f64(rp.clock.unscaled_time);
    w.u64(rp.clock.frame_count);
    w.varint(static_cast<std::uint64_t>(rp.window_width));
    w.varint(static_cast<std::uint64_t>(rp.window_height));
    w.f32(rp.input.horizontal);
    w.f32(rp.input.vertical);
    w.f32(rp.input.tilt_x);
    // Lists are written as a count and then the items, which lets the reader judge the count
    // before it reads any of them.
    w.varint(rp.input.held_keys.size());
    for (const auto& k : rp.input.held_keys) w.text(k);
    w.varint(rp.saved_values.size());
    for (const auto& [key, value] : rp.saved_values) {
        w.text(key);
        w.u8(static_cast<std::uint8_t>(value.type));
        w.u32(value.bits);
    }
    w.varint(rp.state.size());
    for (const auto& s : rp.state) {
        w.text(s.name);
        w.varint(s.values.size());
        for (float v : s.values) w.f32(v);
    }
    w.varint(rp.frames);
    w.varint(rp.tape.size());
    w.bytes(rp.tape);
    // The checksum is computed before its own four bytes are appended, so it covers everything
    // from the magic to the end of the tape.
    w.u32(crc32(out.data(), out.size()));
    return out;
}

std::optional<Replay> decode_replay(const std::vector<std::uint8_t>& bytes, std::string& error) {
    // The size test comes first so that the comparison and the version read stay inside the bytes:
    // 8 for the magic and 4 for the version.
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a Driftline replay";
        return std::nullopt;
    }
    ByteReader r(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
    const std::uint32_t version = r.u32();
    // Tested ahead of the checksum, so a file of another version is reported as that and not as
    // damage.
    if (version != kReplayVersion && version != kFirstReplayVersion) {
        error = "replay version " + std::to_string(version) + " is not one this game plays (it plays versions " +
                std::to_string(kFirstReplayVersion) + " to " + std::to_string(kReplayVersion) + ")";
        return std::nullopt;
    }
    // With at least 16 bytes there is room for the checksum after the version, and the subtraction
    // below cannot run into the header.
    if (bytes.size() < sizeof kMagic + 8) {
        error = "the replay is cut short";
        return std::nullopt;
    }
    const std::size_t body = bytes.size() - 4;
    ByteReader tail(bytes.data() + body, 4);
    // The result is only remembered here; refuse uses it to choose the message, and a mismatch
    // that nothing else has caught is refused before the tape is copied.
    const bool crc_ok = tail.u32() == crc32(bytes.data(), body);

    Replay rp;
    rp.tape_layout = version == kFirstReplayVersion ? kFirstTapeLayout : kTapeLayout;
    rp.scene = r.text(kMaxName);
    for (auto& s : rp.random) s = r.u64();
    rp.clock.time_scale = r.f32();
    rp.clock.frame_time = r.f64();
    rp.clock.fixed_time = r.f64();
    rp.clock.unscaled_time = r.f64();
    rp.clock.frame_count = r.u64();
    const std::uint64_t width = r.varint();
    const std::uint64_t height = r.varint();
    auto refuse = [&](const std::string& why) {
        // A damaged file usually shows first as a size that makes no sense; the checksum says
        // which it is.
        error = crc_ok ? why : "the replay is damaged or cut short";
        return std::nullopt;
    };
    if (r.failed()) return refuse("the replay is cut short");
    // Done on the 64-bit values, before the casts to int could cut a huge number down to a
    // plausible one. A side of 32768 is still accepted.
    if (width == 0 || height == 0 || width > kMaxWindowSide || height > kMaxWindowSide)
        return refuse("the replay's window size " + std::to_string(width) + " x " + std::to_string(height) + " is not sane");
    rp.window_width = static_cast<int>(width);
    rp.window_height = static_cast<int>(height);
    rp.input.horizontal = r.f32();
    rp.input.vertical = r.f32();
    rp.input.tilt_x = r.f32();
    const std::uint64_t held = r.varint();
    if (held > kMaxHeldKeys) return refuse("the replay holds " + std::to_string(held) + " held keys, more than " + std::to_string(kMaxHeldKeys));
    // Ends early once a read fails, so a short file does not fill the list up to its claimed
    // count. The failure itself is reported by the check after the tape size.
    for (std::uint64_t i = 0; i < held && !r.failed(); ++i) rp.input.held_keys.push_back(r.text(kMaxKeyName));
    if (!std::isfinite(rp.input.horizontal) || !std::isfinite(rp.input.vertical) || !std::isfinite(rp.input.tilt_x))
        return refuse("the replay's starting axes are not numbers");
    const std::uint64_t values = r.varint();
    if (values > kMaxSavedValues) return refuse("the replay holds " + std::to_string(values) + " saved values, more than " + std::to_string(kMaxSavedValues));
    for (std::uint64_t i = 0; i < values && !r.failed(); ++i) {
        std::string key = r.text(kMaxName);
        const std::uint8_t type = r.u8();
        const std::uint32_t v = r.u32();
        // Checked before the cast, so that only the values 0 and 1 become a PreferenceType.
        if (type > 1) return refuse("the replay holds a saved value of unknown type");
        rp.saved_values.emplace_back(std::move(key), PreferenceValue{static_cast<PreferenceType>(type), v});
    }
    const std::uint64_t entries = r.varint();
    if (entries > kMaxStateEntries) return refuse("the replay holds too many object values");
    for (std::uint64_t i = 0; i < entries && !r.failed(); ++i) {
        StateValues s;
        s.name = r.text(kMaxName);
        const std::uint64_t n = r.varint();
        if (n > kMaxStateValues) return refuse("the replay holds too many object values");
        for (std::uint64_t k = 0; k < n && !r.failed(); ++k) s.values.push_back(r.f32());
        rp.state.push_back(std::move(s));
    }
    rp.frames = r.varint();
    const std::uint64_t tape_size = r.varint();
    // One check for all reads since the window size, including the loops that stopped early.
    if (r.failed()) return refuse("the replay is cut short");
    if (rp.frames > kMaxFrames) return refuse("the replay claims " + std::to_string(rp.frames) + " frames, more than " + std::to_string(kMaxFrames));
    // Has to come before the next test, where adding 4 to a size near the 64-bit limit would wrap
    // around.
    if (tape_size > kMaxTapeBytes) return refuse("the replay's input is " + std::to_string(tape_size) + " bytes, more than " + std::to_string(kMaxTapeBytes));
    // What is left must be exactly the tape and the 4 checksum bytes, so extra bytes at the end
    // are refused as well as missing ones.
    if (tape_size + 4 != r.left()) return refuse("the replay is cut short");
    // The text is empty because refuse replaces it when the checksum does not match.
    if (!crc_ok) return refuse("");
    rp.tape.assign(r.position(), r.position() + tape_size);
    // Every frame must read back, and as many as the header says.
    TapeReader tape(rp.tape.data(), rp.tape.size(), rp.tape_layout);
    TapeFrame f;
    std::uint64_t n = 0;
    while (tape.next(f)) ++n;
    // next returns false both at the end and on damage, and failed tells them apart. A matching
    // checksum shows only that the bytes are as they were written, not that they form a valid
    // tape.
    if (tape.failed()) {
        error = "the replay's input is damaged (" + tape.error() + ")";
        return std::nullopt;
    }
    if (n != rp.frames) {
        error = "the replay's input holds " + std::to_string(n) + " frames, not the " + std::to_string(rp.frames) + " it claims";
        return std::nullopt;
    }
    return rp;
}

bool write_replay_file(const std::filesystem::path& file, const Replay& replay, std::string& error) {
    const auto bytes = encode_replay(replay);
    std::error_code ec;
    // A bare file name has no parent to create. An error here is not reported on its own; the open
    // below then fails and gives the reason.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    const auto tmp = file.string() + ".part";
    // The temporary lies in the target's folder because a rename can replace a file in one step
    // only within a file system. O_EXCL makes the open fail if the .part file already exists.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = file.string() + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so done tracks the progress. An interrupted call
        // is repeated, and a result of 0 counts as failure.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            // The message is built before close and unlink, which may change errno.
            error = file.string() + ": cannot write (" + std::strerror(errno) + ")";
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the final name does not come to stand for data that has not
    // reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(tmp.c_str(), file.c_str()) != 0) {
        error = file.string() + ": cannot write (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<Replay> read_replay_file(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Also false for a folder or when the path cannot be examined, so those cases get the same
    // message.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such replay file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // The size is judged before the buffer is allocated. ec is tested first because the size means
    // nothing after an error.
    if (ec || size > kMaxFileBytes) {
        error = file.string() + ": " + (ec ? "cannot be read" : "is " + std::to_string(size) + " bytes, too big for a replay");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto replay = decode_replay(bytes, why);
    // decode_replay leaves the file name out of its message, so it is added here.
    if (!replay) error = file.string() + ": " + why;
    return replay;
}

}  // namespace dl::playback
