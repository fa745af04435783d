#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx::content {

// Colours and vectors in layout files are arrays of numbers: [r, g, b] or [r, g, b, a]; [x, y, z].
// An absent field keeps the default; a malformed one sets `error` and returns false.
bool ReadColor(const nlohmann::json& object, const char* key, Color& out, std::string& error);
bool ReadColors(const nlohmann::json& object, const char* key, std::vector<Color>& out, std::string& error);
bool ReadVector3(const nlohmann::json& object, const char* key, Vector3& out, std::string& error);
bool ReadVector2(const nlohmann::json& object, const char* key, Vector2& out, std::string& error);

}  // namespace gx::content
