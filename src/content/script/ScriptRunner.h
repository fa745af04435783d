#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gx {

class Engine;

// Plays a scripted session: one step per line ("wait seconds 2", "press Canvas/Menu/Play",
// "expect text Canvas/Menu/Coins \"10000\""). Prints each step as it runs; a failed expectation
// stops the script with a non-zero exit code. The same UI calls a player's clicks make.
class ScriptRunner {
public:
    explicit ScriptRunner(Engine& engine) : engine_(engine) {}

    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);

    // Runs steps until one has to wait for later frames. Call once after every engine frame.
    // Returns false once the script has ended (passed or failed).
    bool Update();

    bool finished() const { return next_ >= steps_.size() || failed_; }
    bool failed() const { return failed_; }
    int exitCode() const { return failed_ ? 1 : 0; }

    // Saves a picture of the current frame; set by the desktop app (headless has none).
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    // Where step lines are printed (stdout by default).
    std::function<void(const std::string&)> print;

    static std::vector<std::string> Tokenize(const std::string& line, std::string& error);

private:
    struct Step {
        int line = 0;
        std::string text;
        std::vector<std::string> args;
    };
    enum class Outcome { Done, Wait, Fail };
    using Handler = Outcome (ScriptRunner::*)(const Step&, std::string& message);

    Outcome Run(const Step& step, std::string& message);
    Outcome Wait(const Step& s, std::string& m);
    Outcome Expect(const Step& s, std::string& m);
    Outcome Press(const Step& s, std::string& m);
    Outcome Type(const Step& s, std::string& m);
    Outcome SetWidget(const Step& s, std::string& m);
    Outcome KeyStep(const Step& s, std::string& m);
    Outcome Hold(const Step& s, std::string& m);
    Outcome SceneChange(const Step& s, std::string& m);
    Outcome Load(const Step& s, std::string& m);
    Outcome Screenshot(const Step& s, std::string& m);
    Outcome Pref(const Step& s, std::string& m);
    Outcome Wallet(const Step& s, std::string& m);
    Outcome Pointer(const Step& s, std::string& m);
    Outcome LogStep(const Step& s, std::string& m);
    Outcome Quit(const Step& s, std::string& m);
    Outcome Autopilot(const Step& s, std::string& m);
    Outcome Target(const Step& s, std::string& m);
    Outcome Navigate(const Step& s, std::string& m);
    Outcome TrafficStep(const Step& s, std::string& m);
    Outcome NetDrop(const Step& s, std::string& m);
    double trafficSlot_ = -1;  // "traffic every N": the shared-clock slot the step started in
    Outcome KeepCourse(const Step& s, std::string& m);
    // While on: steers the local car along the middle of the shown parkour course, as a player
    // holding a stick would; the pedals stay with the script's keys.
    void SteerAlongCourse();
    bool keepCourse_ = false;
    Outcome Advert(const Step& s, std::string& m);

    // A condition named by the words after "expect" or "wait until"; empty message = holds.
    bool Check(const std::vector<std::string>& words, size_t from, std::string& message);
    void Say(const std::string& line);

    Engine& engine_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool failed_ = false;
    bool waiting_ = false;  // the current step has begun and waits
    double waitUntil_ = 0;
    int64_t waitFrame_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    size_t counted_ = SIZE_MAX;   // the step whose unsaved writes are being counted
    uint64_t unsavedBefore_ = 0;  // the store's unsaved writes when that step began
};

}  // namespace gx
