#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace gx {

// Persistent key-value store holding every saved value of the game. Each key holds one value of one
// type (int, float or string); a set replaces both. A get of another type than the stored one, or of
// an absent key, returns the default, and a read never writes.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    // Runs `change`, made of this store's reads and writes, as one step: its writes are saved
    // together or not at all, and no other writer comes in between. False when they were not saved.
    virtual bool Atomically(const std::function<void()>& change) {
        change();
        return true;
    }
    // How many writes so far did not reach the saved profile, and why the last one did not.
    virtual std::uint64_t UnsavedWrites() const { return 0; }
    virtual std::string UnsavedReason() const { return {}; }
};

}  // namespace gx
