#pragma once
// Rain or snow falling in a box around the object: thousands of drops simulated on the CPU in
// scaled time and drawn together in one instanced draw. The box moves with the object; a drop
// that leaves it on one side comes back on the other, and one that reaches the bottom starts
// again at the top somewhere new, so the fall looks the same wherever the object goes.
// Rain may also splash: short-lived rings on the ground around the object, drawn in the same
// instanced draw. A shelter (a box moving with a transform, e.g. a car's body) keeps the drops
// and splashes inside it out of the picture, so none fall through a roof.
#include <cstdint>
#include <vector>

#include "core/FieldList.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "render/FramePlan.h"
#include "render/ListedComponent.h"

namespace dl {

// Streaks stretch along their fall; flakes are round and wander from side to side.
enum class PrecipitationStyle { Streaks, Flakes };

#define DL_PRECIPITATION_FIELDS(FIELD)                                                         \
    FIELD(PrecipitationStyle, style, PrecipitationStyle::Streaks)                              \
    FIELD(int, count, 4000) /* drops kept falling */                                          \
    FIELD(float, radius, 18) /* half the box's width, along x and along z */                  \
    FIELD(float, above, 2) /* how far the box reaches above the object */                     \
    FIELD(float, below, 14) /* and below it */                                                \
    FIELD(float, fall_speed, 12) /* metres per second; each drop 15 % faster or slower */     \
    FIELD(Vec3, wind, 1.2f, 0, 0.4f) /* metres per second, the same for every drop */         \
    FIELD(float, sway, 0) /* metres per second of side-to-side wandering */                   \
    FIELD(float, size, 0.025f) /* a streak's width or a flake's diameter, metres */           \
    FIELD(float, length, 0.7f) /* a streak's length, metres */                                \
    FIELD(Color, color, 0.75f, 0.8f, 0.88f, 0.45f)                                             \
    FIELD(int, splash_count, 0) /* splashes kept on the ground while a ground is known */     \
    FIELD(float, splash_radius, 7) /* how far around the object they land, metres */          \
    FIELD(float, splash_life, 0.3f) /* seconds from a splash to its fading out */             \
    FIELD(float, splash_size, 0.14f) /* a splash's width at its widest, metres */

class Precipitation final : public ListedComponent<Precipitation, &RenderRegistry::precipitation> {
public:
    Precipitation();

    DL_FIELDS(DL_PRECIPITATION_FIELDS)

    void update() override;
    // One step of dt seconds of fall around the object's present position.
    void simulate(float dt);

    const std::vector<DropInstance>& drops() const { return drops_; }
    // Where every drop is headed, metres per second (for the streaks' direction).
    Vec3 fall_velocity() const { return wind + Vec3{0, -fall_speed, 0}; }
    // The box the drops fall in, in world space.
    Vec3 box_min() const;
    Vec3 box_max() const;

    // The splashes; a splash's seed is 2 plus its age (0 new .. 1 gone), which tells the
    // renderer to draw it as a splash.
    const std::vector<DropInstance>& splashes() const { return splashes_; }
    // The height the rain splashes on, found by whoever knows the ground; none: no splashes.
    void set_ground(float y);
    void clear_ground();
    // A box of `box_size` centred on `centre` in `where`'s own axes (its scale left out).
    void set_shelter(const Transform* where, Vec3 centre, Vec3 box_size);
    void clear_shelter();
    bool sheltered(Vec3 world) const;
    // Appends the drops and splashes to be drawn (all but the sheltered ones).
    void append_visible(std::vector<DropInstance>& out) const;

private:
    void fill(Vec3 centre);
    void simulate_splashes(float dt);
    void place_splash(DropInstance& s, float age);
    float next_random();  // 0..1

    std::vector<DropInstance> drops_;
    std::vector<DropInstance> splashes_;
    bool has_ground_ = false;
    float ground_y_ = 0;
    Ref<const Transform> shelter_;
    Vec3 shelter_centre_, shelter_half_;
    float clock_ = 0;
    std::uint32_t random_state_;
};

}  // namespace dl

DL_ENUM_NAMES(dl::PrecipitationStyle, "Streaks", "Flakes");
