#include "render/Precipitation.h"

#include <algorithm>
#include <cmath>

#include "core/Registry.h"
#include "core/Time.h"
#include "core/Transform.h"

namespace dl {

namespace {

// A typo in content must not ask for gigabytes.
constexpr int kMostDrops = 200000;

std::uint32_t next_seed() {
    // Its own sequence per effect: the game's seeded generator is never touched by the weather.
    static std::uint32_t seed = 0x2545f491u;
    seed = seed * 1664525u + 1013904223u;
    return seed | 1u;
}

// v brought into [low, low + span) by whole spans.
float wrap(float v, float low, float span) {
    if (v >= low && v < low + span) return v;
    const float r = std::fmod(v - low, span);
    return low + (r < 0 ? r + span : r);
}

// A sine good to about 0.1 %, several times cheaper than std::sin: flakes only need to wander.
float wander_sine(float x) {
    constexpr float pi = 3.14159265f, two_pi = 6.28318531f;
    x -= two_pi * std::floor((x + pi) * (1 / two_pi));  // into -pi..pi
    const float y = (4 / pi) * x - (4 / (pi * pi)) * x * std::fabs(x);
    return 0.225f * (y * std::fabs(y) - y) + y;
}

}  // namespace

Precipitation::Precipitation() : random_state_(next_seed()) {}

float Precipitation::next_random() {
    random_state_ ^= random_state_ << 13;
    random_state_ ^= random_state_ >> 17;
    random_state_ ^= random_state_ << 5;
    return static_cast<float>(random_state_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 Precipitation::box_min() const {
    const Vec3 c = transform().position();
    return {c.x - radius, c.y - below, c.z - radius};
}

Vec3 Precipitation::box_max() const {
    const Vec3 c = transform().position();
    return {c.x + radius, c.y + above, c.z + radius};
}

void Precipitation::update() { simulate(time().delta()); }

void Precipitation::set_ground(float y) {
    has_ground_ = true;
    ground_y_ = y;
}

void Precipitation::clear_ground() {
    has_ground_ = false;
    splashes_.clear();
}

void Precipitation::set_shelter(const Transform* where, Vec3 centre, Vec3 box_size) {
    shelter_ = where;
    shelter_centre_ = centre;
    shelter_half_ = {std::fabs(box_size.x) * 0.5f, std::fabs(box_size.y) * 0.5f, std::fabs(box_size.z) * 0.5f};
}

void Precipitation::clear_shelter() { shelter_ = nullptr; }

namespace {

// The shelter in world space, and how far past its faces a drop still reaches into it: a streak
// drawn centred on its drop is up to 0.65 of its length tall.
struct ShelterTest {
    Vec3 origin, right, up, forward, half;
    bool footprint_only = false;
    bool inside(Vec3 p) const {
        const Vec3 d = p - origin;
        return std::fabs(dot(d, right)) <= half.x && std::fabs(dot(d, forward)) <= half.z &&
               (footprint_only || std::fabs(dot(d, up)) <= half.y);
    }
};

}  // namespace

bool Precipitation::sheltered(Vec3 world) const {
    if (!shelter_) return false;
    const Transform& t = *shelter_;
    const Vec3 pad{size, size + 0.65f * std::max(length, 0.0f), size};
    const ShelterTest box{t.position() + t.rotation() * shelter_centre_, t.right(), t.up(), t.forward(), shelter_half_ + pad};
    return box.inside(world);
}

void Precipitation::append_visible(std::vector<DropInstance>& out) const {
    if (!shelter_) {
        out.insert(out.end(), drops_.begin(), drops_.end());
        out.insert(out.end(), splashes_.begin(), splashes_.end());
        return;
    }
    const Transform& t = *shelter_;
    const Vec3 pad{size, size + 0.65f * std::max(length, 0.0f), size};
    ShelterTest box{t.position() + t.rotation() * shelter_centre_, t.right(), t.up(), t.forward(), shelter_half_ + pad};
    for (const DropInstance& d : drops_)
        if (!box.inside(d.position)) out.push_back(d);
    // Nothing splashes on the ground under the car either.
    box.half = shelter_half_ + Vec3{splash_size, 0, splash_size};
    box.footprint_only = true;
    for (const DropInstance& d : splashes_)
        if (!box.inside(d.position)) out.push_back(d);
}

void Precipitation::place_splash(DropInstance& s, float age) {
    const Vec3 c = transform().position();
    // Evenly over the disc around the object.
    const float r = std::max(splash_radius, 0.0f) * std::sqrt(next_random());
    const float a = 6.2831853f * next_random();
    s.position = {c.x + r * std::cos(a), ground_y_ + 0.02f, c.z + r * std::sin(a)};
    s.seed = 2 + age;
}

void Precipitation::simulate_splashes(float dt) {
    const auto wanted = has_ground_ ? static_cast<std::size_t>(std::clamp(splash_count, 0, kMostDrops)) : 0u;
    if (splashes_.size() != wanted) {
        splashes_.resize(wanted);
        // Of all ages at once, so they do not burst in step.
        for (DropInstance& s : splashes_) place_splash(s, next_random());
    }
    const float step = dt / std::max(splash_life, 0.01f);
    for (DropInstance& s : splashes_) {
        const float age = s.seed - 2 + step;
        if (age >= 1)
            place_splash(s, age - std::floor(age));
        else
            s.seed = 2 + age;
    }
}

void Precipitation::fill(Vec3 centre) {
    const float width = 2 * std::max(radius, 0.01f), height = std::max(above + below, 0.01f);
    for (DropInstance& d : drops_) {
        d.position = {centre.x - radius + next_random() * width, centre.y - below + next_random() * height,
                      centre.z - radius + next_random() * width};
        d.seed = next_random();
    }
}

void Precipitation::simulate(float dt) {
    if (!(dt > 0)) dt = 0;
    const Vec3 centre = transform().position();
    const auto wanted = static_cast<std::size_t>(std::clamp(count, 0, kMostDrops));
    if (drops_.size() != wanted) {
        drops_.resize(wanted);
        fill(centre);
    }
    clock_ += dt;
    const float width = 2 * std::max(radius, 0.01f), height = std::max(above + below, 0.01f);
    const float left = centre.x - radius, back = centre.z - radius, bottom = centre.y - below;
    const float fall = fall_speed * dt;
    const Vec3 drift = wind * dt;
    const bool flakes = style == PrecipitationStyle::Flakes;
    const float wander = sway * dt;
    for (DropInstance& d : drops_) {
        // Each drop falls at its own pace, 0.85 to 1.15 of the speed.
        Vec3 p = d.position;
        p.y -= fall * (0.85f + 0.3f * d.seed);
        p.x += drift.x;
        p.z += drift.z;
        if (flakes) {
            const float phase = clock_ * (0.8f + 0.6f * d.seed) + d.seed * 6.2832f;
            p.x += wander * wander_sine(phase);
            p.z += wander * wander_sine(phase * 0.77f + 1.5708f);
        }
        if (p.y < bottom) {
            // Landed: back to the top at a fresh place, so no column of drops repeats.
            p.y = wrap(p.y, bottom, height);
            p.x = left + next_random() * width;
            p.z = back + next_random() * width;
        } else {
            p.y = wrap(p.y, bottom, height);
            p.x = wrap(p.x, left, width);
            p.z = wrap(p.z, back, width);
        }
        d.position = p;
    }
    simulate_splashes(dt);
}

}  // namespace dl

DL_COMPONENT_AS(dl::Precipitation, Precipitation) {
    using dl::Precipitation;
    DL_REGISTER_FIELDS(DL_PRECIPITATION_FIELDS);
    t.property<int>("live_count", [](const Precipitation& p) { return static_cast<int>(p.drops().size()); }, nullptr);
}
