#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gx::json {

// Reads an optional field into `out`: an absent field keeps the default already in `out`; a field
// of the wrong type sets `error` and returns false.
template <class T>
bool Field(const nlohmann::json& object, const char* key, T& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        error = std::string("field \"") + key + "\" has the wrong type";
        return false;
    }
}

}  // namespace gx::json
