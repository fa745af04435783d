/*
 * Keeps the last 120 frame times in a ring and shows their average and worst beside the renderer's
 * counters. RecordFrame fills the ring whether or not the panel is visible. Draw reads it and has
 * to run inside an ImGui frame.
 */
#include "platform/desktop/FrameStatsOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "platform/camera/QualitySettings.h"
#include "platform/desktop/GlRenderer.h"

namespace gx {

void FrameStatsOverlay::RecordFrame(double seconds) {
    samples_[next_] = seconds;
    next_ = (next_ + 1) % kSamples;
    // Slots fill from 0 upwards, so the first count_ entries are the valid ones before and after
    // the ring wraps. Their order does not matter to an average or a maximum.
    count_ = std::min(count_ + 1, kSamples);
}

double FrameStatsOverlay::averageMilliseconds() const {
    if (count_ == 0) return 0;
    double sum = 0;
    for (int i = 0; i < count_; ++i) sum += samples_[i];
    return sum / count_ * 1000.0;
}

double FrameStatsOverlay::worstMilliseconds() const {
    double worst = 0;
    for (int i = 0; i < count_; ++i) worst = std::max(worst, samples_[i]);
    return worst * 1000.0;
}

void FrameStatsOverlay::Draw(const RenderStats& stats) const {
    if (!visible) return;
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                             ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("##frame-stats", nullptr, flags)) {
        double ms = averageMilliseconds();
        ImGui::Text("%.2f ms  (%.0f fps)  worst %.1f ms", ms, ms > 0 ? 1000.0 / ms : 0.0,
                    worstMilliseconds());
        const QualityProfile& q = stats.profile;
        ImGui::Text("quality %d %s  %dx%d%s%s", q.level, QualitySettings::LevelName(q.level),
                    stats.sceneWidth, stats.sceneHeight, q.msaaSamples ? "  MSAA" : "",
                    q.shadows ? "  shadows" : "");
        ImGui::Text("shapes %d drawn %d  draws %d  lights %d  casters %d", stats.shapes, stats.drawn,
                    stats.drawCalls, stats.localLights, stats.shadowCasters);
    }
    // ImGui needs End after Begin even when Begin returned false.
    ImGui::End();
}

}  // namespace gx
