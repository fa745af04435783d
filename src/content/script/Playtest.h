#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/missions/MissionData.h"

namespace gx {

struct AsyncOperation;
class Engine;

namespace content {

// Plays every mission of one mode with the autopilot, one after another, as a player would from the
// menu: selects it in the mission catalogue, loads its scene, engages the autopilot once the car can
// be driven, and waits for the mission to be won or lost; the results make a table, a line a mission.
//
//   load scene -> wait for a controllable car -> drive until success or failure -> next mission
class Playtest {
public:
    struct Row {
        int mission = 0;      // 1-based, as the menu shows it
        float startTime = 0;  // the clock's start, from the catalogue
        double timeUsed = 0;  // scaled seconds from the car's release to the result
        double timeLeft = 0;  // on the mission clock at the result (its bonuses in); start - used without one
        bool won = false;
        std::string note;  // why it was lost when no mission event said so
    };

    // Plays the missions of `catalogue`: the game's own when null.
    Playtest(Engine& engine, MissionData::GameMode mode, std::shared_ptr<MissionData> catalogue = nullptr);
    ~Playtest();

    // The command's mode word ("checkpoint", "parking", "chase"); false for any other.
    static bool ParseMode(const std::string& word, MissionData::GameMode& mode);

    // Checks the catalogue has missions of the mode with a registered template each, and loads the
    // first. False, with the reason, when there is nothing to play.
    bool Start(std::string& error);
    // Call once after every engine frame; false once every mission is played.
    bool Update();

    const std::vector<Row>& rows() const { return rows_; }
    std::string Table() const;
    int exitCode() const;

    // Without a mission clock, a mission with no result after its start time times this (and at least
    // minimumTimeout) is lost; with one, a mission still undecided clockGrace after the clock ran out.
    float timeoutFactor = 2;
    float minimumTimeout = 90;
    float clockGrace = 5;

private:
    enum class State { Loading, WaitingForCar, Driving, Done };
    void LoadMission();
    float StartTime() const;
    bool OutOfTime(double used);
    void Finish(bool won, const std::string& note);
    void OnSuccess();
    void OnFail();
    void Listen(bool on);

    Engine& engine_;
    MissionData::GameMode mode_;
    std::shared_ptr<MissionData> missions_;
    int count_ = 0;
    int index_ = 0;
    State state_ = State::Done;
    std::shared_ptr<AsyncOperation> loading_;
    double startedAt_ = 0;
    bool clocked_ = false;    // the mission's clock has been seen running
    double clockOutAt_ = -1;  // when the clock was first seen at zero
    int result_ = 0;          // 1 won, -1 lost, 0 not yet
    bool listening_ = false;
    std::vector<Row> rows_;
};

}  // namespace content
}  // namespace gx
