/*
 * Drives the autopilot through the missions of one mode as a state machine advanced by Update.
 * Start checks the catalogue and loads the first mission; Finish records a row and either loads
 * the next one or ends the run. Mission events only note the result, and Update acts on it at its
 * next call. A timeout covers missions that no event decides.
 */
#include "content/script/Playtest.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "game/driving/GX_Autopilot.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/missions/MissionClock.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/vehicle/VehicleController.h"

namespace gx::content {

// The catalogue may be null here; Start then fetches the game's own, so nothing may use missions_
// before Start.
Playtest::Playtest(Engine& engine, MissionData::GameMode mode, std::shared_ptr<MissionData> catalogue)
    : engine_(engine), mode_(mode), missions_(std::move(catalogue)) {}

// The mission events are static and hold a pointer to this object, so it must be unsubscribed
// before it goes away.
Playtest::~Playtest() { Listen(false); }

// Matches the exact lower-case word and leaves `mode` untouched when it returns false.
bool Playtest::ParseMode(const std::string& word, MissionData::GameMode& mode) {
    using M = MissionData::GameMode;
    static const std::pair<const char*, M> names[] = {
        {"checkpoint", M::TimeCheckpoint}, {"parking", M::Parking}, {"chase", M::Chase}};
    for (auto [name, value] : names)
        if (word == name) return mode = value, true;
    return false;
}

bool Playtest::Start(std::string& error) {
    if (!missions_) missions_ = MissionData::Instance();
    const auto* templates = missions_ ? missions_->Templates(mode_) : nullptr;
    if (!templates || templates->empty()) {
        error = "the mission catalogue has no " + GameModeName(static_cast<int>(mode_)) + " missions";
        return false;
    }
    // Checks the whole list before loading anything, so a missing template is reported at the
    // start and not halfway through the run.
    for (const std::string& path : *templates)
        if (!Resources::FindPrefab(path)) {
            error = "no mission template is registered for " + path + ": " +
                    GameModeName(static_cast<int>(mode_)) + " missions cannot be played yet";
            return false;
        }
    count_ = static_cast<int>(templates->size());
    index_ = 0;
    LoadMission();
    return true;
}

void Playtest::LoadMission() {
    // The selection is written before the load is requested, so it is in place when the new scene
    // starts up.
    missions_->selectedGameMode = static_cast<int>(mode_);
    missions_->selectedMissionIndex = index_;
    // Clears the last mission's result; OnSuccess and OnFail accept a new one only while this is
    // 0.
    result_ = 0;
    loading_ = engine_.LoadSceneAsync(MissionData::SceneIndexFor(mode_));
    state_ = State::Loading;
}

void Playtest::Listen(bool on) {
    // Makes repeated calls harmless: Finish and the destructor can both switch listening off, and
    // a second subscription cannot pile up.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        SPMissionManager::OnSuccessMission.Subscribe(this, &Playtest::OnSuccess);
        SPMissionManager::OnFailMission.Subscribe(this, &Playtest::OnFail);
    } else {
        SPMissionManager::OnSuccessMission.Unsubscribe(this, &Playtest::OnSuccess);
        SPMissionManager::OnFailMission.Unsubscribe(this, &Playtest::OnFail);
    }
}

void Playtest::OnSuccess() {
    // The first event decides the mission; a later success or failure does not overturn it.
    if (result_ == 0) result_ = 1;
}

void Playtest::OnFail() {
    if (result_ == 0) result_ = -1;
}

// Reads the entry for the current index_, and gives 0 when the mode has no data or its list is too
// short.
float Playtest::StartTime() const {
    const auto* data = missions_->ModeData(mode_);
    return data && index_ < static_cast<int>(data->missionStartTimes.size()) ? data->missionStartTimes[index_]
                                                                             : 0.f;
}

// Advances at most one state per call. Finish may switch to the next mission's loading or to Done
// inside the call, which is why the return value is taken from state_ at the end.
bool Playtest::Update() {
    switch (state_) {
        case State::Loading:
            // The new scene's mission manager clears the mission events as it is created; listen after.
            if (!loading_ || !loading_->isDone) break;
            loading_.reset();
            Listen(true);
            state_ = State::WaitingForCar;
            break;
        case State::WaitingForCar: {
            GX_GameplayManager* manager = GX_GameplayManager::Instance();
            VehicleController* car = manager ? manager->currentPlayerCar.get() : nullptr;
            // Tested before the car, since a mission can be decided while there is still no
            // controllable car; its row then gets a used time of 0.
            if (result_ != 0) {
                Finish(result_ > 0, "decided before the car was released");
                break;
            }
            if (!car || !car->canControl) break;
            GX_Autopilot* autopilot = GX_Autopilot::Find(engine_);
            if (!autopilot) {
                Finish(false, "the scene has no autopilot");
                break;
            }
            autopilot->SetEngaged(true);
            startedAt_ = engine_.time.time;
            // Both clock marks belong to one mission and start afresh when the drive begins.
            clockOutAt_ = -1;
            clocked_ = false;
            state_ = State::Driving;
            break;
        }
        case State::Driving: {
            double used = engine_.time.time - startedAt_;
            // An event outranks the timeout when both fall in the same frame.
            if (result_ != 0) {
                Finish(result_ > 0, "");
            } else if (OutOfTime(used)) {
                Finish(false, "no result after " + std::to_string(static_cast<int>(used)) + " s");
            }
            break;
        }
        case State::Done:
            return false;
    }
    return state_ != State::Done;
}

// The mission clock fails a run when it runs out; this only catches a run nothing decides.
bool Playtest::OutOfTime(double used) {
    MissionClock* clock = MissionClock::Instance.get();
    if (clock && clock->active) clocked_ = true;  // free drive has a clock that never runs
    // No running clock seen so far. With the default factor of 2 and minimum of 90, a start time
    // of 60 allows 120 s, and one of 30 gives 60 and is raised to 90.
    if (!clocked_) return used > std::max(minimumTimeout, StartTime() * timeoutFactor);
    if (clock && clock->RemainingTime() > 0) {
        // Time is left, perhaps again after a bonus, so an earlier zero no longer counts.
        clockOutAt_ = -1;
        return false;
    }
    // Reached with the clock at zero, or gone after it had been seen running. First noticed at 200
    // with a grace of 5, the run is given up once the time passes 205.
    if (clockOutAt_ < 0) clockOutAt_ = engine_.time.time;
    return engine_.time.time - clockOutAt_ > clockGrace;
}

// Closes the current mission. The row is filled before index_ and state_ change, because StartTime
// reads the first and the used time depends on the second.
void Playtest::Finish(bool won, const std::string& note) {
    Listen(false);
    Row row;
    row.mission = index_ + 1;
    row.startTime = StartTime();
    row.timeUsed = state_ == State::Driving ? engine_.time.time - startedAt_ : 0;
    MissionClock* clock = MissionClock::Instance.get();
    // OutOfTime is skipped in the frame a result arrives, so a clock first seen running now is
    // noted here.
    if (clock && clock->active) clocked_ = true;
    // Without a clock the remainder is start minus used and can be negative; Table shows it as it
    // is but counts it as 0 in the percentage.
    row.timeLeft = clocked_ && clock ? std::max(0.f, clock->RemainingTime()) : row.startTime - row.timeUsed;
    row.won = won;
    row.note = note;
    rows_.push_back(row);
    // Hands the car back before the next scene is requested or the run ends.
    if (GX_Autopilot* autopilot = GX_Autopilot::Find(engine_)) autopilot->SetEngaged(false);
    if (++index_ < count_)
        LoadMission();
    else
        state_ = State::Done;
}

std::string Playtest::Table() const {
    std::ostringstream out;
    char line[160];
    std::snprintf(line, sizeof line, "%-8s %10s %10s %10s %7s  %s\n", "mission", "start s", "used s",
                  "left s", "left %", "result");
    out << line;
    for (const Row& r : rows_) {
        // With 70 s used and 30 s left the mission gave 100 s in total, so the column shows 30
        // percent, even if the clock started at 60 and bonuses added the rest.
        double given = r.timeUsed + std::max(0.0, r.timeLeft);  // the start time and every bonus earned
        std::snprintf(line, sizeof line, "%-8d %10.1f %10.1f %10.1f %7.0f  %s", r.mission, r.startTime,
                      r.timeUsed, r.timeLeft, given > 0 ? 100 * std::max(0.0, r.timeLeft) / given : 0.0,
                      r.won ? "won" : "lost");
        // The note is appended to the stream and not formatted into `line`, so its length is not
        // limited by that buffer.
        out << line << (r.note.empty() ? "" : "  (" + r.note + ")") << "\n";
    }
    return out.str();
}

// An empty table counts as failure and is tested separately, because all_of is true for an empty
// range.
int Playtest::exitCode() const {
    bool allWon =
        !rows_.empty() && std::all_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.won; });
    return allWon ? 0 : 1;
}

}  // namespace gx::content
