#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {

class Engine;
struct CameraView;

// Draws the scene's particles (ParticleBuffer) as soft round billboards facing the camera, in one
// instanced draw: smoke takes the scene's light, sparks glow.
class ParticleRenderer {
public:
    bool Init(std::string& error);
    void Shutdown();
    // Into the bound scene target, after the opaque scene; returns the draw calls made.
    int Draw(Engine& engine, const CameraView& view, Vector3 sunColor);

private:
    struct Instance {
        float position[3];
        float size;
        float color[4];
        float glow;
    };
    unsigned program_ = 0, vao_ = 0, corners_ = 0, instances_ = 0;
    int viewProjection_ = -1, right_ = -1, up_ = -1, light_ = -1;
    std::vector<Instance> scratch_;
};

}  // namespace gx
