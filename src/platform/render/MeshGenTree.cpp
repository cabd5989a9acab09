// A tree standing on y = 0: a trunk under stacked cones (style 0) or clustered spheres
// (style 1). The seed varies the tier or cluster count and their sizes; the bottom tier or main
// sphere always spans "radius".
#include <array>
#include <cstdint>
#include <vector>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {
namespace {

// A small deterministic stream of numbers in 0..1 for shape variations.
class Variation {
public:
    // The seed is mixed once here, and next() steps the state again before its first output, so
    // the raw seed is never used directly.
    explicit Variation(std::uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    float next() {
        state_ = state_ * 747796405u + 2891336453u;
        // The top four bits of the state choose a shift between 4 and 19. The low 16 bits of the
        // mixed word are then divided by 65535, so both 0 and 1 can come out.
        std::uint32_t w = ((state_ >> ((state_ >> 28) + 4)) ^ state_) * 277803737u;
        w = (w >> 22) ^ w;
        return static_cast<float>(w & 0xFFFF) / 65535.0f;
    }

private:
    std::uint32_t state_;
};

constexpr int kSegments = 8;

void add_cone(MeshBuilder& b, Vec3 base, float radius, float tall) {
    // The outline starts and ends on the axis, which closes the cone at its base centre and at its
    // tip.
    const std::array<Vec2, 3> outline = {Vec2{0, 0}, Vec2{radius, 0}, Vec2{0, tall}};
    add_revolved(b, ShapeFrame::along_y(base), outline, kSegments);
}

// A low sphere stretched to `tall` half-height.
void add_blob(MeshBuilder& b, Vec3 centre, float radius, float tall) {
    std::vector<Vec2> outline;
    for (int i = 0; i <= 4; ++i) {
        // Five points from -90 to 90 degrees in steps of 45, so the distances from the axis are 0,
        // 0.71, 1, 0.71 and 0 times the radius.
        const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 4;
        outline.push_back({radius * std::cos(a), tall * std::sin(a)});
    }
    // The cosine of a rounded quarter turn is not exactly zero, and the end points must lie on the
    // axis for the piece to close there.
    outline.front().x = outline.back().x = 0;
    add_revolved(b, ShapeFrame::along_y(centre), outline, kSegments);
}

}  // namespace

DL_MESH_GENERATOR(tree) {
    ShapeParams p(params, {"color", "trunk_color"});
    const float height = p.number("height", 5, 0.3f, 200);
    const float radius = p.number("radius", 1.5f, 0.05f, 100);
    const int style = p.integer("style", 0, 0, 1);
    const int seed = p.integer("seed", 0, 0, 1 << 30);
    const Color leaves = p.color("color", {0.22f, 0.5f, 0.2f});
    const Color bark = p.color("trunk_color", {0.42f, 0.28f, 0.16f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    Variation vary(static_cast<std::uint32_t>(seed));
    MeshBuilder b(bark);
    const float trunk = (style == 0 ? 0.25f : 0.35f) * height;
    const float trunk_radius = std::min(0.12f * radius, 0.08f * height);
    // The trunk runs 20% past the height where the crown's space begins, so a cone crown covers
    // its top: at height 5 in style 0 it ends at 1.5 while the lowest cone starts at 1.25.
    const std::array<Vec2, 4> trunk_outline = {Vec2{0, 0}, Vec2{trunk_radius, 0}, Vec2{trunk_radius * 0.8f, trunk * 1.2f},
                                               Vec2{0, trunk * 1.2f}};
    add_revolved(b, ShapeFrame::along_y(), trunk_outline, 6);

    b.set_color(leaves);
    const float crown = height - trunk;
    if (style == 0) {
        // Gives 2 to 4 tiers. There must be at least two, because k below divides by tiers - 1.
        const int tiers = 2 + seed % 3;
        const float cone = 0.55f * crown;
        for (int t = 0; t < tiers; ++t) {
            const float k = static_cast<float>(t) / static_cast<float>(tiers - 1);
            const float shrink = t == 0 ? 1 : (1 - 0.45f * k) * (0.92f + 0.08f * vary.next());
            // At k = 1 the base sits one cone length below the top, so the last tip lands on the
            // full height: with height 5, 2.9375 + 2.0625 = 5.
            add_cone(b, {0, trunk + k * (crown - cone), 0}, radius * shrink, cone);
        }
    } else {
        const int clusters = 1 + seed % 3;
        // Capping at half the crown keeps the main blob's underside from dropping below the trunk
        // height.
        const float tall = std::min(radius, 0.5f * crown);
        add_blob(b, {0, height - tall, 0}, radius, tall);
        for (int c = 1; c < clusters; ++c) {
            const float side = c % 2 ? 1.0f : -1.0f;
            // A side blob is at most 0.58 of the radius and sits 0.4 off centre along x, so it
            // reaches 0.98 and stays within the main blob's width.
            const float r = radius * (0.5f + 0.08f * vary.next());
            add_blob(b, {side * 0.4f * radius, height - tall * 1.4f, 0.1f * radius * side}, r, std::min(r, tall) * 0.8f);
        }
    }
    return b.finish(offset);
}

}  // namespace dl
