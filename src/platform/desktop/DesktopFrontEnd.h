#pragma once

#include <memory>
#include <string>

namespace gx {

class Engine;

struct DesktopOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// The desktop presentation of the engine: SDL2 window, OpenGL renderer, UI presenter, input devices and
// the sound device. The app calls PumpEvents, then engine.Advance, then Present, once a frame.
class DesktopFrontEnd {
public:
    explicit DesktopFrontEnd(Engine& engine);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Opens the window, the GL context, ImGui, the audio device; installs the renderer as the
    // engine's Render stage and the SDL audio device into the platform's audio mixer (when it exists).
    bool Open(const DesktopOptions& options, std::string& error);
    // Polls SDL events into Platform input and the UI; false once the player closed the window.
    bool PumpEvents();
    // Finishes the frame (UI draw, swap). Called right after engine.Advance().
    void Present();
    bool SaveScreenshot(const std::string& pngPath, std::string& error);  // the last presented frame
    // What the last frame's scene cost the renderer; null before the window is open.
    const struct RenderStats* renderStats() const;
    void Close();

private:
    struct State;
    void OpenAudio();
    Engine& engine_;
    std::unique_ptr<State> state_;
};

}  // namespace gx
