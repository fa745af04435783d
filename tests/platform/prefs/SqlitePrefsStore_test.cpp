/*
 * Checks a key-value store kept in an SQLite file by writing real files in a temporary folder,
 * closing the store or killing its process, and opening the path again to see what survived. The
 * base fixture owns the folder, the path and a log sink; its helpers open the store, save a
 * balance and list files that were moved aside. Free functions build foreign databases and crashed
 * profiles, and run code as another user in a forked child. A profile has one saving holder at a
 * time, so a test closes one store before it expects the next to open without a message. A
 * separate fixture covers the default path taken from the environment.
 */
#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/TempDir.h"

namespace fs = std::filesystem;

namespace gx {
namespace {

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to put the old one back; otherwise a
        // later log line would be pushed into a destroyed vector.
        oldSink_ = Log::SetSink([this](LogLevel, const std::string& line) { logged_.push_back(line); });
    }
    void TearDown() override { Log::SetSink(oldSink_); }

    // Opens path_ and expects a clean start. The message begins as "unset", so comparing it with
    // "" proves that Open clears it rather than leaving it untouched. The checks are EXPECTs,
    // because an ASSERT cannot return from a non-void function; the result may therefore be null
    // and callers check it.
    std::unique_ptr<SqlitePrefsStore> OpenExpectingNoMessage() {
        std::string message = "unset";
        auto store = SqlitePrefsStore::Open(path_, &message);
        EXPECT_NE(store, nullptr);
        EXPECT_EQ(message, "");
        return store;
    }

    // Saves a balance and closes the store, as a game that quit normally.
    void SaveCurrency(int coins) {
        // The store closes when this pointer leaves scope at the end of the helper, so the file is
        // free for the next open.
        auto store = OpenExpectingNoMessage();
        ASSERT_NE(store, nullptr);
        store->SetInt("Currency", coins);
    }

    // The balance the next game on the profile sees.
    int CurrencyOnReopen() {
        auto store = OpenExpectingNoMessage();
        // A failed open gives -1, which matches none of the balances the tests expect and so
        // cannot pass for a saved value.
        return store ? store->GetInt("Currency") : -1;
    }

    // Files next to the store whose name starts with "<store>.corrupt-" and that are not WAL side files.
    std::vector<std::string> AsideFiles() const {
        // With the path's file name "prefs.sqlite" the prefix is "prefs.sqlite.corrupt-". A moved
        // log such as "prefs.sqlite.corrupt-X-wal" is skipped, so one moved store counts once
        // however many side files went with it.
        std::vector<std::string> found;
        const std::string prefix = fs::path(path_).filename().string() + ".corrupt-";
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path().string());
            }
        }
        // A directory iterator gives no fixed order, so the result is sorted to be repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Declared before path_, whose initializer calls dir_.File. Members are destroyed in reverse
    // order, so the folder is removed last.
    test::TempDir dir_;
    std::string path_ = dir_.File("prefs.sqlite");
    std::vector<std::string> logged_;
    Log::Sink oldSink_;
};

// Builds a database through plain SQLite, without the store, so its tables are exactly what `sql`
// creates. The connection is closed at the end so that it holds no lock when the store opens the
// file.
void MakeSqliteFile(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(SqlitePrefsStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The braces close this store before the second open. Two stores at once would make the
        // second report that the profile is in use, and the helper would fail.
        auto store = OpenExpectingNoMessage();
        ASSERT_NE(store, nullptr);
        store->SetInt("Currency", 10500);
        store->SetFloat("MasterVolume", 0.7f);
        store->SetString("Nickname", "Player_42");
        // A second set on the same key must replace the first value, so "Officer" is expected
        // after reopening.
        store->SetString("Nickname", "Officer");
    }
    auto store = OpenExpectingNoMessage();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Currency"), 10500);
    EXPECT_EQ(store->GetFloat("MasterVolume"), 0.7f);
    EXPECT_EQ(store->GetString("Nickname"), "Officer");
    EXPECT_FALSE(store->HasKey("Diamond"));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqlitePrefsStoreTest, FloatsComeBackBitForBit) {
    // These values break easily in storage: 0.1 and 1/3 have no exact short decimal form, the sign
    // of -0 is lost by many conversions, and SQLite turns a NaN bound as a double into NULL.
    const std::vector<float> values = {0.1f,
                                       1.f / 3.f,
                                       -0.f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7fc01234u)};  // NaN with a payload
    {
        auto store = OpenExpectingNoMessage();
        ASSERT_NE(store, nullptr);
        for (std::size_t i = 0; i < values.size(); ++i) store->SetFloat("f" + std::to_string(i), values[i]);
    }
    auto store = OpenExpectingNoMessage();
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Bits are compared because == treats NaN as unequal to itself and -0 as equal to 0. The
        // fallback 9 is not in the list, so a lost key cannot look like a match.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("f" + std::to_string(i), 9.f)),
                  std::bit_cast<std::uint32_t>(values[i]))
            << "value " << i;
    }
}

TEST_F(SqlitePrefsStoreTest, EverySetIsCommittedBeforeItReturns) {
    // The child dies without closing the store, as a crashing game would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its own store after the fork, since an SQLite connection must not be
        // carried across one. Exit code 2 tells the parent that the open failed, not the writes.
        auto store = SqlitePrefsStore::Open(path_, nullptr);
        if (!store) _exit(2);
        store->SetInt("mission_tc_lastPassedMission", 4);
        store->SetString("SelectedVehicle", "Interceptor(Clone)");
        // _exit runs no destructors or exit handlers, so the store is never closed, and the child
        // does not go on into the rest of the test program.
        _exit(0);
    }
    int status = 0;
    // The parent waits for the child to end before opening the file, since a living child would
    // still hold the profile.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = OpenExpectingNoMessage();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("mission_tc_lastPassedMission", -1), 4);
    EXPECT_EQ(store->GetString("SelectedVehicle"), "Interceptor(Clone)");
}

TEST_F(SqlitePrefsStoreTest, CreatesMissingParentFolders) {
    // None of a, b and c exists yet, so Open has to create the whole chain before SQLite can
    // create the file.
    path_ = dir_.File("a/b/c/prefs.sqlite");
    auto store = SqlitePrefsStore::Open(path_, nullptr);
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(path_));
}

TEST_F(SqlitePrefsStoreTest, EmptyFileIsTakenAsAFreshStore) {
    // SQLite reads a file of zero length as a valid empty database, so this one is not damage and
    // nothing is moved aside.
    test::WriteBytes(path_, "");
    auto store = OpenExpectingNoMessage();
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 3);
    EXPECT_EQ(store->GetInt("x"), 3);
    EXPECT_TRUE(AsideFiles().empty());
}

// One way to spoil the file at the store's path. The name becomes part of the test name, so it
// holds letters only. `make` is a plain function pointer, so its lambdas cannot capture and
// receive the path as an argument.
struct UnusableCase {
    const char* name;
    void (*make)(const std::string& path);
};

class UnusableFileTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    GetParam().make(path_);
    // Read before Open, because Open moves the file away; the copy is compared with the moved file
    // below.
    const std::string original = test::ReadBytes(path_);

    std::string message;
    auto store = SqlitePrefsStore::Open(path_, &message);
    ASSERT_NE(store, nullptr) << message;

    const std::vector<std::string> aside = AsideFiles();
    // An ASSERT, because the lines below index aside[0].
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadBytes(aside[0]), original);
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0]), std::string::npos) << message;

    EXPECT_FALSE(store->HasKey("Currency"));
    store->SetInt("Currency", 7);
    // The fresh store is closed and opened again to show that it is a sound file: the second open
    // must give no message and still hold the 7.
    store.reset();
    auto reopened = OpenExpectingNoMessage();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Currency"), 7);
}

// The last lambda names each case, so a run shows for example
// Files/UnusableFileTest.IsMovedAsideWithItsBytesAndAFreshStoreStarts/Garbage.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(
        UnusableCase{"Garbage", [](const std::string& p) { test::WriteBytes(p, std::string(3000, '\x5a')); }},
        UnusableCase{"TruncatedHeader", [](const std::string& p) { test::WriteBytes(p, "SQLite format 3"); }},
        UnusableCase{"DamagedAfterHeader",
                     [](const std::string& p) {
                         // The length 16 is passed because the literal holds a zero byte, where a
                         // plain conversion would stop after 15. With 4080 more bytes the file is
                         // 4096 long: a right beginning and a wrong rest.
                         test::WriteBytes(p,
                                          std::string("SQLite format 3\0", 16) + std::string(4080, '\xee'));
                     }},
        UnusableCase{"DamagedPages",
                     [](const std::string& p) {
                         {
                             // The 500 keys make the file large enough to damage in the middle.
                             // The inner block closes the store first, so the rows are in the main
                             // file and not in its log when the bytes are read.
                             auto store = SqlitePrefsStore::Open(p, nullptr);
                             for (int i = 0; i < 500; ++i) store->SetInt("key" + std::to_string(i), i);
                         }
                         std::string bytes = test::ReadBytes(p);
                         ASSERT_GT(bytes.size(), 3u * 4096);
                         // Overwrites bytes 4096 to 12287, which are pages 2 and 3 when pages are
                         // 4096 bytes. The first page with its header stays whole, so the damage
                         // shows only when later pages are read. The check above keeps the range
                         // inside the file, and the length does not change.
                         bytes.replace(4096, 8192, 8192, '\x5a');
                         test::WriteBytes(p, bytes);
                     }},
        UnusableCase{
            "ForeignDatabase",
            [](const std::string& p) { MakeSqliteFile(p, "CREATE TABLE scores (who TEXT, points INT)"); }},
        UnusableCase{
            "WrongTableLayout",
            [](const std::string& p) { MakeSqliteFile(p, "CREATE TABLE prefs (name TEXT, value)"); }}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

TEST_F(SqlitePrefsStoreTest, ASecondMoveAsideNeverOverwritesTheFirst) {
    test::WriteBytes(path_, "first garbage");
    // The returned store is a temporary that closes at the end of the statement, so the next
    // WriteBytes replaces a file nobody has open.
    ASSERT_NE(SqlitePrefsStore::Open(path_, nullptr), nullptr);
    test::WriteBytes(path_, "second garbage");
    ASSERT_NE(SqlitePrefsStore::Open(path_, nullptr), nullptr);

    std::vector<std::string> contents;
    for (const std::string& file : AsideFiles()) contents.push_back(test::ReadBytes(file));
    // Contents are sorted as well, since the order of the file names need not follow the order of
    // the two moves.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(SqlitePrefsStoreTest, AStaleWriteAheadLogMovesWithItsFile) {
    // Left in place, an old log would be replayed into the fresh store.
    test::WriteBytes(path_, "garbage");
    test::WriteBytes(path_ + "-wal", "old log bytes");
    auto store = SqlitePrefsStore::Open(path_, nullptr);
    ASSERT_NE(store, nullptr);
    const std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The log takes the moved file's full name plus "-wal", the name SQLite looks for, so the two
    // still belong together.
    EXPECT_EQ(test::ReadBytes(aside[0] + "-wal"), "old log bytes");
    store->SetInt("x", 1);
    EXPECT_EQ(store->GetInt("x"), 1);
}

TEST_F(SqlitePrefsStoreTest, APathThatIsAFolderIsLeftAloneAndReported) {
    // A folder at the path is not a damaged store. Open must return null and name the path in its
    // message, and neither move the folder nor replace it.
    fs::create_directories(path_);
    std::string message;
    EXPECT_EQ(SqlitePrefsStore::Open(path_, &message), nullptr);
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqlitePrefsStoreTest, ALockedFileIsLoggedAndKeepsItsValue) {
    auto store = OpenExpectingNoMessage();
    ASSERT_NE(store, nullptr);
    store->SetInt("Currency", 100);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. The store's next
    // write has to fail, while its reads still work.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Cleared here so that the single line counted below can only come from the refused write.
    logged_.clear();
    store->SetInt("Currency", 200);
    // The refused 200 is not kept in memory either: a store that saves shows what is in the file.
    // A store playing without saving behaves differently and shows its own writes.
    EXPECT_EQ(store->GetInt("Currency"), 100);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("SetInt('Currency')"), std::string::npos) << logged_[0];
    EXPECT_NE(logged_[0].find(path_), std::string::npos) << logged_[0];
    // Once the lock is gone the same store writes again, so one refused write does not end saving
    // for the session.
    store->SetInt("Currency", 300);
    EXPECT_EQ(store->GetInt("Currency"), 300);
}

// A profile whose game died without closing it: its last writes are still in its write-ahead log.
void LeaveCrashedProfile(const std::string& path, int currency) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(path, nullptr);
        if (!store) _exit(2);
        store->SetInt("Currency", currency);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Checks the state the callers rely on. A normal close would have folded the log into the main
    // file and removed it, and the tests would then prove nothing about replay.
    ASSERT_TRUE(fs::exists(path + "-wal"));
}

// Files beside the store whose name holds `part`.
std::vector<std::string> FilesNamed(const fs::path& dir, const std::string& part) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(part) != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(SqlitePrefsStoreTest, AStrayWriteAheadLogIsKeptAsideNotReplayed) {
    {
        auto store = OpenExpectingNoMessage();
        ASSERT_NE(store, nullptr);
        store->SetInt("Currency", 777);
        store->SetString("Nickname", "Officer");
    }
    // Another profile's log, copied beside this one by a sync tool.
    const std::string other = dir_.File("other/prefs.sqlite");
    LeaveCrashedProfile(other, 5);
    // The clean close above removed this profile's own log, so the target name is free; copy_file
    // throws if it exists. The copied log holds the other profile's balance of 5.
    fs::copy_file(other + "-wal", path_ + "-wal");
    const std::string stray = test::ReadBytes(path_ + "-wal");

    std::string message;
    auto store = SqlitePrefsStore::Open(path_, &message);
    ASSERT_NE(store, nullptr) << message;
    // Reading 5 here would mean the foreign log had been replayed. The main file is sound and
    // stays in place, so only the log is set aside, with its bytes kept and its new name in the
    // message.
    EXPECT_EQ(store->GetInt("Currency"), 777);
    EXPECT_EQ(store->GetString("Nickname"), "Officer");
    EXPECT_TRUE(AsideFiles().empty());

    const std::vector<std::string> kept = FilesNamed(dir_.Path(), "-wal.");
    ASSERT_EQ(kept.size(), 1u) << message;
    EXPECT_EQ(test::ReadBytes(kept[0]), stray);
    EXPECT_NE(message.find(kept[0]), std::string::npos) << message;
}

TEST_F(SqlitePrefsStoreTest, ACrashedSessionsOwnLogIsReplayedWithoutAMessage) {
    // The counterpart of the stray log: this one belongs to the file beside it, so it must be
    // replayed, and silently. Being too strict about logs would lose the last writes of a crashed
    // game.
    LeaveCrashedProfile(path_, 4321);
    auto store = OpenExpectingNoMessage();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Currency"), 4321);
    EXPECT_TRUE(FilesNamed(dir_.Path(), "-wal.").empty());
}

TEST_F(SqlitePrefsStoreTest, ASideFileThatCannotBeOpenedIsNotDamage) {
    SaveCurrency(777);
    const std::string before = test::ReadBytes(path_);
    // SQLite keeps the index of its write-ahead log in "-shm". A folder there stops the normal
    // open although the data is sound, so moving the store aside would lose a good profile.
    fs::create_directory(path_ + "-shm");  // cannot be opened as a file, by anyone

    std::string message;
    auto store = SqlitePrefsStore::Open(path_, &message);
    ASSERT_NE(store, nullptr) << message;
    EXPECT_EQ(store->GetInt("Currency"), 777);
    EXPECT_NE(message.find("without saving"), std::string::npos) << message;
    store->SetInt("Currency", 1);
    EXPECT_EQ(store->GetInt("Currency"), 1);  // the session goes on, unsaved
    // Closed before the bytes are compared, so that anything written on closing would show up as a
    // difference.
    store.reset();

    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(test::ReadBytes(path_), before);
    // The obstacle has to go first, since CurrencyOnReopen expects an open without a message.
    fs::remove(path_ + "-shm");
    EXPECT_EQ(CurrencyOnReopen(), 777);
}

// Runs `body` in a child process as a user who owns none of the profile's files (as root, the
// "nobody" user; otherwise the files are made read-only). Returns the child's exit code.
int AsAnotherUser(const fs::path& dir, const std::function<int()>& body) {
    const bool root = geteuid() == 0;
    // mkdtemp creates the folder for its owner alone. These permissions let the other user enter
    // and read it, but not create files in it.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    if (!root) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write,
                            fs::perm_options::remove);
        }
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because after setuid the process is no longer root and may
        // not change it.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The folder becomes writable again so that TempDir can delete what is in it.
    if (!root) fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(SqlitePrefsStoreTest, AProfileThatCannotBeWrittenIsReadAndKept) {
    SaveCurrency(777);
    // The main file holds 777 and the log holds 778. The reader must therefore take the log into
    // account without being able to write; reading the main file alone would give 777 and exit
    // code 11.
    LeaveCrashedProfile(path_, 778);  // its log and index are left behind, owned by the first user
    const std::string path = path_;
    const int code = AsAnotherUser(dir_.Path(), [path] {
        std::string message;
        auto store = SqlitePrefsStore::Open(path, &message);
        // Failures inside the child would not reach the parent's test result, so each check
        // returns its own code, and the parent's comparison shows which one failed.
        if (!store) return 10;
        if (store->GetInt("Currency") != 778) return 11;
        if (message.find("without saving") == std::string::npos) return 12;
        store->SetInt("Currency", 1);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(CurrencyOnReopen(), 778);
}

TEST_F(SqlitePrefsStoreTest, ASecondGameOnTheProfilePlaysWithoutSaving) {
    auto first = OpenExpectingNoMessage();
    ASSERT_NE(first, nullptr);
    first->SetInt("Currency", 100);

    std::string message;
    auto second = SqlitePrefsStore::Open(path_, &message);
    ASSERT_NE(second, nullptr) << message;
    // The second store is still usable; the message alone tells the caller that its writes will
    // not be saved.
    EXPECT_NE(message.find("in use"), std::string::npos) << message;
    EXPECT_EQ(second->GetInt("Currency"), 100);

    // Both games credit a prize read from the same balance; only the holder's is saved.
    const int seenByFirst = first->GetInt("Currency");
    const int seenBySecond = second->GetInt("Currency");
    first->SetInt("Currency", seenByFirst + 10);
    second->SetInt("Currency", seenBySecond + 20);
    EXPECT_EQ(first->GetInt("Currency"), 110);
    EXPECT_EQ(second->GetInt("Currency"), 120);  // its own session still sees its prize
    EXPECT_EQ(first->UnsavedWrites(), 0u);
    EXPECT_EQ(second->UnsavedWrites(), 1u);
    EXPECT_NE(second->UnsavedReason().find("in use"), std::string::npos) << second->UnsavedReason();
    // Both are closed before the reopen, since a profile still held by `first` would be reported
    // as in use. The 110 that follows is 100 + 10; the second game's 120 existed only in its
    // session.
    second.reset();
    first.reset();
    EXPECT_EQ(CurrencyOnReopen(), 110);
}

TEST_F(SqlitePrefsStoreTest, AnAtomicChangeIsSavedWholeOrNotAtAll) {
    auto store = OpenExpectingNoMessage();
    ASSERT_NE(store, nullptr);
    store->SetInt("Currency", 100);
    // Two keys that must change together. From 100 and an unset SpentCoin, which reads as 0, one
    // run gives 70 and 30.
    auto spend = [&store] {
        store->SetInt("Currency", store->GetInt("Currency") - 30);
        store->SetInt("SpentCoin", store->GetInt("SpentCoin") + 30);
    };
    EXPECT_TRUE(store->Atomically(spend));
    EXPECT_EQ(store->UnsavedWrites(), 0u);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The other connection holds the write lock, so the block must fail as a whole. A half-applied
    // run would show 40 with 30, or 70 with 60.
    EXPECT_FALSE(store->Atomically(spend));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(store->GetInt("Currency"), 70);
    EXPECT_EQ(store->GetInt("SpentCoin"), 30);
    // The failed block counts as one unsaved write although it sets two keys.
    EXPECT_EQ(store->UnsavedWrites(), 1u);
    EXPECT_FALSE(store->UnsavedReason().empty());
}

// Environment variables belong to the whole process. The member initializers save them before the
// test body runs, and TearDown puts them back for the tests that follow.
class DefaultProfilePathTest : public ::testing::Test {
protected:
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg_);
        Restore("HOME", home_);
    }
    static std::optional<std::string> Save(const char* name) {
        const char* value = std::getenv(name);
        // Copied into a string because a later setenv may invalidate the pointer from getenv. An
        // unset variable stays distinct from an empty one, so Restore can tell whether to set or
        // unset it.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> xdg_ = Save("XDG_DATA_HOME");
    std::optional<std::string> home_ = Save("HOME");
};

TEST_F(DefaultProfilePathTest, FollowsTheDataHomeThenTheHomeFolder) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/gx-patrol/prefs.sqlite"},
        {nullptr, "/home/officer/.local/share/gx-patrol/prefs.sqlite"},
        {"", "/home/officer/.local/share/gx-patrol/prefs.sqlite"},
        {"relative/dir", "/home/officer/.local/share/gx-patrol/prefs.sqlite"},
    };
    setenv("HOME", "/home/officer", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Restore serves as a setter here: a null entry unsets the variable, while "" sets it to
        // an empty value.
        Restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        EXPECT_EQ(SqlitePrefsStore::DefaultProfilePath(), c.expected);
    }
}

}  // namespace
}  // namespace gx
