#pragma once

#include <memory>
#include <string>

#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gx {

// Preference store kept in one SQLite file per profile. Every set is its own committed transaction
// (WAL, synchronous=FULL), so a value survives a crash or a power cut as soon as the call returns.
// Run-time failures (disk full, file locked by another process) are logged to stderr; a failed read
// returns the default and a failed write leaves the previous value.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Opens or creates the store at `path`, creating missing parent folders. A file that is not a
    // usable store (not SQLite, a foreign or damaged schema, unreadable) is moved aside to
    // `<path>.corrupt-<timestamp>` with its bytes kept, `*message` explains what happened and a fresh
    // store is started. Returns null only when no store can be opened at `path` at all (`*message`
    // says why); `*message` is left empty when the file opened normally. `message` may be null.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, std::string* message);

    // $XDG_DATA_HOME/gx-patrol/prefs.sqlite, else $HOME/.local/share/gx-patrol/prefs.sqlite.
    static std::string DefaultProfilePath();

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;

    const std::string& Path() const { return path_; }

private:
    enum class Kind : int { Int = 0, Float = 1, String = 2 };
    struct Opened;

    SqlitePrefsStore(sqlite3* db, std::string path);
    static Opened TryOpen(const std::string& path);
    bool PrepareStatements(std::string* problem);

    // Reads `key` when it holds `kind`; `extract` turns the value column into T and may refuse it.
    template <typename T, typename Extract>
    T Read(const std::string& key, Kind kind, const T& defaultValue, const char* operation,
           Extract extract) const;
    // Stores `key` as `kind`; `bindValue` binds the value column and returns an SQLite status.
    template <typename Bind>
    void Write(const std::string& key, Kind kind, const char* operation, Bind bindValue);
    void LogFailure(const char* operation, const std::string& key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
};

}  // namespace gx
