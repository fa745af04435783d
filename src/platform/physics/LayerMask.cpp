/*
 * Keeps one table of 32 layer names and answers lookups both ways, plus masks built from names.
 * The table is made on first use with the default names, and SetLayerName overwrites its entries.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/engine/Log.h"
#include "platform/engine/Statics.h"

namespace gx {
namespace {

std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[LayerMask::kVehicle] = "Vehicle";
    names[LayerMask::kDriftAssister] = "GX_DriftAssister";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        // The callback calls Names() itself, so it must not run until this initialiser has
        // finished; re-entering a static's initialisation is undefined.
        Statics::Register([] { Names() = DefaultNames(); });
        return DefaultNames();
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty query would match the first of them, layer 3
    // by default.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return IsValid(layer) ? Names()[layer] : std::string(); }

void LayerMask::SetLayerName(int layer, std::string name) {
    if (!IsValid(layer)) {
        Log::Error("LayerMask: layer ", layer, " is outside 0..31; name \"", name, "\" not set");
        return;
    }
    Names()[layer] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, and Bit(-1) is 0, so the mask stays as it was.
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace gx
