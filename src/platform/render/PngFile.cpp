/*
 * Encodes RGBA pixels as a PNG in memory and puts the result in place of the target file in one
 * step. Both entry points check the buffer size; the bottom-up one also flips the rows and makes
 * the picture opaque before handing over to the other. The bytes go to a temporary file beside the
 * target, which is renamed over it only after being fully written and closed, so a failed save
 * leaves an existing picture as it was. Failures return false with a message in error.
 */
#include "render/PngFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace dl {
namespace {

// Temporary names tried beside the target: a stale one left by a crash, or anything someone put
// there, is skipped and left alone.
constexpr int kTemporaryNames = 100;

// The encoder may hand over its output in several pieces, so each is appended to the vector passed
// as context.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::string reason(int err, const std::string& file) {
    // The open that fails is one that creates the file, so a missing entry here points to the
    // folder and not the file.
    if (err == ENOENT) {
        const auto folder = std::filesystem::path(file).parent_path();
        return "the folder " + (folder.empty() ? std::string(".") : folder.string()) + " does not exist";
    }
    return std::strerror(err);
}

// A target that is there must be a plain file: renaming over a folder, a device node or a link
// would replace something that is not a picture.
bool target_may_be_replaced(const std::string& file, std::string& error) {
    struct stat st{};
    // lstat looks at a link itself, where stat would follow it and report the file behind it.
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;  // a new file (a missing folder shows when creating)
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    error = "cannot write " + file + ": it exists and is not a regular file";
    return false;
}

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may accept only part of the data, so the loop continues from what was taken. An
        // interrupted call is retried, and a result of zero counts as failure so the loop cannot
        // spin forever.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool replace_file(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
    // Must start empty, because the rename step below uses an empty message to tell a failed
    // rename from a refused target.
    error.clear();
    if (!target_may_be_replaced(file, error)) return false;
    std::string partial;
    int fd = -1;
    for (int i = 0; i < kTemporaryNames && fd < 0; ++i) {
        partial = file + ".partial" + (i == 0 ? std::string() : std::to_string(i));
        // O_EXCL makes the open fail with EEXIST if the name is taken, which moves the loop on to
        // the next one: .partial, .partial1 and so on up to .partial99. Any other error ends the
        // attempt. Staying in the target's folder also keeps the later rename within one
        // directory.
        fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = "cannot write " + file + ": " + reason(errno, file);
            return false;
        }
    }
    if (fd < 0) {
        error = "cannot write " + file + ": " + file + ".partial and its numbered variants are all taken";
        return false;
    }
    const bool written = write_all(fd, bytes);
    // Saved at once because close may overwrite errno. If the write succeeded, the message below
    // uses the errno left by close instead.
    const int write_errno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + file + ": " + std::strerror(written ? errno : write_errno);
        ::unlink(partial.c_str());
        return false;
    }
    // Checked again: the target may have changed while the picture was written.
    if (!target_may_be_replaced(file, error) || ::rename(partial.c_str(), file.c_str()) != 0) {
        if (error.empty()) error = "cannot write " + file + ": " + std::strerror(errno);
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool write_png(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The sign checks come first, since a negative width would wrap to a huge row size. A 2 by 3
    // picture has rows of 8 bytes and needs exactly 24.
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) {
        error = "cannot write " + file + ": the picture has no pixels";
        return false;
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(append_bytes, &png, width, height, 4, rgba.data(), static_cast<int>(row)) || png.empty()) {
        error = "cannot write " + file + ": the picture could not be encoded";
        return false;
    }
    return replace_file(file, png, error);
}

bool write_png_bottom_up(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string& error) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Checked here as well as in write_png, because the flip below indexes rows by these sizes
    // before that function runs.
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) {
        error = "cannot write " + file + ": the picture has no pixels";
        return false;
    }
    std::vector<std::uint8_t> top_down(rgba.size());
    // Row 0 of the output takes the last input row; with three rows the sources are 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&top_down[row * static_cast<std::size_t>(y)], &rgba[row * static_cast<std::size_t>(height - 1 - y)], row);
    // Every fourth byte from index 3 is alpha; setting it to 255 discards whatever transparency
    // the source pixels carried.
    for (std::size_t i = 3; i < top_down.size(); i += 4) top_down[i] = 255;
    return write_png(file, width, height, top_down, error);
}

}  // namespace dl
