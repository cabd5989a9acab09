/*
 * Turns triangles into a grid of colour and depth samples, finer than the picture, then averages
 * that grid down to pixels. Successive draw() calls test against and update the same two buffers,
 * which are filled once in the constructor, so meshes drawn into one object hide each other
 * correctly in any order. resolve() reads the samples without changing them, so more can be drawn
 * afterwards.
 */
#include "render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

struct Sample {
    float x, y, z;
};

// Twice the signed area of triangle a, b, (x, y); the sign tells the side of a-b the point is on.
// With a (0,0), b (4,0) and point (0,3) it gives 12, for an area of 6.
float edge(const Sample& a, const Sample& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Clip-space w of a point, to tell what lies in front of the eye.
float clip_w(const Mat4& m, Vec3 p) { return m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3); }

}  // namespace

// The initialisers build on one another in the order the members are declared: sizes, then sample
// sizes, then the buffers. Depth starts at 1, the far plane.
SoftwareRaster::SoftwareRaster(int width, int height, int supersample)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      ss_(std::max(supersample, 1)),
      sample_width_(width_ * ss_),
      sample_height_(height_ * ss_),
      color_(static_cast<std::size_t>(sample_width_) * static_cast<std::size_t>(sample_height_), Color::clear()),
      depth_(color_.size(), 1.0f) {}

void SoftwareRaster::draw(const Mesh& mesh, const Mat4& model, const Mat4& view_projection, Vec3 sun_direction, float ambient) {
    const Mat4 to_clip = view_projection * model;
    const Vec3 towards_sun = (-sun_direction).normalized();
    // One or two leftover indices at the end are ignored, and at() throws on an index outside the
    // vertices.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex* v[3] = {&mesh.vertices.at(mesh.indices[i]), &mesh.vertices.at(mesh.indices[i + 1]),
                              &mesh.vertices.at(mesh.indices[i + 2])};
        Sample s[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            // Nothing is clipped at the eye, so a single vertex with w this small drops the whole
            // triangle.
            if (clip_w(to_clip, v[k]->position) <= 1e-4f) behind = true;
            const Vec3 ndc = transform_point(to_clip, v[k]->position);
            // Y is flipped so that row 0 is the top: ndc.y of 1 maps to 0, and -1 to
            // sample_height_.
            s[k] = {(ndc.x + 1) * 0.5f * static_cast<float>(sample_width_), (1 - ndc.y) * 0.5f * static_cast<float>(sample_height_), ndc.z};
        }
        if (behind) continue;
        const float area = edge(s[0], s[1], s[2].x, s[2].y);
        // A triangle seen edge-on covers nothing, and its area is the divisor of the weights
        // below.
        if (std::abs(area) < 1e-9f) continue;
        const Vec3 normal = transform_vector(model, v[0]->normal).normalized();
        // With ambient 0.3 and a dot product of 0.5, the light is 0.3 + 0.7 * 0.5 = 0.65.
        const float light = ambient + (1 - ambient) * std::max(0.0f, dot(normal, towards_sun));
        // Alpha 1 marks the sample as covered; the vertex's own alpha is not used.
        const Color shade{v[0]->color.r * light, v[0]->color.g * light, v[0]->color.b * light, 1};

        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        const int x1 = std::min(sample_width_ - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        const int y1 = std::min(sample_height_ - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Barycentric weights; both windings are drawn, the depth test sorts them out.
                const float w0 = edge(s[1], s[2], px, py) / area;
                const float w1 = edge(s[2], s[0], px, py) / area;
                // The weights sum to 1, so the third needs no edge of its own.
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Depth after the perspective divide is linear across the screen, so plain weights
                // suffice.
                const float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(sample_width_) + static_cast<std::size_t>(x);
                // On equal depth the earlier triangle stays, and anything at or past the far plane
                // fails against the initial 1.
                if (z < -1 || z >= depth_[at]) continue;
                depth_[at] = z;
                color_[at] = shade;
            }
        }
    }
}

std::vector<std::uint8_t> SoftwareRaster::resolve() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    const float samples = static_cast<float>(ss_ * ss_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Color sum = Color::clear();
            for (int sy = 0; sy < ss_; ++sy)
                for (int sx = 0; sx < ss_; ++sx) {
                    const Color& c = color_[static_cast<std::size_t>(y * ss_ + sy) * static_cast<std::size_t>(sample_width_) +
                                            static_cast<std::size_t>(x * ss_ + sx)];
                    sum = sum + Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
                }
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
            // The divisor counts empty samples too: with 4 of 16 samples pure red, red and alpha
            // are both 0.25, stored as 64.
            p[0] = to_byte(sum.r / samples);
            p[1] = to_byte(sum.g / samples);
            p[2] = to_byte(sum.b / samples);
            p[3] = to_byte(sum.a / samples);
        }
    }
    return out;
}

}  // namespace dl
