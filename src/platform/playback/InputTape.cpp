/*
 * Packs frame lengths and input events into a byte tape and unpacks them again. On the writing
 * side add_event buffers the events of the open frame, and end_frame picks the shortest head for
 * the frame and appends it with the buffered bytes; quiet frames are counted and written later as
 * one run. On the reading side next expands runs, reads a head and then its events. The tape holds
 * differences, so both sides carry the same running state (names seen, last position per pointer,
 * finger that moved last, last frame length). They must update it at the same points, or what
 * follows decodes wrongly.
 */
#include "playback/InputTape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "playback/ByteCodec.h"

namespace dl::playback {
namespace {

// Position steps per pixel, by layout.
float steps_per_pixel(std::uint32_t layout) { return layout == kFirstTapeLayout ? 16.0f : 1.0f; }
constexpr float kTicksPerSecond = 10000;  // frame lengths of a window run
// A run is stored as its length minus one in the five upper bits of the head byte, so 32 (stored
// as 31) is the largest that fits.
constexpr int kMaxRun = 32;
// The writer cuts names to this length and the reader passes it as its limit, so both depend on
// the same value.
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxEventsPerFrame = 4096;

// Head byte: bits 0-1 how the length is given, bit 2 events follow, bits 3-7 a run of quiet
// frames (same length) or a small change of length in ticks.
enum DtMode : std::uint8_t { kSame = 0, kSmallTicks = 1, kTicks = 2, kRaw = 3 };

// Scales in double and clamps before the cast, because converting an out-of-range float to an
// integer is undefined. Infinities and NaN become 0. With 16 steps per pixel 10.53 gives 168.48,
// stored as 168 and read back as 10.5; with one step per pixel it gives 11.
std::int64_t position_steps(float v, std::uint32_t layout) {
    if (!std::isfinite(v)) return 0;
    const double s = std::nearbyint(static_cast<double>(v) * steps_per_pixel(layout));
    return static_cast<std::int64_t>(std::clamp(s, -1e9, 1e9));
}
float from_steps(std::int64_t s, std::uint32_t layout) { return static_cast<float>(s) / steps_per_pixel(layout); }
float round_position(float v, std::uint32_t layout) { return from_steps(position_steps(v, layout), layout); }

// Folds the sign into the lowest bit so that small steps either way stay small numbers: 0, -1, 1,
// -2 become 0, 1, 2, 3.
std::uint64_t zig(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t unzig(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }
// A finger step of a pixel or two each way fits in the head byte's upper bits, as 1..25.
constexpr std::int64_t kHeadStep = 2;
// Values per axis, -2 to 2. The 5 x 5 pairs take 1 to 25 of the 31 nonzero values five bits can
// hold; a kHeadStep of 3 would need 49 and no longer fit.
constexpr int kHeadSteps = 2 * kHeadStep + 1;

// Nearest whole tick: a sixtieth of a second, 0.016667, becomes 167. The writer and the reader
// both derive length changes from this rounding, so it has to give the same result on both sides.
std::int64_t ticks_of(float dt) {
    if (!std::isfinite(dt)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::nearbyint(static_cast<double>(dt) * kTicksPerSecond), -1e12, 1e12));
}
float from_ticks(std::int64_t t) { return static_cast<float>(t) / kTicksPerSecond; }

// These predicates decide which fields an event has on the tape. add_event and read_event both ask
// them, so changing one changes the layout of tapes already saved.
bool has_position(InputEventKind k) {
    using K = InputEventKind;
    return k == K::MouseMove || k == K::MouseButtonDown || k == K::MouseButtonUp || k == K::TouchDown ||
           k == K::TouchMove || k == K::TouchUp;
}
bool has_name(InputEventKind k) {
    using K = InputEventKind;
    return k == K::KeyPress || k == K::KeyRelease || k == K::KeyTap || k == K::GamepadButtonDown ||
           k == K::GamepadButtonUp || k == K::GamepadAxis;
}
// Whose last position a positioned event moves from: the touch's id, or the mouse.
constexpr std::int64_t kMouse = INT64_MIN;
// Mouse moves and buttons share one entry, so a click where the mouse already is costs two zero
// steps.
std::int64_t pointer_of(const InputEvent& e) {
    using K = InputEventKind;
    return (e.kind == K::TouchDown || e.kind == K::TouchMove || e.kind == K::TouchUp) ? e.id : kMouse;
}

bool has_id(InputEventKind k) {
    using K = InputEventKind;
    return k == K::MouseButtonDown || k == K::MouseButtonUp || k == K::TouchDown || k == K::TouchMove ||
           k == K::TouchUp || k == K::TouchCancel || k == K::GamepadAdd || k == K::GamepadRemove ||
           k == K::GamepadButtonDown || k == K::GamepadButtonUp || k == K::GamepadAxis;
}

}  // namespace

// Position and delta are rounded separately, so a rounded delta need not equal the difference of
// two rounded positions. Scroll, axis and acceleration values are left alone because the tape
// stores them as floats.
void round_event(InputEvent& e, std::uint32_t layout) {
    if (has_position(e.kind)) e.position = {round_position(e.position.x, layout), round_position(e.position.y, layout)};
    if (e.kind == InputEventKind::MouseMove) e.delta = {round_position(e.delta.x, layout), round_position(e.delta.y, layout)};
}

// Writes to pending_ and not to bytes_, because the head byte and the event count come before the
// events and are known only in end_frame. The field order here is the order read_event expects.
void TapeWriter::add_event(const InputEvent& e) {
    const bool first = pending_count_ == 0;
    // Any further event in the frame withdraws the short form a first move may have earned.
    pending_step_.reset();
    ByteWriter w(pending_);
    w.u8(static_cast<std::uint8_t>(e.kind));
    if (has_id(e.kind)) w.zigzag(e.id);
    if (has_name(e.kind)) {
        const auto it = names_.find(e.name);
        if (it != names_.end()) {
            w.varint(it->second);
        } else {
            // A name the tape has not used yet: its number is the next one, spelled out once.
            const std::uint64_t index = names_.size();
            // The number is taken before the name is added. An index equal to the count of known
            // names is how the reader knows that the text follows.
            const std::string name(e.name.substr(0, kMaxName));
            names_.emplace(name, index);
            w.varint(index);
            w.text(name);
        }
    }
    if (has_position(e.kind)) {
        // A pointer not seen before starts at (0, 0), so its first position is written in full. A
        // finger at (100, 200) and then (103, 199) writes 100, 200 and then 3, -1.
        auto& last = last_at_[pointer_of(e)];
        const std::int64_t x = position_steps(e.position.x, layout_), y = position_steps(e.position.y, layout_);
        w.zigzag(x - last.first);
        w.zigzag(y - last.second);
        // The frame's only event moving the finger that moved last may go short (end_frame).
        if (e.kind == InputEventKind::TouchMove) {
            // Compares with last_finger_ before the next line overwrites it, since the reader will
            // move the finger it knew before this frame. The event is in pending_ in full as well,
            // in case end_frame cannot use the short form.
            if (layout_ != kFirstTapeLayout && first && last_finger_ == e.id) pending_step_.emplace(x - last.first, y - last.second);
            last_finger_ = e.id;
        }
        last = {x, y};
    }
    // The next touch with this id starts from (0, 0) again; read_event forgets the entry at the
    // same point.
    if (e.kind == InputEventKind::TouchCancel) last_at_.erase(e.id);
    switch (e.kind) {
        case InputEventKind::MouseMove:
            w.zigzag(position_steps(e.delta.x, layout_));
            w.zigzag(position_steps(e.delta.y, layout_));
            break;
        case InputEventKind::MouseScroll:
        case InputEventKind::GamepadAxis: w.f32(e.value); break;
        case InputEventKind::Acceleration:
            w.f32(e.acceleration.x);
            w.f32(e.acceleration.y);
            w.f32(e.acceleration.z);
            break;
        default: break;
    }
    ++pending_count_;
}

void TapeWriter::flush_run() {
    if (run_ == 0) return;
    bytes_.push_back(static_cast<std::uint8_t>(((run_ - 1) << 3) | kSame));
    run_ = 0;
}

// Tries the forms from cheapest to dearest: joining a quiet run, a finger step inside the head
// byte, then a head with the length and events spelled out as far as needed.
void TapeWriter::end_frame(float dt) {
    ++frames_;
    // Compares bits, not values, so that the replayed length is identical. has_last_ keeps a first
    // frame of length 0 from matching the initial last_dt_; a first frame therefore takes the raw
    // form.
    const bool same = has_last_ && std::memcmp(&dt, &last_dt_, sizeof dt) == 0;
    if (same && pending_count_ == 0) {
        if (++run_ == kMaxRun) flush_run();
        return;
    }
    // The waiting quiet frames come before this one and use the old length, so they must be
    // written first.
    flush_run();
    ByteWriter w(bytes_);
    const std::uint8_t events = pending_count_ > 0 ? 4 : 0;
    const bool one_step = pending_step_ && pending_count_ == 1;
    if (one_step && same && std::abs(pending_step_->first) <= kHeadStep && std::abs(pending_step_->second) <= kHeadStep) {
        // Numbers the step from 1, x running fastest. For (1, -2) that is 1 + 3 + 5 * 0 = 4, and
        // the head byte is 4 * 8 + 4 = 36.
        const auto u = 1 + (pending_step_->first + kHeadStep) + kHeadSteps * (pending_step_->second + kHeadStep);
        w.u8(static_cast<std::uint8_t>((u << 3) | kSame | events));
        pending_.clear();
        pending_count_ = 0;
        pending_step_.reset();
        return;
    }
    const std::int64_t ticks = ticks_of(dt);
    const float rounded = from_ticks(ticks);
    // Ticks may be used only if they give back the very same float; other lengths are stored raw.
    const bool tick_exact = std::memcmp(&dt, &rounded, sizeof dt) == 0;
    const std::int64_t change = ticks - ticks_of(last_dt_);
    if (same) {
        // The upper bits stay 0 here, which tells the reader that the events follow after the
        // head, as step numbers start at 1.
        w.u8(kSame | events);
    } else if (has_last_ && tick_exact && change >= -16 && change < 16) {
        // Going from 0.0167 to 0.0169 is a change of 2 ticks, stored as 18 in the upper bits: 18 *
        // 8 + 1 = 145 without events.
        w.u8(static_cast<std::uint8_t>(((change + 16) << 3) | kSmallTicks | events));
    } else if (has_last_ && tick_exact) {
        w.u8(kTicks | events);
        w.zigzag(change);
    } else {
        w.u8(kRaw | events);
        w.f32(dt);
    }
    if (events && layout_ == kFirstTapeLayout) {
        w.varint(static_cast<std::uint64_t>(pending_count_));
        w.bytes(pending_);
    } else if (events && one_step && zig(pending_step_->first) < 8) {
        // Odd: the one finger step, x in the low three bits.
        w.varint(((zig(pending_step_->first) | (zig(pending_step_->second) << 3)) << 1) | 1);
    } else if (events) {
        // Even values carry the count, so three events are stored as 6.
        w.varint(static_cast<std::uint64_t>(pending_count_) << 1);
        w.bytes(pending_);
    }
    pending_.clear();
    pending_count_ = 0;
    pending_step_.reset();
    last_dt_ = dt;
    has_last_ = true;
}

const std::vector<std::uint8_t>& TapeWriter::bytes() {
    // Asking in the middle of a recording only splits a run in two; the frames read back the same.
    flush_run();
    return bytes_;
}

TapeReader::TapeReader(const std::uint8_t* data, std::size_t size, std::uint32_t layout)
    : layout_(layout), data_(data), size_(size) {}

// The one event of a short frame: the finger that moved last moves by the step.
bool TapeReader::finger_step(std::int64_t dx, std::int64_t dy, InputEvent& e) {
    // A short frame carries no id, so it is refused until a fully written TouchMove has named a
    // finger.
    if (!last_finger_) return false;
    e = InputEvent{};
    e.kind = InputEventKind::TouchMove;
    e.id = *last_finger_;
    auto& last = last_at_[e.id];
    last = {last.first + dx, last.second + dy};
    e.position = {from_steps(last.first, layout_), from_steps(last.second, layout_)};
    return true;
}

// On failure pos_ stays at the start of the event, which is the byte next reports. Names and
// positions may already have changed by then, but next reads nothing more after an error.
bool TapeReader::read_event(InputEvent& e) {
    // Reads through a ByteReader over what is left; pos_ follows it.
    ByteReader r(data_ + pos_, size_ - pos_);
    const std::uint8_t kind = r.u8();
    if (r.failed() || kind >= kInputEventKinds) return false;
    e = InputEvent{};
    e.kind = static_cast<InputEventKind>(kind);
    if (has_id(e.kind)) e.id = r.zigzag();
    if (has_name(e.kind)) {
        const std::uint64_t index = r.varint();
        if (index == names_.size()) {
            names_.push_back(r.text(kMaxName));
        } else if (index > names_.size()) {
            return false;
        }
        // Checked before the index is used, so a failed read never picks a name.
        if (r.failed()) return false;
        e.name = names_[static_cast<std::size_t>(index)];
    }
    if (has_position(e.kind)) {
        auto& last = last_at_[pointer_of(e)];
        const std::int64_t x = last.first + r.zigzag();
        const std::int64_t y = last.second + r.zigzag();
        last = {x, y};
        e.position = {from_steps(x, layout_), from_steps(y, layout_)};
        if (e.kind == InputEventKind::TouchMove) last_finger_ = e.id;
    }
    if (e.kind == InputEventKind::TouchCancel) last_at_.erase(e.id);
    switch (e.kind) {
        case InputEventKind::MouseMove: {
            const float x = from_steps(r.zigzag(), layout_);
            e.delta = {x, from_steps(r.zigzag(), layout_)};
            break;
        }
        case InputEventKind::MouseScroll:
        case InputEventKind::GamepadAxis: e.value = r.f32(); break;
        case InputEventKind::Acceleration: {
            const float x = r.f32();
            const float y = r.f32();
            e.acceleration = {x, y, r.f32()};
            break;
        }
        default: break;
    }
    if (r.failed()) return false;
    pos_ = static_cast<std::size_t>(r.position() - data_);
    return true;
}

// Frames of a run are handed out from run_left_ without touching the bytes. An error is final.
// When this returns false, frame.dt is not set and frame.events may hold part of a broken frame.
bool TapeReader::next(TapeFrame& frame) {
    frame.events.clear();
    if (!error_.empty()) return false;
    if (run_left_ > 0) {
        --run_left_;
        frame.dt = last_dt_;
        return true;
    }
    if (pos_ >= size_) return false;
    ByteReader r(data_ + pos_, size_ - pos_);
    const std::uint8_t head = r.u8();
    const auto mode = static_cast<DtMode>(head & 3);
    const bool events = (head & 4) != 0;
    const int upper = head >> 3;
    float dt = last_dt_;
    int head_step = 0;  // 1..25: the frame is one finger step, given here
    switch (mode) {
        case kSame:
            if (!events) run_left_ = upper;  // this frame plus `upper` more
            else if (layout_ != kFirstTapeLayout) head_step = upper;
            break;
        // Takes back the 16 the writer added to keep the change positive.
        case kSmallTicks: dt = from_ticks(ticks_of(last_dt_) + upper - 16); break;
        case kTicks: dt = from_ticks(ticks_of(last_dt_) + r.zigzag()); break;
        case kRaw: dt = r.f32(); break;
    }
    std::uint64_t count = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> step;
    if (head_step > 0) {
        // Undoes the numbering in end_frame: 4 gives 3 % 5 - 2 = 1 and 3 / 5 - 2 = -2. The values
        // 26 to 31 stand for no step and are refused.
        if (head_step <= kHeadSteps * kHeadSteps) step.emplace((head_step - 1) % kHeadSteps - kHeadStep, (head_step - 1) / kHeadSteps - kHeadStep);
        else r.fail();
    } else if (events) {
        const std::uint64_t v = r.varint();
        if (layout_ == kFirstTapeLayout) count = v;
        else if (v & 1) step.emplace(unzig((v >> 1) & 7), unzig(v >> 4));
        else count = v >> 1;
    }
    // Comes before pos_ moves, so the error names the head byte of the frame, and before the loop,
    // so a wild count is not followed.
    if (r.failed() || count > kMaxEventsPerFrame || !std::isfinite(dt) || dt < 0) {
        error_ = "damaged input at byte " + std::to_string(pos_);
        return false;
    }
    // read_event starts from pos_, so it has to be past the head and count first.
    pos_ = static_cast<std::size_t>(r.position() - data_);
    if (step) {
        InputEvent e;
        if (!finger_step(step->first, step->second, e)) {
            error_ = "damaged input event at byte " + std::to_string(pos_);
            return false;
        }
        frame.events.push_back(e);
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        InputEvent e;
        if (!read_event(e)) {
            error_ = "damaged input event at byte " + std::to_string(pos_);
            return false;
        }
        frame.events.push_back(e);
    }
    last_dt_ = dt;
    frame.dt = dt;
    return true;
}

}  // namespace dl::playback
