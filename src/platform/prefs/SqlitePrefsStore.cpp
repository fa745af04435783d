/*
 * Keeps preferences in one SQLite table and falls back to a session that is not saved when the
 * profile cannot be written. Open takes the lock, deals with a stray log, then tries the file; a
 * damaged or foreign file is moved aside and replaced, while other trouble leads to OpenReadOnly.
 * Getters look in session_ first and then run the shared select_ statement; setters run upsert_,
 * or fill session_ and count the write as unsaved when Saving() is false. Both statements are
 * reused, so each use ends with a reset.
 */
#include "platform/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace gx {
namespace {

constexpr int kBusyTimeoutMs = 2000;
// Bounds the search for a free name: the plain name, then -2 up to -1000.
constexpr int kMaxAsideAttempts = 1000;

// The value column has no declared type, so SQLite stores what is bound without converting it: the
// string "12" stays text. kColumns must describe this same layout, or ReadSchema would reject the
// files created here.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (name TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE name = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (name, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (name) DO UPDATE SET kind = excluded.kind, value = excluded.value";

struct Column {
    const char* name;
    const char* type;
    int primaryKey;
};
constexpr Column kColumns[] = {{"name", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "", 0}};

// Only SQLite saying "not a database" or "damaged" makes a file unusable. Permission and open errors
// (a side file of another user, a read-only folder) and passing conditions (locked, out of memory,
// an I/O hiccup) must never cost the player the file.
bool IsUnusableFile(int rc) {
    // The low byte is the primary code, so extended codes match too: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

struct StatementCloser {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Asks for the length after the text, so it counts UTF-8 bytes and text with embedded zeros comes
// back whole. SQL NULL becomes an empty string.
std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// Why an open failed. Open considers moving the file aside only when `unusable` is set.
struct Problem {
    int rc = SQLITE_OK;
    std::string text;
    bool unusable = false;
};

Problem SqliteProblem(sqlite3* db, int rc) { return {rc, sqlite3_errmsg(db), IsUnusableFile(rc)}; }

Problem Unusable(std::string text) { return {SQLITE_ERROR, std::move(text), true}; }

bool Fail(Problem* out, Problem problem) {
    *out = std::move(problem);
    return false;
}

enum class Schema { Empty, Ours };

// Looks at the schema before anything is written, so a foreign file is left exactly as found.
bool ReadSchema(sqlite3* db, Schema* schema, Problem* problem) {
    sqlite3_stmt* raw = nullptr;
    // Opening alone does not read the file, so a file that is not a database first shows its error
    // here. SQLite's own sqlite_ objects do not count as content.
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", -1,
                                &raw, nullptr);
    Statement objects(raw);
    if (rc != SQLITE_OK) return Fail(problem, SqliteProblem(db, rc));
    int count = 0;
    bool hasTable = false;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        ++count;
        if (Text(objects.get(), 0) == "table" && Text(objects.get(), 1) == "prefs") hasTable = true;
    }
    if (rc != SQLITE_DONE) return Fail(problem, SqliteProblem(db, rc));
    if (count == 0) {
        *schema = Schema::Empty;
        return true;
    }
    if (!hasTable) return Fail(problem, Unusable("it holds no preference table"));

    rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                            &raw, nullptr);
    Statement columns(raw);
    if (rc != SQLITE_OK) return Fail(problem, SqliteProblem(db, rc));
    std::size_t index = 0;
    bool matches = true;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        // A fourth column already settles it. The break leaves rc at SQLITE_ROW, which the check
        // after the loop therefore accepts.
        if (index >= std::size(kColumns)) {
            matches = false;
            break;
        }
        const Column& want = kColumns[index++];
        matches = matches && Text(columns.get(), 0) == want.name && Text(columns.get(), 1) == want.type &&
                  sqlite3_column_int(columns.get(), 2) == want.primaryKey;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return Fail(problem, SqliteProblem(db, rc));
    // The count catches missing columns: a table with just name and kind matches twice, but index
    // is then 2, not 3.
    if (!matches || index != std::size(kColumns)) {
        return Fail(problem, Unusable("its preference table has an unknown layout"));
    }
    *schema = Schema::Ours;
    return true;
}

bool Exec(sqlite3* db, const char* sql, Problem* problem) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) *problem = SqliteProblem(db, rc);
    return rc == SQLITE_OK;
}

// Runs a pragma that answers with one text row and returns that text.
bool PragmaText(sqlite3* db, const char* sql, std::string* result, Problem* problem) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return Fail(problem, SqliteProblem(db, rc == SQLITE_DONE ? SQLITE_ERROR : rc));
    *result = Text(stmt.get(), 0);
    return true;
}

// Checks the file, then sets it up for durable writes. The damage check comes first because
// changing the journal mode and creating the table can write. A busy write lock at the end still
// counts as success, as it says nothing against the file.
bool Configure(sqlite3* db, Schema schema, const std::string& path, Problem* problem) {
    std::string check;
    if (!PragmaText(db, "PRAGMA quick_check", &check, problem)) return false;
    if (check != "ok") return Fail(problem, Unusable("it is damaged (" + check + ")"));

    std::string mode;
    if (!PragmaText(db, "PRAGMA journal_mode=WAL", &mode, problem)) return false;
    if (mode != "wal") {
        Log::Warning("prefs '", path, "': write-ahead log unavailable, using journal mode '", mode, "'");
    }
    // In WAL mode FULL syncs the log at each commit; with NORMAL the last commits could be lost in
    // a power cut.
    if (!Exec(db, "PRAGMA synchronous=FULL", problem)) return false;
    if (schema == Schema::Empty && !Exec(db, kCreateTable, problem)) return false;
    // Take the write lock once: a side file that cannot be written shows up here, not at the first save.
    if (!Exec(db, "BEGIN IMMEDIATE", problem)) return (problem->rc & 0xff) == SQLITE_BUSY;
    return Exec(db, "ROLLBACK", problem);
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two mean that the flag or the call is not supported. Other errors go back to the
    // caller, above all EEXIST, on which it tries the next name.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing target just the same.
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    return unlink(from.c_str()) == 0 ? 0 : errno;
}

// True for a non-empty file that cannot be an SQLite database. Such a file is never handed to
// SQLite, which would otherwise take a leftover WAL for its own and delete it on close.
bool IsPlainlyNotSqlite(const std::string& path) {
    constexpr std::size_t kMinDatabaseSize = 512;        // one page of the smallest page size
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const auto size = fs::file_size(path, ec);
    // SQLite treats a zero-length file as a new database, so it passes; a size that cannot be read
    // does not condemn the file either.
    if (ec || size == 0) return false;
    std::ifstream in(path, std::ios::binary);
    char header[sizeof kMagic] = {};
    if (!in.read(header, sizeof header)) return true;
    return size < kMinDatabaseSize || std::memcmp(header, kMagic, sizeof kMagic) != 0;
}

// Does not follow links, so a dangling symbolic link counts as existing. A status error counts as
// existing too, which keeps callers from taking the name for free.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Moves `from` to `base`, or `base-2`, `base-3`... whichever is free. Returns 0 or an errno value.
int MoveToFreeName(const std::string& from, const std::string& base, std::string* chosen) {
    // Starting at EEXIST lets the loop run; success or another error ends it, and EEXIST comes
    // back when 1000 names are taken.
    int err = EEXIST;
    for (int attempt = 1; attempt <= kMaxAsideAttempts && err == EEXIST; ++attempt) {
        *chosen = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        err = RenameNoReplace(from, *chosen);
    }
    return err;
}

// A log beside the profile that its lock does not vouch for is moved aside, never replayed. An empty
// one holds nothing to replay and stays. Returns false (with `*error`) when it cannot be moved.
bool SetAsideStrayLog(const std::string& path, const ProfileLock& lock, std::string* note,
                      std::string* error) {
    const std::string wal = path + "-wal";
    std::error_code ec;
    if (!Exists(wal) || lock.VouchesForLog()) return true;
    if (fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) == 0 && !ec) return true;
    // One stamp serves both files, so the kept log and its index can be matched by name.
    const std::string stamp = Timestamp();
    std::string kept;
    if (int err = MoveToFreeName(wal, wal + ".stray-" + stamp, &kept); err != 0) {
        *error = "a write-ahead log beside it does not belong to it and cannot be moved aside (" +
                 std::string(std::strerror(err)) + ")";
        return false;
    }
    *note = "A write-ahead log beside '" + path +
            "' was not written by this profile's game, so it was kept as '" + kept +
            "' instead of being replayed into the profile.";
    // The index describes that log; SQLite rebuilds its own, so a failure here costs nothing.
    std::string keptIndex;
    if (Exists(path + "-shm") &&
        MoveToFreeName(path + "-shm", path + "-shm.stray-" + stamp, &keptIndex) != 0) {
        Log::Warning("prefs '", path, "': could not move its old -shm index aside");
    }
    Log::Warning("prefs: ", *note);
    return true;
}

// A file: URI for SQLite, so that query parameters can be given; unsafe bytes are percent-encoded.
std::string FileUri(const std::string& path, const std::string& query) {
    std::string uri = "file:";
    // The byte must be unsigned, as isalnum is undefined for negative values. Escaping '?' keeps
    // it from starting the query: "/a b?c" with mode=ro becomes file:/a%20b%3Fc?mode=ro.
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || std::strchr("/-._~", ch) != nullptr) {
            uri += static_cast<char>(ch);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

// Moves the file and its WAL side files to a fresh `<path>.corrupt-<timestamp>[-n]`. A stale WAL
// left behind would be replayed into the new store, so the move fails if a side file cannot follow.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
    const std::string base = path + ".corrupt-" + Timestamp();
    int err = EEXIST;
    for (int attempt = 1; attempt <= kMaxAsideAttempts && err == EEXIST; ++attempt) {
        *aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // Skip names whose side files are taken too, so the whole set moves together.
        if (Exists(*aside + "-wal") || Exists(*aside + "-shm")) continue;
        err = RenameNoReplace(path, *aside);
    }
    if (err != 0) {
        *error = "could not move it aside: " + std::string(std::strerror(err));
        return false;
    }
    // The main file already has its new name here. If a side file cannot follow, Open returns null
    // instead of starting a fresh profile beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix)) continue;
        if (int sideErr = RenameNoReplace(path + suffix, *aside + suffix); sideErr != 0) {
            *error = "could not move '" + path + suffix + "' aside: " + std::strerror(sideErr);
            return false;
        }
    }
    return true;
}

}  // namespace

// `problem` matters when `store` is null: a busy write lock in Configure leaves one set although
// the open succeeds.
struct SqlitePrefsStore::Opened {
    std::unique_ptr<SqlitePrefsStore> store;
    Problem problem;
};

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    // Statements go first: sqlite3_close_v2 puts off the real close while one is still open, and
    // the lock would then be released before the log is dealt with.
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
    lock_.Release();  // after the close, which checkpoints and removes the log
}

// Opens or creates the profile for writing. The caller must hold the lock and have dealt with the
// log. The store is handed over once schema, settings and statements have succeeded; until then a
// return destroys it.
SqlitePrefsStore::Opened SqlitePrefsStore::TryOpen(const std::string& path) {
    Opened result;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still return a handle: it supplies the message and then has to be
        // closed.
        result.problem = SqliteProblem(db, rc);
        sqlite3_close_v2(db);
        return result;
    }
    // Owned from here on, so every early return closes the file.
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, path));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A file that is refused below is moved aside as it was found, not checkpointed on close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite may fall back to a read-only handle and still report success, so this has to be
    // asked.
    if (sqlite3_db_readonly(db, "main") == 1) {
        result.problem = {SQLITE_READONLY, "the file is read-only", false};
        return result;
    }
    Schema schema = Schema::Empty;
    if (!ReadSchema(db, &schema, &result.problem) || !Configure(db, schema, path, &result.problem)) {
        return result;
    }
    std::string prepareProblem;
    if (!store->PrepareStatements(&prepareProblem)) {
        result.problem = {SQLITE_ERROR, prepareProblem, false};
        return result;
    }
    // An accepted profile checkpoints on close again, which removes the log and lets
    // ProfileLock::Release clear its record.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.store = std::move(store);
    return result;
}

// Reads the profile without ever writing it or its side files' contents. `ignoreLog` reads the file
// alone (SQLite's immutable mode), for when the log beside it cannot be used. A missing, empty or
// unreadable file gives an empty store in memory.
SqlitePrefsStore::Opened SqlitePrefsStore::TryOpenReadOnly(const std::string& path, bool ignoreLog) {
    Opened result;
    std::error_code ec;
    const bool hasFile = fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0;
    const std::string uri =
        hasFile ? FileUri(path, ignoreLog ? "mode=ro&immutable=1" : "mode=ro") : ":memory:";
    sqlite3* db = nullptr;
    // The in-memory database needs write access because its table is created below.
    const int flags = hasFile ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, path));
    if (rc != SQLITE_OK) {
        result.problem = SqliteProblem(db, rc);
        return result;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    Schema schema = Schema::Empty;
    if (!ReadSchema(db, &schema, &result.problem)) return result;
    // An empty schema is fine for the in-memory database, which gets its table here. In a real
    // file it is a problem, since nothing may be written to create one. When Exec fails it has
    // filled in the problem itself.
    if (schema == Schema::Empty && (hasFile || !Exec(db, kCreateTable, &result.problem))) {
        if (hasFile) result.problem = Unusable("it holds no preference table");
        return result;
    }
    std::string prepareProblem;
    if (!store->PrepareStatements(&prepareProblem)) {
        result.problem = {SQLITE_ERROR, prepareProblem, false};
        return result;
    }
    result.store = std::move(store);
    return result;
}

// Tries three sources in turn: the file with its log, the file alone, and an empty in-memory
// database. The store carries `why` as its reason for not saving. Returns null if even the last
// source cannot be opened.
std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenReadOnly(const std::string& path,
                                                                 const std::string& why, bool ignoreLog,
                                                                 std::string& message) {
    Opened opened = TryOpenReadOnly(path, ignoreLog);
    // Reading with a log needs its shared-memory index, which may be impossible to create in a
    // read-only folder. Values that exist just in the log are not seen this way.
    if (!opened.store && !ignoreLog) opened = TryOpenReadOnly(path, true);
    std::string unread;
    if (!opened.store) {
        unread = " Its values could not be read either (" + opened.problem.text + "), so defaults are shown.";
        // An empty path is no regular file, so this opens the in-memory database; the real path is
        // put back below for the log lines.
        opened = TryOpenReadOnly("", false);
        if (!opened.store) {
            message = "Saved preferences at '" + path + "' cannot be used: " + why + ".";
            Log::Error("prefs: ", message);
            return nullptr;
        }
        opened.store->path_ = path;
    }
    opened.store->notSavingReason_ = "the profile at '" + path + "' is not being saved: " + why;
    message = "Saved preferences at '" + path + "' cannot be saved to: " + why +
              ". The game plays without saving; the file was left untouched." + unread;
    Log::Warning("prefs: ", message);
    return std::move(opened.store);
}

// The prefs table must exist by now, since SQLite resolves names while preparing. If the second
// statement fails, the destructor still finalizes the first.
bool SqlitePrefsStore::PrepareStatements(std::string* problem) {
    if (sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
        *problem = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Returns a store, or null when neither a writable nor a readable one can be offered. `message`
// may be null; otherwise it receives text for the player and stays empty when there is nothing to
// tell.
std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, std::string* message) {
    std::string ignored;
    std::string& out = message ? *message : ignored;
    out.clear();

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        out = "Saved preferences cannot be kept: the folder '" + parent.string() +
              "' could not be created (" + ec.message() + ").";
        Log::Error("prefs: ", out);
        return nullptr;
    }
    if (fs::is_directory(path, ec)) {
        out = "Saved preferences at '" + path +
              "' could not be opened (it is a folder); it was left untouched.";
        Log::Error("prefs: ", out);
        return nullptr;
    }

    // Nothing below lets SQLite near the file before this game holds it and has checked its log.
    ProfileLock lock = ProfileLock::Acquire(path);
    // The log is read along with the file: when another game holds the profile, it may contain
    // values not yet checkpointed.
    if (!lock.held()) return OpenReadOnly(path, lock.problem(), false, out);

    std::string note;
    Opened first;
    // SetAsideStrayLog is skipped for such a file; MoveAside takes its log along.
    if (IsPlainlyNotSqlite(path)) {
        first.problem = Unusable("it is not a preference database");
    } else {
        std::string strayError;
        if (!SetAsideStrayLog(path, lock, &note, &strayError)) {
            // A store that does not write needs no lock. The foreign log is still in place, so the
            // file is read without it.
            lock.Release();
            return OpenReadOnly(path, strayError, true, out);
        }
        first = TryOpen(path);
    }
    if (first.store) {
        // Recorded after TryOpen, because opening may create the log whose inode goes into the
        // record. If recording fails, the store is used regardless.
        first.store->lock_ = std::move(lock);
        first.store->lock_.Record();
        out = note;
        return std::move(first.store);
    }

    const std::string reason = first.problem.text;
    // Moving aside is for a regular file judged damaged or foreign. For a read-only one, say, the
    // reason is passed on and the values are read in place.
    if (!first.problem.unusable || !fs::is_regular_file(path, ec)) {
        lock.Release();
        return OpenReadOnly(path, "it cannot be written (" + reason + ")", false, out);
    }

    std::string aside;
    std::string moveError;
    if (!MoveAside(path, &aside, &moveError)) {
        out = "Saved preferences at '" + path + "' could not be read (" + reason + ") and " + moveError + ".";
        Log::Error("prefs: ", out);
        return nullptr;
    }

    // The path is free now, so this creates a new file. The lock is still held, as it sits on a
    // separate file that did not move.
    Opened fresh = TryOpen(path);
    if (!fresh.store) {
        out = "Saved preferences at '" + path + "' could not be read (" + reason + ") and were moved to '" +
              aside + "', but a new file could not be started there (" + fresh.problem.text + ").";
        Log::Error("prefs: ", out);
        return nullptr;
    }
    fresh.store->lock_ = std::move(lock);
    fresh.store->lock_.Record();
    out = "Saved preferences at '" + path + "' could not be read (" + reason +
          "). The old file was kept as '" + aside + "' and a fresh profile was started.";
    if (!note.empty()) out = note + " " + out;
    Log::Warning("prefs: ", out);
    return std::move(fresh.store);
}

// Tries XDG_DATA_HOME, then HOME, then the home folder in the user database; with
// XDG_DATA_HOME=/data the profile lies under /data. With none of them the path is relative to the
// working directory.
std::string SqlitePrefsStore::DefaultProfilePath() {
    const fs::path leaf = fs::path("gx-patrol") / "prefs.sqlite";
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / leaf).string();
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !home[0]) return leaf.string();
    return (fs::path(home) / ".local" / "share" / leaf).string();
}

// Must run before the next call on the connection, as sqlite3_errmsg describes the latest one.
void SqlitePrefsStore::LogFailure(const char* operation, const std::string& key) const {
    Log::Error("prefs: ", operation, "('", key, "') on '", path_, "' failed: ", sqlite3_errmsg(db_),
               " (code ", sqlite3_extended_errcode(db_), ")");
}

void SqlitePrefsStore::CountUnsaved(std::string reason) {
    ++unsavedWrites_;
    unsavedReason_ = std::move(reason);
}

// Detects a failed write by comparing unsavedWrites_ before and after, since the setters return
// nothing. If it grew from 4 to 5, the whole transaction is rolled back, including writes that had
// succeeded.
bool SqlitePrefsStore::Atomically(const std::function<void()>& change) {
    // A nested call joins the outer transaction, as SQLite cannot begin a second one. Its failed
    // write raises the same counter, so the outer call rolls back as well. Without saving,
    // `change` works on session_ and the result is false once it writes.
    if (!Saving() || inTransaction_) {
        const std::uint64_t before = unsavedWrites_;
        change();
        return unsavedWrites_ == before;
    }
    // IMMEDIATE takes the write lock before the first read, so nobody writes between read and write.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure("Atomically", "BEGIN");
        CountUnsaved(sqlite3_errmsg(db_));
        return false;
    }
    const std::uint64_t before = unsavedWrites_;
    inTransaction_ = true;
    change();
    inTransaction_ = false;
    if (unsavedWrites_ == before && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // The writes went well but COMMIT failed, so this counts once as unsaved; a failed write has
    // already counted itself.
    if (unsavedWrites_ == before) {
        LogFailure("Atomically", "COMMIT");
        CountUnsaved(sqlite3_errmsg(db_));
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Looks up a key and hands the row to `extract`, which returns false if the value does not fit. An
// absent key, another kind, a misfit and an SQLite error give the default; of these just the error
// is logged.
template <typename T, typename Extract>
T SqlitePrefsStore::Read(const std::string& key, Kind kind, const T& defaultValue, const char* operation,
                         Extract extract) const {
    T result = defaultValue;
    // SQLITE_STATIC makes no copy, which works because the binding is cleared before `key` can go
    // away.
    int rc = sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        T value{};
        if (sqlite3_column_int(select_, 0) == static_cast<int>(kind) && extract(select_, &value)) {
            result = std::move(value);
        }
    } else if (rc != SQLITE_DONE) {
        LogFailure(operation, key);
    }
    // Ends the read; a statement left without a reset would keep its snapshot open and hold back
    // checkpoints.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

// Binds name and kind, lets bindValue fill parameter 3, then runs the upsert. Inside Atomically
// the step joins the open transaction and is saved by its COMMIT.
template <typename Bind>
void SqlitePrefsStore::Write(const std::string& key, Kind kind, const char* operation, Bind bindValue) {
    int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    if (rc == SQLITE_OK) rc = bindValue(upsert_);
    // Autocommit: the step is a whole transaction and is on disk when it returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    // Catches bind errors too, since the later calls are skipped once rc is not SQLITE_OK.
    if (rc != SQLITE_DONE) {
        LogFailure(operation, key);
        CountUnsaved(sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

int SqlitePrefsStore::GetInt(const std::string& key, int defaultValue) const {
    // A value set during a session without saving hides the stored one, even when its type differs
    // and the default is returned.
    if (session_.HasKey(key)) return session_.GetInt(key, defaultValue);
    return Read<int>(key, Kind::Int, defaultValue, "GetInt", [](sqlite3_stmt* stmt, int* out) {
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
        // A stored 3000000000 gives the default rather than a wrapped number.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        *out = static_cast<int>(value);
        return true;
    });
}

// Floats are kept as their 32-bit pattern so every value, NaN and -0 included, comes back bit for bit.
float SqlitePrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    if (session_.HasKey(key)) return session_.GetFloat(key, defaultValue);
    return Read<float>(key, Kind::Float, defaultValue, "GetFloat", [](sqlite3_stmt* stmt, float* out) {
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
        const sqlite3_int64 bits = sqlite3_column_int64(stmt, 1);
        // The pattern has to fit 32 unsigned bits, or the cast would drop some.
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
        *out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        return true;
    });
}

std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    if (session_.HasKey(key)) return session_.GetString(key, defaultValue);
    return Read<std::string>(key, Kind::String, defaultValue, "GetString",
                             [](sqlite3_stmt* stmt, std::string* out) {
                                 // Without this check SQLite would convert a number to text.
                                 if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return false;
                                 *out = Text(stmt, 1);
                                 return true;
                             });
}

// Answers for a key of whatever kind, so it can be true where a getter of another type returns the
// default. On an SQLite error it is false.
bool SqlitePrefsStore::HasKey(const std::string& key) const {
    if (session_.HasKey(key)) return true;
    bool found = false;
    int rc = sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        found = true;
    } else if (rc != SQLITE_DONE) {
        LogFailure("HasKey", key);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

void SqlitePrefsStore::SetInt(const std::string& key, int value) {
    // The value stays readable for this run through session_, but counts as unsaved.
    if (!Saving()) {
        session_.SetInt(key, value);
        return CountUnsaved(notSavingReason_);
    }
    Write(key, Kind::Int, "SetInt", [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 3, value); });
}

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    if (!Saving()) {
        session_.SetFloat(key, value);
        return CountUnsaved(notSavingReason_);
    }
    // Goes through unsigned to 64 bits so the pattern stays non-negative: 1.0f is stored as
    // 1065353216 and -0.0f as 2147483648, which GetFloat's range check accepts.
    const auto bits = static_cast<sqlite3_int64>(std::bit_cast<std::uint32_t>(value));
    Write(key, Kind::Float, "SetFloat",
          [bits](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, 3, bits); });
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    if (!Saving()) {
        session_.SetString(key, value);
        return CountUnsaved(notSavingReason_);
    }
    // Capturing by reference and binding without a copy is enough, because Write steps and clears
    // the statement before returning. The explicit size keeps embedded zeros.
    Write(key, Kind::String, "SetString", [&value](sqlite3_stmt* stmt) {
        return sqlite3_bind_text64(stmt, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

}  // namespace gx
