#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace gx {

class SpriteAtlas;

// The sprite atlas's images as OpenGL textures for the UI, uploaded on first use and again whenever
// an image's pixels change. Needs the window's GL context.
class UiTextureCache {
public:
    explicit UiTextureCache(const SpriteAtlas& atlas) : atlas_(atlas) {}
    ~UiTextureCache() { Clear(); }
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // The texture of the sprite `name`, 0 when the atlas has no image of that name.
    unsigned Texture(const std::string& name);
    void Clear();

private:
    struct Entry {
        unsigned texture = 0;
        std::uint64_t version = 0;
    };
    const SpriteAtlas& atlas_;
    std::map<std::string, Entry> entries_;
};

}  // namespace gx
