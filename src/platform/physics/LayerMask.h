#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gx {

// The 32 physics layers: their names (project data, set at boot) and masks built from them.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr uint32_t kNothing = 0;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kVehicle = 8;  // every drivable car's body
    static constexpr int kDriftAssister = 9;
    // What a ray sees unless told otherwise: every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
    static bool IsValid(int layer) { return layer >= 0 && layer < kLayerCount; }

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or invalid layer.
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // Unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace gx
