#include "content/missions/MissionJson.h"

#include <cmath>

namespace gx::content {

bool ReadPoint(const nlohmann::json& j, const char* key, Vector2& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number()) {
        error = std::string("\"") + key + "\" must be [x, z]";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<float>())) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadFlag(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace gx::content
