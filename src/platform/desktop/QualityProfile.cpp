#include "platform/desktop/QualityProfile.h"

#include <algorithm>

namespace gx {

QualityProfile QualityProfile::For(int level, bool shadowsOption, bool antiAliasingOption, int maxSamples) {
    QualityProfile p;
    p.level = std::clamp(level, 0, 2);
    switch (p.level) {
        case 0:
            p.resolutionScale = 0.6f;
            p.maxLocalLights = 4;
            p.meshDetail = 0;
            p.cloudOctaves = 2;
            break;
        case 1:
            p.resolutionScale = 1;
            p.maxLocalLights = 8;
            p.meshDetail = 1;
            p.shadows = shadowsOption;
            // A small map read one texel at a time: on a software rasteriser a blended lookup
            // costs as much again as the rest of the shading.
            p.shadowMapSize = 640;
            p.shadowDistance = 70;
            p.shadowTaps = 1;
            break;
        default:
            p.resolutionScale = 1;
            p.maxLocalLights = kMaxLocalLights;
            p.meshDetail = 2;
            p.cloudOctaves = 4;
            p.shadows = shadowsOption;
            p.shadowMapSize = 2048;
            p.shadowDistance = 110;
            p.shadowTaps = 4;
            p.shadowFiltered = true;
            p.msaaSamples = antiAliasingOption ? std::min(4, maxSamples) : 0;
            if (p.msaaSamples < 2) p.msaaSamples = 0;
            break;
    }
    if (!p.shadows) {
        p.shadowMapSize = 0;
        p.shadowDistance = 0;
        p.shadowTaps = 0;
        p.shadowFiltered = false;
    }
    return p;
}

}  // namespace gx
