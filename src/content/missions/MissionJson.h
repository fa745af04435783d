#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx::content {

// Field readers of the mission assets: false with `error` set when the field is there but malformed.
// ReadPoint wants the field; the others leave `out` as it is when the field is missing.
bool ReadPoint(const nlohmann::json& j, const char* key, Vector2& out, std::string& error);
bool ReadNumber(const nlohmann::json& j, const char* key, float& out, std::string& error);
bool ReadFlag(const nlohmann::json& j, const char* key, bool& out, std::string& error);

// Reads the list `key` ("missions", "runs") entry by entry with `readOne(entry, item, error)`; the
// first bad entry stops it, its error saying which entry (`what` N) it was.
template <class T, class ReadOne>
bool ReadList(const nlohmann::json& j, const char* key, const char* what, std::vector<T>& out, ReadOne readOne,
              std::string& error) {
    auto list = j.find(key);
    if (list == j.end() || !list->is_array()) {
        error = std::string("needs a \"") + key + "\" list";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        T item;
        if (!readOne((*list)[i], item, error)) {
            error = std::string(what) + " " + std::to_string(i) + " " + error;
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}

}  // namespace gx::content
