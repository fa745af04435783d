#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gx {

// The pictures that sprite names stand for: RGBA images the game makes itself (the minimap) and icon
// glyphs of the icon font. It holds plain data, so it lives headless too; the desktop presenter
// uploads the images and draws the glyphs. A name without an entry draws as its image's colour.
class SpriteAtlas {
public:
    struct Texture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
        std::uint64_t version = 0;       // changes whenever the pixels are replaced
    };

    // False (and nothing stored) when the size does not match the pixels.
    bool SetTexture(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    const Texture* FindTexture(const std::string& name) const;

    // `codepoint` is a character of the icon font.
    void SetGlyph(const std::string& name, char32_t codepoint);
    // 0 when the name has no glyph.
    char32_t FindGlyph(const std::string& name) const;
    const std::map<std::string, char32_t>& glyphs() const { return glyphs_; }

private:
    std::map<std::string, Texture> textures_;
    std::map<std::string, char32_t> glyphs_;
    std::uint64_t nextVersion_ = 1;
};

}  // namespace gx
