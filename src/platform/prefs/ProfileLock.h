#pragma once

#include <string>

namespace gx {

// Holds a profile for one game at a time and remembers which write-ahead log belongs to it.
//
// The lock is an flock on "<profile>.lock", so it is released by the kernel when the game dies.
// While held, the file also records the identity (device, inode) of the profile and of the log
// SQLite keeps beside it. A later game that finds a log beside the profile replays it only when
// this record vouches for it: SQLite itself cannot tell a profile's own log from one that a copy
// or a sync tool left there, and replaying a foreign log overwrites the profile.
class ProfileLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    // Tries to take the lock of the profile at `profilePath` without waiting.
    static ProfileLock Acquire(const std::string& profilePath);

    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Why the lock is not held, for the player.
    const std::string& problem() const { return problem_; }

    // True when the profile's current "-wal" file is the one recorded by the last holder.
    bool VouchesForLog() const;
    // Records the profile and its current log as belonging together. Returns false with a log line
    // when the record cannot be written (a later game will then set the log aside, never lose it).
    bool Record();
    // Forgets the record when the log is gone (a clean close) and releases the lock.
    void Release();

private:
    std::string path_;  // the profile
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

}  // namespace gx
