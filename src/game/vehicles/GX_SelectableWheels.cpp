#include "game/vehicles/GX_SelectableWheels.h"

#include "platform/engine/JsonFields.h"
#include "platform/engine/Resources.h"

namespace gx {

const Wheels* GX_SelectableWheels::At(int index) const {
    if (index < 0 || index >= static_cast<int>(wheels.size())) return nullptr;
    return &wheels[static_cast<std::size_t>(index)];
}

std::shared_ptr<GX_SelectableWheels> GX_SelectableWheels::Instance() {
    return Resources::Load<GX_SelectableWheels>(kResourceName);
}

std::optional<GX_SelectableWheels> GX_SelectableWheels::FromJson(const nlohmann::json& j,
                                                                 std::string& error) {
    auto list = j.find("wheels");
    if (list == j.end() || !list->is_array()) {
        error = "\"wheels\" must be an array";
        return std::nullopt;
    }
    GX_SelectableWheels asset;
    for (const auto& entry : *list) {
        Wheels w;
        if (!entry.is_object()) {
            error = "wheel entries must be objects";
            return std::nullopt;
        }
        if (!json::Field(entry, "wheel", w.wheel, error) || !json::Field(entry, "price", w.price, error))
            return std::nullopt;
        if (w.wheel.empty()) {
            error = "a wheel entry names no wheel model";
            return std::nullopt;
        }
        asset.wheels.push_back(std::move(w));
    }
    return asset;
}

}  // namespace gx
