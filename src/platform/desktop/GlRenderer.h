#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/QualityProfile.h"

namespace gx {

class Engine;

// What the last frame cost, for the frame-time read-out.
struct RenderStats {
    int shapes = 0;  // active shapes in the scene
    int drawn = 0;   // shapes inside the view
    int drawCalls = 0;
    int triangles = 0;  // submitted by the scene's shape draws, shadow pass included
    int localLights = 0;
    int shadowCasters = 0;
    int sceneWidth = 0, sceneHeight = 0;
    QualityProfile profile;
};

// The OpenGL 3.3 core renderer: draws the main camera's view of every active Shape, lit by the sun and
// the nearest point and spot lights (lamps, headlights, siren lights: any enabled Light component),
// with the sun's shadows and fog out to the camera's far plane. A scene with a SkyController gets its
// hour's sky (sun or moon, stars, clouds), ambient light and fog colour; other scenes a plain dome in
// the camera's background colour. The scene goes into an off-screen target at the quality level's
// resolution, then onto the frame picture that the UI is drawn over and that screenshots read.
// Needs a current GL context with the loader initialised.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;

    bool Init(std::string& error);
    void Shutdown();

    // Draws the scene for a window of `width` x `height` pixels.
    void RenderScene(Engine& engine, int width, int height);
    // Puts the scene onto the frame picture and leaves that bound for the UI.
    void BeginFramePicture();
    // Shows the frame picture in the window (the caller swaps).
    void PresentFramePicture();
    // The frame picture as RGBA rows, top row first.
    bool ReadFramePicture(std::vector<unsigned char>& rgba, int& width, int& height);

    const RenderStats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gx
