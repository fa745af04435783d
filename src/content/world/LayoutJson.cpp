/*
 * Reads colours and vectors from JSON objects into engine types. Each reader treats an absent key
 * as success and leaves the output alone. A present value goes through one shared check of array
 * length and element type, and lands in a local before it is copied out, so a malformed field
 * never half-overwrites the caller's default.
 */
#include "content/world/LayoutJson.h"

#include <cmath>

namespace gx::content {

namespace {

// `out` needs room for maxCount floats. A failure part way leaves the earlier elements written, so
// callers pass a scratch array.
bool Numbers(const nlohmann::json& j, size_t minCount, size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // A number too large for a float, such as 1e39, is refused here.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool ParseColor(const nlohmann::json& j, Color& out) {
    // Alpha starts at 1, so a three-number colour is opaque.
    float v[4] = {0, 0, 0, 1};
    if (!Numbers(j, 3, 4, v)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

bool ReadColor(const nlohmann::json& object, const char* key, Color& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (ParseColor(*it, out)) return true;
    error = std::string("field \"") + key + "\" must be [r, g, b] or [r, g, b, a]";
    return false;
}

bool ReadColors(const nlohmann::json& object, const char* key, std::vector<Color>& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // Replaces `out` only once the whole list has parsed; an empty list is valid and empties it.
    std::vector<Color> colors;
    bool ok = it->is_array();
    for (size_t i = 0; ok && i < it->size(); ++i) ok = ParseColor((*it)[i], colors.emplace_back());
    if (!ok) {
        error = std::string("field \"") + key + "\" must be a list of [r, g, b] colours";
        return false;
    }
    out = std::move(colors);
    return true;
}

bool ReadVector3(const nlohmann::json& object, const char* key, Vector3& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    float v[3];
    if (!Numbers(*it, 3, 3, v)) {
        error = std::string("field \"") + key + "\" must be [x, y, z]";
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadVector2(const nlohmann::json& object, const char* key, Vector2& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    float v[2];
    if (!Numbers(*it, 2, 2, v)) {
        error = std::string("field \"") + key + "\" must be [x, y]";
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

}  // namespace gx::content
