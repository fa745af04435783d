#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/engine/Log.h"

namespace gx {

class Engine;
class GameObject;

using PrefabFactory = std::function<GameObject*(Engine&)>;

// Loads resources by name: settings assets parsed from assets/<path>.json, prefabs (factories
// registered by the content layer) and any other typed resource a factory is registered for.
// Each resource is loaded once and cached for the run.
//
// An asset type T declares `static constexpr const char* kAssetType` (the "type" its JSON must
// carry) and `static std::optional<T> FromJson(const nlohmann::json&, std::string& error)`.
class Resources {
public:
    static void SetAssetsDir(std::filesystem::path dir);
    static const std::filesystem::path& AssetsDir();

    // Null when the resource is missing or of another type; a miss is not cached, so a later
    // call tries again.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);

    template <class T>
    static void Register(const std::string& path, std::function<std::shared_ptr<T>()> factory) {
        Factories()[{path, std::type_index(typeid(T))}] = [factory] {
            return std::shared_ptr<void>(factory());
        };
    }

    static void RegisterPrefab(const std::string& path, PrefabFactory factory);
    static const PrefabFactory* FindPrefab(const std::string& path);

    static std::optional<nlohmann::json> ReadJson(const std::string& path, std::string& error);
    static void ClearCache();
    // Drops the cached resources that code can make again (registered factories) and that nothing
    // holds any more; returns how many. Assets read from files stay: they may carry the run's state.
    static int UnloadUnused();

private:
    using Key = std::pair<std::string, std::type_index>;
    static std::map<Key, std::shared_ptr<void>>& Cache();
    static std::map<Key, std::function<std::shared_ptr<void>()>>& Factories();
};

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    Key key{path, std::type_index(typeid(T))};
    if (auto it = Cache().find(key); it != Cache().end()) return std::static_pointer_cast<T>(it->second);
    std::shared_ptr<T> loaded;
    if (auto f = Factories().find(key); f != Factories().end()) {
        loaded = std::static_pointer_cast<T>(f->second());
    } else if constexpr (requires(const nlohmann::json& j, std::string& e) {
                             T::kAssetType;
                             T::FromJson(j, e);
                         }) {
        std::string error;
        auto json = ReadJson(path, error);
        if (json) {
            auto type = json->find("type");
            if (type == json->end() || !type->is_string() || type->get<std::string>() != T::kAssetType) {
                error = "is not a " + std::string(T::kAssetType) + " asset";
            } else if (auto parsed = T::FromJson(*json, error)) {
                loaded = std::make_shared<T>(std::move(*parsed));
            }
        }
        if (!loaded) Log::Error("resource \"", path, "\": ", error);
    }
    if (loaded) Cache()[key] = loaded;
    return loaded;
}

}  // namespace gx
