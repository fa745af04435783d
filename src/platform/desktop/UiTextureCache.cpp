/*
 * Maps a sprite name to an OpenGL texture id. The stored version decides whether a call returns at
 * once or uploads again, and an upload reuses the id, so one handed out earlier keeps working
 * until Clear.
 */
#include "platform/desktop/UiTextureCache.h"

#include <glad/gl.h>

#include "platform/ui/SpriteAtlas.h"

namespace gx {

unsigned UiTextureCache::Texture(const std::string& name) {
    const SpriteAtlas::Texture* image = atlas_.FindTexture(name);
    if (!image) return 0;
    // Reached only when the atlas has the image, so unknown names leave no entry behind.
    Entry& e = entries_[name];
    if (e.texture && e.version == image->version) return e.texture;
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of four-byte pixels are multiples of 4, so this alignment adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);  // the navigator shows the map smaller than its pixels
    e.version = image->version;
    return e.texture;
}

void UiTextureCache::Clear() {
    for (auto& [name, e] : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
    entries_.clear();
}

}  // namespace gx
