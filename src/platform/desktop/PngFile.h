#pragma once

#include <string>
#include <vector>

namespace gx {

// Writes RGBA pixels (rows top first) as a PNG file, creating its folder when missing.
class PngFile {
public:
    static bool Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
                      std::string& error);
};

}  // namespace gx
