/*
 * Keeps a profile to one game through a non-blocking flock on a lock file, and uses that file's
 * contents to tie the profile to its write-ahead log. Acquire yields an object in one of three
 * states; Record then writes the identities, VouchesForLog compares them with the files as they
 * are now, and Release drops the record if the log is gone. The descriptor fd_ carries the lock,
 * so moving the object hands it over and closing it unlocks.
 */
#include "platform/prefs/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"

namespace gx {
namespace {

// Room to spare: with two 20-digit numbers per identity a record takes at most 13 + 50 + 46 = 109
// bytes.
constexpr std::size_t kMaxRecord = 256;

// "<device> <inode>" of a file, or "none" when there is no such file.
std::string Identity(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "none";
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + " " +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

std::string RecordFor(const std::string& profile) {
    return "gx-profile 1\nprofile " + Identity(profile) + "\nwal " + Identity(profile + "-wal") + "\n";
}

}  // namespace

ProfileLock ProfileLock::Acquire(const std::string& profilePath) {
    ProfileLock lock;
    lock.path_ = profilePath;
    const std::string file = profilePath + ".lock";
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, and with it
    // the lock; O_NOFOLLOW refuses a symbolic link in its place.
    lock.fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock.fd_ < 0) {
        lock.problem_ = "its lock file '" + file + "' cannot be written (" + std::strerror(errno) + ")";
        return lock;
    }
    if (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int err = errno;
        close(lock.fd_);
        lock.fd_ = -1;
        if (err == EWOULDBLOCK) {
            lock.state_ = State::HeldElsewhere;
            lock.problem_ = "it is in use by another game";
        } else {
            lock.problem_ = "it cannot be locked (" + std::string(std::strerror(err)) + ")";
        }
        return lock;
    }
    lock.state_ = State::Held;
    return lock;
}

ProfileLock::~ProfileLock() { Release(); }

ProfileLock::ProfileLock(ProfileLock&& other) noexcept { *this = std::move(other); }

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this == &other) return *this;
    // Gives up the lock held here before taking the other's; the source ends with fd_ -1, so its
    // destructor does nothing.
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::Unavailable);
    problem_ = std::move(other.problem_);
    return *this;
}

bool ProfileLock::VouchesForLog() const {
    if (!held()) return false;
    char buffer[kMaxRecord];
    const ssize_t n = pread(fd_, buffer, sizeof buffer, 0);
    // An empty file, as after a clean release, vouches for nothing.
    if (n <= 0) return false;
    return std::string_view(buffer, static_cast<std::size_t>(n)) == RecordFor(path_);
}

bool ProfileLock::Record() {
    if (!held()) return false;
    const std::string record = RecordFor(path_);
    // Truncate first: a torn record must read as "not ours", never as a stale match.
    if (ftruncate(fd_, 0) != 0 ||
        pwrite(fd_, record.data(), record.size(), 0) != static_cast<ssize_t>(record.size()) ||
        fdatasync(fd_) != 0) {
        Log::Warning("prefs '", path_, "': cannot record its write-ahead log in the lock file (",
                     std::strerror(errno), ")");
        return false;
    }
    return true;
}

void ProfileLock::Release() {
    if (fd_ < 0) return;
    // A log still there after closing (another reader kept it open) keeps its record for the next game.
    if (held() && Identity(path_ + "-wal") == "none" && ftruncate(fd_, 0) != 0) {
        Log::Warning("prefs '", path_, "': cannot clear its lock file (", std::strerror(errno), ")");
    }
    close(fd_);
    fd_ = -1;
    state_ = State::Unavailable;
}

}  // namespace gx
