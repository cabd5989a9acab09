#include "render/PngFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace dl {

bool write_png_bottom_up(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string& error) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) {
        error = "the picture to write has no pixels";
        return false;
    }
    std::vector<std::uint8_t> top_down(rgba.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&top_down[row * static_cast<std::size_t>(y)], &rgba[row * static_cast<std::size_t>(height - 1 - y)], row);
    for (std::size_t i = 3; i < top_down.size(); i += 4) top_down[i] = 255;
    // Written beside the target first, so a failed write never leaves half a file under its name.
    const std::string partial = file + ".partial";
    errno = 0;
    if (!stbi_write_png(partial.c_str(), width, height, 4, top_down.data(), static_cast<int>(row))) {
        error = "cannot write " + file + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = "cannot write " + file + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace dl
