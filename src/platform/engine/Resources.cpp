#include "platform/engine/Resources.h"

#include <cstdlib>
#include <fstream>

#include "platform/engine/Statics.h"

namespace gx {
namespace {

std::filesystem::path& assetsDir() {
    static std::filesystem::path dir = [] {
        // An empty variable counts as unset. The lambda runs once, so later changes to the
        // environment have no effect.
        if (const char* env = std::getenv("GX_ASSETS_DIR"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(GX_DEFAULT_ASSETS_DIR);
    }();
    return dir;
}

std::map<std::string, PrefabFactory>& prefabs() {
    static std::map<std::string, PrefabFactory> p;
    return p;
}

}  // namespace

void Resources::SetAssetsDir(std::filesystem::path dir) { assetsDir() = std::move(dir); }
const std::filesystem::path& Resources::AssetsDir() { return assetsDir(); }

std::map<Resources::Key, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<Key, std::shared_ptr<void>> cache;
    // Registers the reset on the first call only; the comma expression just yields a value to
    // initialise with.
    static bool registered = (Statics::Register([] { cache.clear(); }), true);
    (void)registered;
    return cache;
}

std::map<Resources::Key, std::function<std::shared_ptr<void>()>>& Resources::Factories() {
    static std::map<Key, std::function<std::shared_ptr<void>()>> f;
    return f;
}

void Resources::RegisterPrefab(const std::string& path, PrefabFactory factory) {
    // Registering the same path again replaces the earlier factory.
    prefabs()[path] = std::move(factory);
}

const PrefabFactory* Resources::FindPrefab(const std::string& path) {
    auto it = prefabs().find(path);
    return it == prefabs().end() ? nullptr : &it->second;
}

std::optional<nlohmann::json> Resources::ReadJson(const std::string& path, std::string& error) {
    std::filesystem::path file = assetsDir() / (path + ".json");
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    // The false argument turns parse exceptions off, so bad input comes back as a discarded value.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + " is not valid JSON";
        return std::nullopt;
    }
    return json;
}

void Resources::ClearCache() { Cache().clear(); }

int Resources::UnloadUnused() {
    int dropped = 0;
    for (auto it = Cache().begin(); it != Cache().end();) {
        if (it->second.use_count() == 1 && Factories().count(it->first)) {
            it = Cache().erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace gx
