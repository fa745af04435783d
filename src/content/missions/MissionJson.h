#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Math.h"

namespace gx::content {

// Field readers of the mission assets: false with `error` set when the field is there but malformed.
// ReadPoint wants the field; the others leave `out` as it is when the field is missing.
bool ReadPoint(const nlohmann::json& j, const char* key, Vector2& out, std::string& error);
bool ReadNumber(const nlohmann::json& j, const char* key, float& out, std::string& error);
bool ReadFlag(const nlohmann::json& j, const char* key, bool& out, std::string& error);

}  // namespace gx::content
