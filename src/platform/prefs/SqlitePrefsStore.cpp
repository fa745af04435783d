#include "platform/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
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
constexpr int kMaxAsideAttempts = 1000;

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

// SQLite result codes that mean "this file is not a store we can use", as opposed to a passing
// condition (locked, out of memory, I/O hiccup) that must not cost the player the file.
bool IsUnusableFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

struct StatementCloser {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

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
        if (index >= std::size(kColumns)) {
            matches = false;
            break;
        }
        const Column& want = kColumns[index++];
        matches = matches && Text(columns.get(), 0) == want.name && Text(columns.get(), 1) == want.type &&
                  sqlite3_column_int(columns.get(), 2) == want.primaryKey;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return Fail(problem, SqliteProblem(db, rc));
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

bool Configure(sqlite3* db, Schema schema, const std::string& path, Problem* problem) {
    std::string check;
    if (!PragmaText(db, "PRAGMA quick_check", &check, problem)) return false;
    if (check != "ok") return Fail(problem, Unusable("it is damaged (" + check + ")"));

    std::string mode;
    if (!PragmaText(db, "PRAGMA journal_mode=WAL", &mode, problem)) return false;
    if (mode != "wal") {
        Log::Warning("prefs '", path, "': write-ahead log unavailable, using journal mode '", mode, "'");
    }
    if (!Exec(db, "PRAGMA synchronous=FULL", problem)) return false;
    return schema == Schema::Ours || Exec(db, kCreateTable, problem);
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
    if (ec || size == 0) return false;
    std::ifstream in(path, std::ios::binary);
    char header[sizeof kMagic] = {};
    if (!in.read(header, sizeof header)) return true;
    return size < kMinDatabaseSize || std::memcmp(header, kMagic, sizeof kMagic) != 0;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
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

struct SqlitePrefsStore::Opened {
    std::unique_ptr<SqlitePrefsStore> store;
    Problem problem;
};

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

SqlitePrefsStore::Opened SqlitePrefsStore::TryOpen(const std::string& path) {
    Opened result;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        result.problem = SqliteProblem(db, rc);
        sqlite3_close_v2(db);
        return result;
    }
    // Owned from here on, so every early return closes the file.
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, path));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
        // Readable but not writable: keep it where it is rather than lose it from the player's view.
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
    result.store = std::move(store);
    return result;
}

bool SqlitePrefsStore::PrepareStatements(std::string* problem) {
    if (sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
        *problem = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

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

    Opened first;
    if (IsPlainlyNotSqlite(path)) {
        first.problem = Unusable("it is not a preference database");
    } else {
        first = TryOpen(path);
    }
    if (first.store) return std::move(first.store);

    const std::string reason = first.problem.text;
    if (!first.problem.unusable || !fs::is_regular_file(path, ec)) {
        out = "Saved preferences at '" + path + "' could not be opened (" + reason +
              "); the file was left untouched.";
        Log::Error("prefs: ", out);
        return nullptr;
    }

    std::string aside;
    std::string moveError;
    if (!MoveAside(path, &aside, &moveError)) {
        out = "Saved preferences at '" + path + "' could not be read (" + reason + ") and " + moveError + ".";
        Log::Error("prefs: ", out);
        return nullptr;
    }

    Opened fresh = TryOpen(path);
    if (!fresh.store) {
        out = "Saved preferences at '" + path + "' could not be read (" + reason + ") and were moved to '" +
              aside + "', but a new file could not be started there (" + fresh.problem.text + ").";
        Log::Error("prefs: ", out);
        return nullptr;
    }
    out = "Saved preferences at '" + path + "' could not be read (" + reason +
          "). The old file was kept as '" + aside + "' and a fresh profile was started.";
    Log::Warning("prefs: ", out);
    return std::move(fresh.store);
}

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

void SqlitePrefsStore::LogFailure(const char* operation, const std::string& key) const {
    Log::Error("prefs: ", operation, "('", key, "') on '", path_, "' failed: ", sqlite3_errmsg(db_),
               " (code ", sqlite3_extended_errcode(db_), ")");
}

template <typename T, typename Extract>
T SqlitePrefsStore::Read(const std::string& key, Kind kind, const T& defaultValue, const char* operation,
                         Extract extract) const {
    T result = defaultValue;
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
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

template <typename Bind>
void SqlitePrefsStore::Write(const std::string& key, Kind kind, const char* operation, Bind bindValue) {
    int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    if (rc == SQLITE_OK) rc = bindValue(upsert_);
    // Autocommit: the step is a whole transaction and is on disk when it returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) LogFailure(operation, key);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

int SqlitePrefsStore::GetInt(const std::string& key, int defaultValue) const {
    return Read<int>(key, Kind::Int, defaultValue, "GetInt", [](sqlite3_stmt* stmt, int* out) {
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        *out = static_cast<int>(value);
        return true;
    });
}

// Floats are kept as their 32-bit pattern so every value, NaN and -0 included, comes back bit for bit.
float SqlitePrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(key, Kind::Float, defaultValue, "GetFloat", [](sqlite3_stmt* stmt, float* out) {
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
        const sqlite3_int64 bits = sqlite3_column_int64(stmt, 1);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
        *out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        return true;
    });
}

std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(key, Kind::String, defaultValue, "GetString",
                             [](sqlite3_stmt* stmt, std::string* out) {
                                 if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return false;
                                 *out = Text(stmt, 1);
                                 return true;
                             });
}

bool SqlitePrefsStore::HasKey(const std::string& key) const {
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
    Write(key, Kind::Int, "SetInt", [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 3, value); });
}

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    const auto bits = static_cast<sqlite3_int64>(std::bit_cast<std::uint32_t>(value));
    Write(key, Kind::Float, "SetFloat",
          [bits](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, 3, bits); });
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Kind::String, "SetString", [&value](sqlite3_stmt* stmt) {
        return sqlite3_bind_text64(stmt, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

}  // namespace gx
