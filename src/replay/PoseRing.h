#pragma once
// The last minutes of a drive as the viewer shows them: the poses of a fixed set of moving parts
// (the player's car and wheels, the traffic) sampled at a steady rate, in a ring that holds a
// set length of driving and overwrites its oldest samples. Its memory is taken once, when it is
// made, and never grows.
//
// A pose costs 20 bytes: the position as three floats and the rotation as four 16-bit parts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Math.h"

struct TrackedPose {
    dl::Vec3 Position;
    dl::Quat Rotation;
};

class PoseRing {
public:
    static constexpr std::size_t kPoseBytes = 20;

    // Holds `keep_seconds` of samples `sample_seconds` apart for `slots` parts.
    PoseRing(std::size_t slots, double keep_seconds, double sample_seconds);

    std::size_t slots() const { return slots_; }
    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    double sample_seconds() const { return sample_seconds_; }

    // Adds the poses (one per slot) at `seconds` of driving; a time not after the newest sample
    // replaces it. Once full, the oldest sample goes.
    void add(double seconds, const std::vector<TrackedPose>& poses);
    // True when `seconds` is far enough past the newest sample for the next one.
    bool due(double seconds) const { return count_ == 0 || seconds >= newest() + sample_seconds_ * 0.999; }

    double oldest() const;
    double newest() const;
    // The poses at `seconds`, between the two samples around it (clamped to the ends).
    void poses_at(double seconds, std::vector<TrackedPose>& out) const;

    // The bytes held for samples (taken once, whether or not they are filled yet).
    std::size_t memory_bytes() const { return packed_.capacity() * sizeof(Packed) + times_.capacity() * sizeof(double); }

private:
    struct Packed {
        float x, y, z;
        std::int16_t q[4];
    };
    static_assert(sizeof(Packed) == kPoseBytes);
    static Packed pack(const TrackedPose& p);
    static TrackedPose unpack(const Packed& p);
    // The k-th held sample, oldest first.
    std::size_t index(std::size_t k) const { return (first_ + k) % capacity_; }
    std::size_t lower(double seconds) const;

    std::size_t slots_;
    std::size_t capacity_;
    double sample_seconds_;
    std::vector<Packed> packed_;  // capacity_ rows of slots_
    std::vector<double> times_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
