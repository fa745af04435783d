#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gx {

class Engine;
struct CameraView;

// Draws the tyre marks (SkidMarkBuffer) as one mesh that lives on the GPU: each frame only the quads
// written since the last one are copied in, and the fading is worked out in the shader.
class SkidMarkRenderer {
public:
    bool Init(std::string& error);
    void Shutdown();
    // Into the bound scene target, after the opaque scene; returns the draw calls made.
    int Draw(Engine& engine, const CameraView& view);

private:
    struct Vertex {
        float position[3];
        float strength;
        float born;  // seconds of the engine clock
    };
    void Upload(const class SkidMarkBuffer& marks);

    unsigned program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
    int viewProjection_ = -1, time_ = -1, hold_ = -1, fade_ = -1;
    uint64_t uploaded_ = 0;  // quads copied so far, by the buffer's count
    uint32_t generation_ = 0;
    std::vector<Vertex> scratch_;
};

}  // namespace gx
