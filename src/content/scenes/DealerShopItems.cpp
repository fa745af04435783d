#include "content/scenes/DealerShopItems.h"

#include "platform/engine/JsonFields.h"
#include "platform/engine/Resources.h"

namespace gx::content {
namespace {

bool ReadItems(const nlohmann::json& j, const char* key, std::vector<GarageShopItems::Item>& out,
               std::string& error) {
    auto list = j.find(key);
    if (list == j.end()) return true;  // a kind the shop does not sell
    if (!list->is_array()) {
        error = std::string("\"") + key + "\" must be an array";
        return false;
    }
    for (const auto& entry : *list) {
        GarageShopItems::Item item;
        item.index = static_cast<int>(out.size());
        if (!entry.is_object()) {
            error = std::string("the entries of \"") + key + "\" must be objects";
            return false;
        }
        if (!json::Field(entry, "name", item.name, error) ||
            !json::Field(entry, "price", item.price, error) ||
            !json::Field(entry, "index", item.index, error))
            return false;
        if (item.price < 0 || item.index < 0) {
            error = std::string("a price or an index in \"") + key + "\" is negative";
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}

}  // namespace

GarageShopItems GarageShopItems::Load() {
    auto items = Resources::Load<GarageShopItems>(kResourceName);
    return items ? *items : GarageShopItems{};
}

std::optional<GarageShopItems> GarageShopItems::FromJson(const nlohmann::json& j, std::string& error) {
    GarageShopItems s;
    if (!ReadItems(j, "spoilers", s.spoilers, error) || !ReadItems(j, "neon", s.neon, error) ||
        !ReadItems(j, "exhausts", s.exhausts, error) || !ReadItems(j, "decals", s.decals, error) ||
        !ReadItems(j, "sirens", s.sirens, error) ||
        !ReadItems(j, "externalLights", s.externalLights, error) ||
        !ReadItems(j, "bullbars", s.bullbars, error))
        return std::nullopt;
    return s;
}

}  // namespace gx::content
