#include "content/ui/IconSprites.h"

#include <utility>

#include "platform/ui/SpriteAtlas.h"

namespace gx::content {

void RegisterIconSprites(SpriteAtlas& atlas) {
    // Characters of the icon font (Font Awesome 4.7).
    const std::pair<const char*, char32_t> glyphs[] = {
        {icons::kHorn, 0xf0a1},             // bullhorn
        {icons::kSiren, 0xf028},            // volume-up
        {icons::kLights, 0xf0eb},           // lightbulb-o
        {icons::kPause, 0xf04c},            // pause
        {icons::kClock, 0xf017},            // clock-o
        {icons::kCheckpointArrow, 0xf062},  // arrow-up
        {icons::kFinishFlag, 0xf11e},       // flag-checkered
        {icons::kMapToggle, 0xf279},        // map
        {icons::kClose, 0xf00d},            // times
        {icons::kMapPlayer, 0xf124},        // location-arrow
        {icons::kMapGuest, 0xf124},
        {icons::kMapTarget, 0xf041},  // map-marker
    };
    for (const auto& [name, codepoint] : glyphs) atlas.SetGlyph(name, codepoint);
}

}  // namespace gx::content
