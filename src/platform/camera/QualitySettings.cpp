/*
 * Keeps the stored level in range and names levels, where an index out of range gives an empty
 * string instead of being clamped.
 */
#include "platform/camera/QualitySettings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace gx {

void QualitySettings::SetLevel(int level) {
    // 7 becomes 2 and -3 becomes 0.
    level_ = level < 0 ? 0 : level >= kLevelCount ? kLevelCount - 1 : level;
}

const char* QualitySettings::LevelName(int level) {
    static const char* const kNames[kLevelCount] = {"Low", "Medium", "High"};
    return level >= 0 && level < kLevelCount ? kNames[level] : "";
}

int QualitySettings::LevelOf(Engine& engine) {
    auto* settings = engine.FindSystem<QualitySettings>();
    return settings ? settings->level() : kDefaultLevel;
}

}  // namespace gx
