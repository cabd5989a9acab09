#pragma once
// Writing pictures (screenshots, the desktop icon) as PNG files.
//
// A file is written safely: the picture goes to a temporary file created exclusively beside the
// target (never through a link or over something already there), which then replaces the
// target in one rename. A target that exists and is not a regular file (a folder, a device, a
// link) is refused, so nothing but a picture is ever replaced.
#include <cstdint>
#include <string>
#include <vector>

namespace dl {

// RGBA8 pixels, top row first, alpha kept. False with `error` saying why (one line, naming the
// file) when the file cannot be written.
bool write_png(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

// RGBA8 pixels whose first row is the bottom of the picture (as GL reads them), written opaque.
bool write_png_bottom_up(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string& error);

}  // namespace dl
