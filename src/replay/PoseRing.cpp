/*
 * Keeps recent poses in one flat array used as a ring of rows, a row per sample and a column per
 * slot. add packs a sample into the next row, and poses_at finds the two rows around a time,
 * unpacks and blends them. Both reach rows through index, which counts from the oldest, and the
 * search relies on add keeping the times in order.
 */
#include "replay/PoseRing.h"

#include <algorithm>
#include <cmath>

namespace {

// The clamp keeps the product within 16 bits: 1 becomes 32767 and 0.5 becomes 16384.
std::int16_t part(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

PoseRing::PoseRing(std::size_t slots, double keep_seconds, double sample_seconds)
    : slots_(slots),
      capacity_(static_cast<std::size_t>(std::ceil(std::max(keep_seconds, 0.0) / sample_seconds)) + 1),
      sample_seconds_(sample_seconds) {
    packed_.resize(capacity_ * slots_);
    times_.resize(capacity_);
}

PoseRing::Packed PoseRing::pack(const TrackedPose& p) {
    dl::Quat q = p.Rotation;
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negation so that a NaN length also falls back to identity.
    if (!(n > 1e-6f) || !std::isfinite(n)) q = dl::Quat::identity();
    else q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return {p.Position.x, p.Position.y, p.Position.z, {part(q.x), part(q.y), part(q.z), part(q.w)}};
}

TrackedPose PoseRing::unpack(const Packed& p) {
    const float s = 1.0f / 32767.0f;
    dl::Quat q{p.q[0] * s, p.q[1] * s, p.q[2] * s, p.q[3] * s};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 1e-6f) q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return {{p.x, p.y, p.z}, q};
}

void PoseRing::add(double seconds, const std::vector<TrackedPose>& poses) {
    if (capacity_ == 0 || poses.size() != slots_) return;
    std::size_t row;
    if (count_ > 0 && seconds <= newest()) {
        row = index(count_ - 1);
    } else if (count_ < capacity_) {
        row = index(count_++);
    } else {
        row = first_;
        // The overwritten row now counts as the newest: with 3 rows and first_ 0, row 0 is reused
        // and first_ becomes 1, so index(2) is 0.
        first_ = (first_ + 1) % capacity_;
    }
    // A replacement may be earlier than the sample before it, so its time is raised to that one's:
    // after 1.0 and 1.5, adding 0.8 stores 1.0.
    times_[row] = std::max(seconds, count_ > 1 ? times_[index(count_ - 2)] : seconds);
    for (std::size_t s = 0; s < slots_; ++s) packed_[row * slots_ + s] = pack(poses[s]);
}

double PoseRing::oldest() const { return count_ == 0 ? 0 : times_[first_]; }
double PoseRing::newest() const { return count_ == 0 ? 0 : times_[index(count_ - 1)]; }

// The last held sample at or before `seconds` (the first when it is before them all).
std::size_t PoseRing::lower(double seconds) const {
    std::size_t lo = 0, hi = count_;  // times_[index(k)] grow with k
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (times_[index(mid)] <= seconds) lo = mid;
        else hi = mid;
    }
    return lo;
}

void PoseRing::poses_at(double seconds, std::vector<TrackedPose>& out) const {
    out.resize(slots_);
    if (count_ == 0) return;
    const std::size_t k = lower(seconds);
    const std::size_t a = index(k);
    const std::size_t b = index(std::min(k + 1, count_ - 1));
    const double span = times_[b] - times_[a];
    // Equal times give a zero span, which must not be divided by.
    const float t = span > 0 ? static_cast<float>(std::clamp((seconds - times_[a]) / span, 0.0, 1.0)) : 0.0f;
    for (std::size_t s = 0; s < slots_; ++s) {
        const TrackedPose pa = unpack(packed_[a * slots_ + s]);
        if (t == 0 || a == b) {
            out[s] = pa;
            continue;
        }
        const TrackedPose pb = unpack(packed_[b * slots_ + s]);
        out[s] = {pa.Position + (pb.Position - pa.Position) * t, dl::slerp(pa.Rotation, pb.Rotation, t)};
    }
}
