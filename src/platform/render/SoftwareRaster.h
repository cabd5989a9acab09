#pragma once
// A small rasteriser on the CPU, for pictures made where there is no GL context (the desktop
// icon, drawn while the game is built). Flat-shaded triangles in their vertex colours, lit by
// one sun, depth tested, supersampled so edges come out smooth. Slow, and meant for small
// pictures only.
#include <cstdint>
#include <vector>

#include "content/Mesh.h"
#include "render/Matrix.h"

namespace dl {

class SoftwareRaster {
public:
    // The picture's size in pixels; each pixel is the mean of supersample x supersample samples.
    SoftwareRaster(int width, int height, int supersample = 4);

    // Draws the mesh placed by `model` as seen through `view_projection` (clip space as GL's).
    // The sun travels along `sun_direction`; faces turned away from it keep `ambient` of their
    // colour. Triangles reaching behind the eye are skipped.
    void draw(const Mesh& mesh, const Mat4& model, const Mat4& view_projection, Vec3 sun_direction, float ambient);

    // RGBA8, top row first, colour premultiplied by coverage: alpha is the share of the pixel
    // something was drawn on.
    std::vector<std::uint8_t> resolve() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_, ss_;
    int sample_width_, sample_height_;
    std::vector<Color> color_;  // alpha 0 where nothing was drawn
    std::vector<float> depth_;
};

}  // namespace dl
