#pragma once

namespace gx {

// What one quality level costs the renderer. Level 0 draws at a lower resolution with few lights,
// coarse meshes and plain clouds and never shadows; 1 adds full resolution, more lights and shadows
// (unless the player turned the "Shadows" option off); 2 adds a finer shadow map with softer edges,
// more lights, softer clouds and multisampling (when "AntiAliasing" is on and the GPU has it).
struct QualityProfile {
    int level = 1;
    float resolutionScale = 1;
    int maxLocalLights = 8;
    int meshDetail = 1;
    bool shadows = false;
    int shadowMapSize = 0;
    float shadowDistance = 0;  // metres in front of the camera that receive shadows
    int shadowTaps = 0;        // 1 or 4 samples
    bool shadowFiltered = false;  // each sample blends four texels' tests
    int msaaSamples = 0;
    int cloudOctaves = 3;  // noise layers of the clouds: more is softer and dearer

    static constexpr int kMaxLocalLights = 16;

    static QualityProfile For(int level, bool shadowsOption, bool antiAliasingOption, int maxSamples);
};

}  // namespace gx
