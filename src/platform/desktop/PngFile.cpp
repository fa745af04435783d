/*
 * Turns a block of RGBA bytes into a PNG on disk, checking the arguments and creating the folder
 * first; failure comes back as false with a message in the caller's string.
 */
#include "platform/desktop/PngFile.h"

#include <filesystem>
#include <system_error>

// The writer's functions stay private to this file: no clash with the system's stb library.
#define STB_IMAGE_WRITE_STATIC
#define STBIWDEF static inline
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace gx {

bool PngFile::Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
                    std::string& error) {
    if (path.empty()) return error = "no file name given", false;
    // The cast comes first so the whole product is computed in size_t rather than int. A 2 by 3
    // picture needs 24 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return error = "no picture to save", false;
    std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return error = "cannot create " + file.parent_path().string() + ": " + ec.message(), false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return error = "cannot write " + path, false;
    return true;
}

}  // namespace gx
