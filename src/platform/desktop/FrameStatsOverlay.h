#pragma once

#include <array>
#include <cstdint>

namespace gx {

struct RenderStats;

// The frame-time read-out (toggled with F3): frame time and rate over the last second, and what the
// renderer drew. Drawn with Dear ImGui inside the UI pass.
class FrameStatsOverlay {
public:
    bool visible = false;

    // Time between two presented frames.
    void RecordFrame(double seconds);
    double averageMilliseconds() const;
    double worstMilliseconds() const;
    void Draw(const RenderStats& stats) const;

private:
    static constexpr int kSamples = 120;
    std::array<double, kSamples> samples_{};
    int count_ = 0, next_ = 0;
};

}  // namespace gx
