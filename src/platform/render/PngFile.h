#pragma once
// Writing screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace dl {

// Writes RGBA8 pixels whose first row is the bottom of the picture (as GL reads them) to a PNG,
// opaque. False with `error` saying why when the file cannot be written.
bool write_png_bottom_up(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string& error);

}  // namespace dl
