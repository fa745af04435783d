#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "platform/prefs/PrefsStore.h"

namespace gx {

// Preference store that lives only as long as the object: for tests and for a run whose profile
// file cannot be opened. Given a reason, every write counts as unsaved for that reason.
class MemoryPrefsStore final : public PrefsStore {
public:
    explicit MemoryPrefsStore(std::string notSavingReason = {})
        : notSavingReason_(std::move(notSavingReason)) {}

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;

    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::size_t Size() const { return values_.size(); }

    std::uint64_t UnsavedWrites() const override { return unsavedWrites_; }
    std::string UnsavedReason() const override { return notSavingReason_; }

private:
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;

    void CountWrite();

    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
    std::string notSavingReason_;
    std::uint64_t unsavedWrites_ = 0;
};

}  // namespace gx
