/*
 * Keeps preferences in a map that dies with the object. Reads go through Get, which gives the
 * default for a missing key or another type; setters replace value and type together, then call
 * CountWrite.
 */
#include "platform/prefs/MemoryPrefsStore.h"

namespace gx {

template <typename T>
T MemoryPrefsStore::Get(const std::string& key, const T& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if yields null when the variant holds another type, so GetFloat on a key stored as int 3
    // returns the default, not 3.0.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

int MemoryPrefsStore::GetInt(const std::string& key, int defaultValue) const {
    return Get<int>(key, defaultValue);
}

float MemoryPrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get<float>(key, defaultValue);
}

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get<std::string>(key, defaultValue);
}

void MemoryPrefsStore::CountWrite() {
    // Without a reason the counter stays at 0. Deletions do not pass through here.
    if (!notSavingReason_.empty()) ++unsavedWrites_;
}

void MemoryPrefsStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    CountWrite();
}

void MemoryPrefsStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    CountWrite();
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    CountWrite();
}

bool MemoryPrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void MemoryPrefsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

}  // namespace gx
