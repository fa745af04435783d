/*
 * Stores images and glyph codepoints in two separate maps by name, where storing a name again
 * replaces its entry.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/engine/Log.h"

namespace gx {

bool SpriteAtlas::SetTexture(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
    // Widening width to size_t keeps the multiplication out of int; a 2x2 image needs exactly 16
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("sprite \"", name, "\": ", width, "x", height, " does not match ", rgba.size(), " bytes");
        return false;
    }
    Texture& t = textures_[name];
    t.width = width;
    t.height = height;
    t.rgba = std::move(rgba);
    // One counter serves all names, so each stored image gets a number not used before.
    t.version = nextVersion_++;
    return true;
}

const SpriteAtlas::Texture* SpriteAtlas::FindTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

void SpriteAtlas::SetGlyph(const std::string& name, char32_t codepoint) { glyphs_[name] = codepoint; }

char32_t SpriteAtlas::FindGlyph(const std::string& name) const {
    auto it = glyphs_.find(name);
    return it == glyphs_.end() ? 0 : it->second;
}

}  // namespace gx
