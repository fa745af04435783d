#pragma once

#include "platform/engine/EngineSystem.h"

namespace gx {

class Engine;

// The engine's graphics quality levels: 0 "Low", 1 "Medium", 2 "High". The level lasts until the process
// ends; each launch starts at kDefaultLevel. The desktop renderer reads it every frame: lower levels
// draw fewer lights, coarser meshes, no shadows and at a lower resolution.
class QualitySettings : public EngineSystem {
public:
    static constexpr int kLevelCount = 3;
    static constexpr int kDefaultLevel = 1;

    explicit QualitySettings(Engine&) {}

    int level() const { return level_; }
    // Clamped to 0..2.
    void SetLevel(int level);
    static const char* LevelName(int level);

    // The level of `engine`'s settings, or the default when nothing set one yet.
    static int LevelOf(Engine& engine);

private:
    int level_ = kDefaultLevel;
};

}  // namespace gx
