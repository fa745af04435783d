#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/ProfileLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gx {

// Preference store kept in one SQLite file per profile. Every set is its own committed transaction
// (WAL, synchronous=FULL), so a value survives a crash or a power cut as soon as the call returns.
// Run-time failures (disk full, file locked by another process) are logged to stderr; a failed read
// returns the default, a failed write leaves the previous value and counts as unsaved.
//
// One game at a time holds a profile (ProfileLock). A store that cannot save (the profile is in use
// by another game, or its file, side files or folder cannot be written) still reads the saved
// values; what the game sets then lives for the session only and every such write counts as unsaved.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Opens or creates the store at `path`, creating missing parent folders. A file that SQLite says
    // is not a usable store (not SQLite, damaged, a foreign schema) is moved aside to
    // `<path>.corrupt-<timestamp>` with its bytes kept and a fresh store is started. A write-ahead
    // log beside the file that is not known to belong to it is moved aside to
    // `<path>-wal.stray-<timestamp>`, never replayed. `*message` explains what happened and is left
    // empty when the file opened normally. Returns null only when nothing can be opened or read at
    // `path` at all (`*message` says why). `message` may be null.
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

    bool Atomically(const std::function<void()>& change) override;
    std::uint64_t UnsavedWrites() const override { return unsavedWrites_; }
    std::string UnsavedReason() const override { return unsavedReason_; }

    const std::string& Path() const { return path_; }
    // False when the store reads the profile but cannot save to it.
    bool Saving() const { return notSavingReason_.empty(); }

private:
    enum class Kind : int { Int = 0, Float = 1, String = 2 };
    struct Opened;

    SqlitePrefsStore(sqlite3* db, std::string path);
    static Opened TryOpen(const std::string& path);
    static Opened TryOpenReadOnly(const std::string& path, bool ignoreLog);
    static std::unique_ptr<SqlitePrefsStore> OpenReadOnly(const std::string& path, const std::string& why,
                                                          bool ignoreLog, std::string& message);
    bool PrepareStatements(std::string* problem);

    // Reads `key` when it holds `kind`; `extract` turns the value column into T and may refuse it.
    template <typename T, typename Extract>
    T Read(const std::string& key, Kind kind, const T& defaultValue, const char* operation,
           Extract extract) const;
    // Stores `key` as `kind`; `bindValue` binds the value column and returns an SQLite status.
    template <typename Bind>
    void Write(const std::string& key, Kind kind, const char* operation, Bind bindValue);
    void LogFailure(const char* operation, const std::string& key) const;
    void CountUnsaved(std::string reason);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    ProfileLock lock_;
    std::string notSavingReason_;  // empty while saving
    MemoryPrefsStore session_;     // what was set while not saving
    std::uint64_t unsavedWrites_ = 0;
    std::string unsavedReason_;
    bool inTransaction_ = false;
};

}  // namespace gx
