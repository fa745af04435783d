#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace gx {

// How one level's map image lies over its world.
struct LevelMapSettings {
    Vector2 baseOffset;          // world x and z of the image's lower-left corner
    Vector2 realMapScale{1, 1};  // world size covered by the image in x and z
    std::string mapSprite;       // sprite name of the image
};

}  // namespace gx
