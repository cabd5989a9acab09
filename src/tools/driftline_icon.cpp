// Draws Driftline's desktop icon with the game's own car-part generators: the first car, seen
// from its front corner on a strip of road, on a rounded tile. Made while the game is built, so
// no picture is kept in the sources.
//   driftline_icon SIZE FILE.png
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "content/MeshGenerators.h"
#include "render/Matrix.h"
#include "render/PngFile.h"
#include "render/SoftwareRaster.h"

namespace {

using dl::Json;

// The first car's body, as its template gives it.
Json car_part(const char* generator, const char* color) {
    return {{"generator", generator}, {"color", color},        {"length", 3.9},     {"width", 1.74},
            {"height", 1.42},         {"cabin_height", 0.6},  {"cabin_length", 2.0}, {"cabin_offset", -0.3},
            {"nose_shape", 0},        {"tail_shape", 2}};
}

void draw(dl::SoftwareRaster& raster, const Json& recipe, const dl::Mat4& model, const dl::Mat4& view_projection) {
    const auto mesh = dl::MeshGenerators::instance().make(recipe);
    raster.draw(*mesh, model, view_projection, dl::Vec3{0.4f, -1.0f, 0.5f}.normalized(), 0.45f);
}

void draw_scene(dl::SoftwareRaster& raster) {
    const dl::Vec3 eye{-4.6f, 2.4f, 5.2f};
    const dl::Vec3 target{0.0f, -0.35f, 0.1f};
    const dl::Mat4 view = dl::view_matrix(eye, dl::look_rotation((target - eye).normalized()));
    const dl::Mat4 view_projection = dl::perspective_matrix(40, 1, 0.5f, 50) * view;
    const dl::Mat4 at_origin = dl::Mat4::identity();

    const float ground = -0.71f - 0.1f;  // the tyres stand a little below the body
    draw(raster, {{"generator", "box"}, {"size", {3.2, 0.04, 9.0}}, {"color", "#3A3D44"}},
         dl::trs_matrix({0, ground - 0.02f, 0}, dl::Quat::identity(), dl::Vec3::one()), view_projection);
    for (float z : {-3.6f, -1.2f, 1.2f, 3.6f})
        draw(raster, {{"generator", "box"}, {"size", {0.12, 0.05, 1.0}}, {"color", "#F2D14B"}},
             dl::trs_matrix({1.9f, ground - 0.02f, z}, dl::Quat::identity(), dl::Vec3::one()), view_projection);
    draw(raster, car_part("car_body", "#1F4FA8"), at_origin, view_projection);
    draw(raster, car_part("car_glass", "#1A2A3A"), at_origin, view_projection);
    draw(raster, car_part("car_lamps", "#FFF4DA"), at_origin, view_projection);
    const Json wheel{{"generator", "wheel"}, {"radius", 0.31}, {"width", 0.22}, {"rim_radius", 0.205}, {"color", "#D8DCE2"}};
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.25f, 1.3f})
            draw(raster, wheel,
                 dl::trs_matrix({x, ground + 0.31f, z}, dl::quat_from_euler(0, x < 0 ? 180.0f : 0.0f, 0), dl::Vec3::one()),
                 view_projection);
}

// A rounded tile from warm orange at the top to dusk purple at the bottom, with the drawing over
// it; outside the tile the icon is clear.
std::vector<std::uint8_t> compose(int size, const std::vector<std::uint8_t>& drawing) {
    std::vector<std::uint8_t> out(drawing.size());
    const float s = static_cast<float>(size);
    const float radius = 0.2f * s, inset = 0.03f * s;
    const dl::Color top{0.98f, 0.62f, 0.26f}, bottom{0.33f, 0.16f, 0.42f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Distance outside the rounded square, for a one-pixel soft edge.
            const float qx = std::max(std::abs(px - s / 2) - (s / 2 - inset - radius), 0.0f);
            const float qy = std::max(std::abs(py - s / 2) - (s / 2 - inset - radius), 0.0f);
            const float outside = std::hypot(qx, qy) - radius;
            const float mask = std::clamp(0.5f - outside, 0.0f, 1.0f);
            const dl::Color tile = dl::lerp(top, bottom, py / s);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            const float a = static_cast<float>(drawing[i + 3]) / 255.0f;
            const float rgb[3] = {tile.r, tile.g, tile.b};
            for (int c = 0; c < 3; ++c) {
                const float v = static_cast<float>(drawing[i + c]) / 255.0f + rgb[c] * (1 - a);
                out[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
            out[i + 3] = static_cast<std::uint8_t>(std::lround(mask * 255.0f));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view size_text = argc == 3 ? argv[1] : "";
    const auto parsed = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
    if (argc != 3 || parsed.ec != std::errc() || parsed.ptr != size_text.data() + size_text.size() || size < 16 || size > 1024) {
        std::cerr << "usage: driftline_icon SIZE FILE.png   (SIZE in pixels, 16 to 1024)\n";
        return 2;
    }
    try {
        dl::SoftwareRaster raster(size, size, 4);
        draw_scene(raster);
        std::string error;
        if (!dl::write_png(argv[2], size, size, compose(size, raster.resolve()), error)) {
            std::cerr << "driftline_icon: " << error << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "driftline_icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
