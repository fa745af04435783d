#include "content/script/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/vehicles/DriveRecorder.h"
#include "content/world/ParkourCourses.h"
#include "game/driving/GX_Autopilot.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_PlayerNameTag.h"
#include "game/driving/net/TrafficCarManagerNet.h"
#include "game/flow/GX_SoundtrackManager.h"
#include "game/meta/Reklam.h"
#include "game/flow/PersistentCarrier.h"
#include "game/missions/MissionClock.h"
#include "game/missions/ParkourManager.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/StoredColor.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/QualitySettings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Shape.h"
#include "platform/input/Input.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

// Accepts exactly "true" and "false" and leaves `out` alone for other words. The comma expressions
// assign first and then return the truth of the parse, not the parsed value.
bool ParseBool(const std::string& s, bool& out) {
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

// The whole word must be a number: "12" and "1e3" pass, "12abc" stops at the a and fails. `out` is
// written even on failure.
bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at once on an empty word, where *end is also '\0', so emptiness needs its own
    // test.
    return !s.empty() && end && *end == '\0';
}

// For conditions where a missing object is an ordinary answer; the lookup's reason is dropped and
// null returned.
GameObject* FindAny(Engine& engine, const std::string& path) {
    std::string ignored;
    return UiQuery::FindObject(engine, path, ignored);
}

// Seconds a `wait until` is given when it names no timeout.
constexpr double kDefaultTimeout = 10.0;

// Four numbers starting at words[from].
bool ParseColor(const std::vector<std::string>& words, size_t from, Color& out) {
    // The colour must end the line: in `set pref color KEY R G B A` from is 4 and exactly 8 words
    // are needed.
    if (words.size() != from + 4) return false;
    // Parsed into a local array first, so `out` keeps its old value when one of the four is not a
    // number.
    double v[4];
    for (int k = 0; k < 4; ++k)
        if (!ParseNumber(words[from + k], v[k])) return false;
    out = Color(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                static_cast<float>(v[3]));
    return true;
}

}  // namespace

// Splits one line at spaces and tabs. Quotes group words and # starts a comment, but both have
// that meaning only where a token begins: a#b is one word, and so is a"b. On an unterminated quote
// it sets `error` and returns an empty list, so callers must look at `error` to tell this from a
// blank line.
std::vector<std::string> ScriptRunner::Tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    token += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    token += c;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return {};
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
        }
        // Also reached for "", which gives an empty word; this is how a script can expect a label
        // to be empty.
        out.push_back(std::move(token));
    }
    return out;
}

// Reads the file in one go and leaves the parsing to LoadText. When the file cannot be opened, the
// steps loaded before stay as they were.
bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), error);
}

// Replaces the current script and rewinds to its first step. Only the splitting into words is
// checked here; unknown steps and wrong arguments show up when the step runs.
bool ScriptRunner::LoadText(const std::string& text, std::string& error) {
    steps_.clear();
    next_ = 0;
    failed_ = false;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the numbers in messages match the script file.
        ++number;
        std::string tokenError;
        auto args = Tokenize(line, tokenError);
        if (!tokenError.empty()) {
            error = "line " + std::to_string(number) + ": " + tokenError;
            return false;
        }
        // Drops blank and comment lines, which also guarantees that a stored step has a first word
        // for Run to look up.
        if (args.empty()) continue;
        auto first = line.find_first_not_of(" \t");
        // Keeps the line without its indentation for the log, next to the words that are run. A
        // character that is not blank must exist here, because the line gave at least one word.
        steps_.push_back({number, line.substr(first), std::move(args)});
    }
    return true;
}

// Sends the line to the `print` callback when one is set, otherwise to standard output, flushed so
// that it shows up while the script is still running.
void ScriptRunner::Say(const std::string& line) {
    if (print) {
        print(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

bool ScriptRunner::Update() {
    if (keepCourse_) SteerAlongCourse();
    while (!finished()) {
        const Step& step = steps_[next_];
        const PrefsStore& prefs = Platform::Current().prefs();
        if (counted_ != next_) {
            counted_ = next_;
            unsavedBefore_ = prefs.UnsavedWrites();
        }
        std::string message;
        Outcome outcome = Run(step, message);
        if (outcome == Outcome::Wait) return true;
        waiting_ = false;
        // A step that changed saved values is only ok once they are saved.
        if (outcome == Outcome::Done && prefs.UnsavedWrites() != unsavedBefore_) {
            outcome = Outcome::Fail;
            message = "not saved: " + prefs.UnsavedReason();
        }
        if (outcome == Outcome::Fail) {
            failed_ = true;
            Say("[script] line " + std::to_string(step.line) + ": " + step.text + "  FAILED: " + message);
            return false;
        }
        Say("[script] line " + std::to_string(step.line) + ": " + step.text + "  ok" +
            (message.empty() ? "" : " (" + message + ")"));
        ++next_;
    }
    return false;
}

ScriptRunner::Outcome ScriptRunner::Run(const Step& s, std::string& m) {
    static const std::map<std::string, Handler> handlers = {
        {"wait", &ScriptRunner::Wait},          {"expect", &ScriptRunner::Expect},
        {"press", &ScriptRunner::Press},        {"type", &ScriptRunner::Type},
        {"toggle", &ScriptRunner::SetWidget},   {"slider", &ScriptRunner::SetWidget},
        {"dropdown", &ScriptRunner::SetWidget}, {"key", &ScriptRunner::KeyStep},
        {"hold", &ScriptRunner::Hold},          {"scene-change", &ScriptRunner::SceneChange},
        {"load", &ScriptRunner::Load},          {"screenshot", &ScriptRunner::Screenshot},
        {"set", &ScriptRunner::Pref},           {"log", &ScriptRunner::LogStep},
        {"quit", &ScriptRunner::Quit},          {"wallet", &ScriptRunner::Wallet},
        {"drag", &ScriptRunner::Pointer},       {"pointer", &ScriptRunner::Pointer},
        {"target", &ScriptRunner::Target},      {"autopilot", &ScriptRunner::Autopilot},
        {"navigate", &ScriptRunner::Navigate},  {"traffic", &ScriptRunner::TrafficStep},
        {"keep-course", &ScriptRunner::KeepCourse},
        {"advert", &ScriptRunner::Advert},
        {"netdrop", &ScriptRunner::NetDrop},
    };
    auto it = handlers.find(s.args[0]);
    if (it == handlers.end()) {
        m = "unknown step \"" + s.args[0] + "\"";
        return Outcome::Fail;
    }
    return (this->*it->second)(s, m);
}

// wait frames N | wait seconds S | wait until CONDITION... [timeout S]
ScriptRunner::Outcome ScriptRunner::Wait(const Step& s, std::string& m) {
    const Time& t = engine_.time;
    if (s.args.size() >= 3 && (s.args[1] == "frames" || s.args[1] == "seconds")) {
        double n;
        if (!ParseNumber(s.args[2], n) || n < 0) {
            m = "expected a number";
            return Outcome::Fail;
        }
        // Only the first try sets the targets; setting them again at later tries would push the
        // end away for good. With frameCount at 100, `wait frames 3` is due at 103, and `wait
        // frames 0` is done at once.
        if (!waiting_) {
            waiting_ = true;
            waitFrame_ = t.frameCount + static_cast<int64_t>(n);
            waitUntil_ = t.unscaledTime + n;
        }
        // Seconds are measured in unscaled time, so a changed time scale does not stretch or
        // shorten the wait. The 1e-9 absorbs rounding in the summed frame times.
        bool due = s.args[1] == "frames" ? t.frameCount >= waitFrame_ : t.unscaledTime + 1e-9 >= waitUntil_;
        return due ? Outcome::Done : Outcome::Wait;
    }
    if (s.args.size() >= 3 && s.args[1] == "until") {
        // A copy, because a trailing timeout is cut off before the words go to Check.
        std::vector<std::string> words(s.args.begin(), s.args.end());
        double timeout = kDefaultTimeout;
        // Five words are the least that hold a condition besides the timeout. In `wait until scene
        // City timeout 5` the last two of six are cut, and Check starts at index 2 with `scene
        // City`.
        if (words.size() >= 5 && words[words.size() - 2] == "timeout") {
            if (!ParseNumber(words.back(), timeout)) {
                m = "bad timeout";
                return Outcome::Fail;
            }
            words.resize(words.size() - 2);
        }
        // The timeout is wall-clock time: headless frames run faster than real time, and what a
        // script waits for (a server, another game) keeps real time.
        auto now = std::chrono::steady_clock::now();
        if (!waiting_) {
            waiting_ = true;
            deadline_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(timeout));
        }
        std::string why;
        // Tested before the deadline, so a condition that holds succeeds even with a timeout of 0
        // or when it comes true in the last moment.
        if (Check(words, 2, why)) return Outcome::Done;
        // Waiting cannot mend a malformed condition, so it fails now and not after the timeout.
        // The rfind call from position 0 is a test for the prefix.
        if (why.rfind("bad step", 0) == 0) {
            m = why;
            return Outcome::Fail;
        }
        if (now >= deadline_) {
            m = "timed out after " + std::to_string(timeout) + " s: " + why;
            return Outcome::Fail;
        }
        return Outcome::Wait;
    }
    m = "use: wait frames N | wait seconds S | wait until ... [timeout S]";
    return Outcome::Fail;
}

// One try with no waiting: the condition must hold now. Words are checked from index 1, after
// `expect` itself.
ScriptRunner::Outcome ScriptRunner::Expect(const Step& s, std::string& m) {
    return Check(s.args, 1, m) ? Outcome::Done : Outcome::Fail;
}

bool ScriptRunner::Check(const std::vector<std::string>& w, size_t i, std::string& m) {
    auto need = [&](size_t n) {
        if (w.size() >= i + n) return true;
        m = "bad step: \"" + (w.size() > i ? w[i] : std::string("?")) + "\" needs " + std::to_string(n - 1) +
            " argument(s)";
        return false;
    };
    if (w.size() <= i) {
        m = "bad step: nothing to check";
        return false;
    }
    const std::string& what = w[i];
    bool flag = false;
    if (what == "scene") {
        if (!need(2)) return false;
        if (engine_.activeScene().name == w[i + 1]) return true;
        m = "active scene is \"" + engine_.activeScene().name + "\"";
        return false;
    }
    if (what == "active") {
        if (!need(3)) return false;
        if (!ParseBool(w[i + 2], flag)) return m = "bad step: expected true or false", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        if (!o) return m = "no object at " + w[i + 1], false;
        if (o->activeInHierarchy() == flag) return true;
        m = w[i + 1] + (o->activeInHierarchy() ? " is active" : " is inactive");
        return false;
    }
    if (what == "exists" || what == "missing") {
        if (!need(2)) return false;
        bool exists = FindAny(engine_, w[i + 1]) != nullptr;
        if (exists == (what == "exists")) return true;
        m = w[i + 1] + (exists ? " exists" : " does not exist");
        return false;
    }
    if (what == "shown") {
        if (!need(3)) return false;
        if (!ParseBool(w[i + 2], flag)) return m = "bad step: expected true or false", false;
        bool shown = false;
        std::string error = UiQuery::IsShown(engine_, w[i + 1], shown);
        if (!error.empty()) return m = error, false;
        if (shown == flag) return true;
        m = w[i + 1] + (shown ? " is shown" : " is hidden");
        return false;
    }
    if (what == "text") {
        if (!need(3)) return false;
        std::string text;
        std::string error = UiQuery::ReadText(engine_, w[i + 1], text);
        if (!error.empty()) return m = error, false;
        if (text == w[i + 2]) return true;
        m = w[i + 1] + " shows \"" + text + "\"";
        return false;
    }
    if (what == "coins") {  // coins N | coins above|below N
        if (!need(2)) return false;
        int coins = GX_API::GetCurrency();
        if (w[i + 1] == "above" || w[i + 1] == "below") {
            double limit;
            if (!need(3) || !ParseNumber(w[i + 2], limit)) return m = "bad step: coins above|below N", false;
            if (w[i + 1] == "above" ? coins > limit : coins < limit) return true;
        } else if (std::to_string(coins) == w[i + 1]) {
            return true;
        }
        m = "the wallet holds " + std::to_string(coins);
        return false;
    }
    if (what == "contains") {  // contains PATH "TEXT": the label's text includes TEXT
        if (!need(3)) return false;
        std::string text;
        std::string error = UiQuery::ReadText(engine_, w[i + 1], text);
        if (!error.empty()) return m = error, false;
        if (text.find(w[i + 2]) != std::string::npos) return true;
        m = w[i + 1] + " shows \"" + text + "\"";
        return false;
    }
    if (what == "distance") {  // distance PATH PATH above|below METRES
        if (!need(5)) return false;
        double limit;
        if ((w[i + 3] != "above" && w[i + 3] != "below") || !ParseNumber(w[i + 4], limit))
            return m = "bad step: distance PATH PATH above|below METRES", false;
        GameObject* a = FindAny(engine_, w[i + 1]);
        GameObject* b = FindAny(engine_, w[i + 2]);
        if (!a || !b) return m = "no object at " + (a ? w[i + 2] : w[i + 1]), false;
        float d = Vector3::Distance(a->transform().position(), b->transform().position());
        if (w[i + 3] == "above" ? d > limit : d < limit) return true;
        m = w[i + 1] + " is " + std::to_string(d) + " m from " + w[i + 2];
        return false;
    }
    if (what == "balance") {  // balance PATH: the label shows the wallet's balance, which is saved
        if (!need(2)) return false;
        std::string text;
        std::string error = UiQuery::ReadText(engine_, w[i + 1], text);
        if (!error.empty()) return m = error, false;
        int coins = GX_API::GetCurrency();
        int saved = Platform::Current().prefs().GetInt(keys::kCurrency, -1);
        if (text == std::to_string(coins) && saved == coins) return true;
        m = w[i + 1] + " shows \"" + text + "\", the wallet holds " + std::to_string(coins) + ", saved " +
            std::to_string(saved);
        return false;
    }
    if (what == "drift") {  // drift PATH points|coins above N: the car's drift score so far
        if (!need(5)) return false;
        double limit;
        if ((w[i + 2] != "points" && w[i + 2] != "coins") || w[i + 3] != "above" ||
            !ParseNumber(w[i + 4], limit))
            return m = "bad step: drift PATH points|coins above N", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        auto* player = o ? o->GetComponent<GX_PlayerManager>() : nullptr;
        if (!player) return m = "no player car at " + w[i + 1], false;
        float value = w[i + 2] == "points" ? player->SubTotalPoints() : player->totalDriftCoins;
        if (value > limit) return true;
        m = w[i + 1] + " has " + std::to_string(value) + " drift " + w[i + 2];
        return false;
    }
    if (what == "away") {  // away N: players of the room whose connection dropped, their places held
        if (!need(2)) return false;
        const CurrentRoom* room = engine_.platform().room().Room();
        const size_t away = room ? room->away.size() : 0;
        if (std::to_string(away) == w[i + 1]) return true;
        m = std::to_string(away) + " players are away";
        return false;
    }
    if (what == "players") {  // players N: cars in the match's registry
        if (!need(2)) return false;
        GX_GameplayManager* manager = GX_GameplayManager::Instance();
        if (!manager) return m = "the scene has no gameplay manager", false;
        int live = 0;
        for (auto& ref : manager->allNetworkPlayersInOrder) live += ref ? 1 : 0;
        if (std::to_string(live) == w[i + 1]) return true;
        m = "the match has " + std::to_string(live) + " cars";
        return false;
    }
    if (what == "nametag") {  // nametag NAME [shown]: a tag over another player's car names NAME (on screen)
        if (!need(2)) return false;
        bool mustShow = w.size() > i + 2 && w[i + 2] == "shown";
        std::string seen;
        for (GX_PlayerNameTag* tag : engine_.FindObjectsOfType<GX_PlayerNameTag>()) {
            Text* label = tag->playerName.get();
            if (!label) continue;
            seen += (seen.empty() ? "" : ", ") + label->text;
            auto* rect = tag->GetComponent<RectTransform>();
            bool onScreen = rect && rect->anchoredPosition.y > GX_PlayerNameTag::kHiddenY;
            if (label->text == w[i + 1] && (onScreen || !mustShow)) return true;
        }
        m = "name tags shown: " + (seen.empty() ? std::string("none") : seen);
        return false;
    }
    if (what == "sound") {  // sound PATH playing true|false
        if (!need(4) || w[i + 2] != "playing") return m = "bad step: sound PATH playing true|false", false;
        if (!ParseBool(w[i + 3], flag)) return m = "bad step: expected true or false", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        auto* source = o ? o->GetComponent<AudioSource>() : nullptr;
        if (!source) return m = "no sound source at " + w[i + 1], false;
        if (source->isPlaying() == flag) return true;
        m = w[i + 1] + (source->isPlaying() ? " is playing" : " is silent");
        return false;
    }
    if (what == "pref") {  // pref int|float|string KEY VALUE, or pref absent KEY
        PrefsStore& prefs = Platform::Current().prefs();
        if (!need(3)) return false;
        const std::string& type = w[i + 1];
        const std::string& key = w[i + 2];
        if (type == "absent") {
            if (!prefs.HasKey(key)) return true;
            return m = key + " is present", false;
        }
        if (!need(4)) return false;
        std::string actual;
        if (!prefs.HasKey(key)) return m = key + " is absent", false;
        if (type == "color") {
            Color want;
            if (!ParseColor(w, i + 3, want)) return m = "bad step: pref color KEY R G B A", false;
            Color got = GetColor(prefs, key);
            if (got == want) return true;
            return m = key + " holds " + ColorText(got), false;
        }
        if (type == "int")
            actual = std::to_string(prefs.GetInt(key, 0));
        else if (type == "string")
            actual = prefs.GetString(key, "");
        else if (type == "float") {
            double want;
            if (!ParseNumber(w[i + 3], want)) return m = "bad step: expected a number", false;
            float got = prefs.GetFloat(key, 0);
            if (std::abs(got - want) <= 1e-6 * std::max(1.0, std::abs(want))) return true;
            return m = key + " holds " + std::to_string(got), false;
        } else {
            return m = "bad step: pref type must be int, float, string or absent", false;
        }
        if (actual == w[i + 3]) return true;
        m = key + " holds \"" + actual + "\"";
        return false;
    }
    if (what == "objects-tagged") {  // objects-tagged TAG N: how many live objects carry the tag
        if (!need(3)) return false;
        std::string count = std::to_string(engine_.FindGameObjectsWithTag(w[i + 1]).size());
        if (count == w[i + 2]) return true;
        return m = count + " objects are tagged " + w[i + 1], false;
    }
    if (what == "advert") {  // advert showing|banner true|false: a full-screen advert / the banner is up
        if (!need(3) || (w[i + 1] != "showing" && w[i + 1] != "banner") || !ParseBool(w[i + 2], flag))
            return m = "bad step: advert showing|banner true|false", false;
        AdNetwork& ads = engine_.System<AdNetwork>();
        bool up = w[i + 1] == "showing" ? ads.showing() != nullptr : ads.bannerDrawn();
        if (up == flag) return true;
        m = std::string(w[i + 1] == "showing" ? "a full-screen advert" : "the banner") + (up ? " is up" : " is not up");
        return false;
    }
    if (what == "arrived") {  // arrived METRES: the local car is that close to the navigation target
        double metres;
        if (!need(2) || !ParseNumber(w[i + 1], metres)) return m = "bad step: arrived METRES", false;
        MapTargetHandler* handler = MapTargetHandler::Find(engine_);
        if (!handler || !handler->hasDestination() || !handler->navigator)
            return m = "there is no navigation target", false;
        GX_GameplayManager* manager = GX_GameplayManager::Instance();
        VehicleController* car = manager ? manager->currentPlayerCar.get() : nullptr;
        if (!car) return m = "there is no local car", false;
        Vector3 a = car->transform().position(), b = handler->navigator->targetPoint();
        float d = Vector2::Distance({a.x, a.z}, {b.x, b.z});
        if (d <= metres) return true;
        m = "the car is " + std::to_string(d) + " m from the target";
        return false;
    }
    if (what ==
        "collided") {  // collided PATH TAG [true|false]: the car has (or has not) hit something tagged TAG
        if (!need(3)) return false;
        bool want = true;
        if (w.size() > i + 3 && !ParseBool(w[i + 3], want))
            return m = "bad step: expected true or false", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        if (!o) return m = "no object at " + w[i + 1], false;
        auto* record = o->GetComponent<content::DriveRecorder>();
        if (!record) return m = w[i + 1] + " keeps no drive record (only a spawned player car does)", false;
        if (!want) {
            if (!record->HasCollidedWith(w[i + 2])) return true;
            return m = w[i + 1] + " has hit something tagged " + w[i + 2], false;
        }
        if (record->HasCollidedWith(w[i + 2])) return true;
        std::string hit;
        for (const std::string& tag : record->collidedTags()) hit += (hit.empty() ? "" : ", ") + tag;
        m = w[i + 1] + " has hit nothing tagged " + w[i + 2] + (hit.empty() ? "" : " (only " + hit + ")");
        return false;
    }
    if (what == "speed") {  // speed PATH above|below KMH
        if (!need(4)) return false;
        double limit;
        if ((w[i + 2] != "above" && w[i + 2] != "below") || !ParseNumber(w[i + 3], limit))
            return m = "bad step: speed PATH above|below KMH", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        if (!o) return m = "no object at " + w[i + 1], false;
        auto* car = o->GetComponent<VehicleController>();
        if (!car) return m = w[i + 1] + " is not a car", false;
        if (w[i + 2] == "above" ? car->speed > limit : car->speed < limit) return true;
        m = w[i + 1] + " drives at " + std::to_string(car->speed) + " km/h";
        return false;
    }
    if (what == "moved") {  // moved PATH METRES: from where its drive began
        if (!need(3)) return false;
        double metres;
        if (!ParseNumber(w[i + 2], metres)) return m = "bad step: moved PATH METRES", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        if (!o) return m = "no object at " + w[i + 1], false;
        auto* record = o->GetComponent<content::DriveRecorder>();
        if (!record) return m = w[i + 1] + " keeps no drive record (only a spawned player car does)", false;
        if (record->DistanceFromOrigin() >= metres) return true;
        m = w[i + 1] + " is " + std::to_string(record->DistanceFromOrigin()) + " m from its start";
        return false;
    }
    if (what == "flag") {  // flag PATH horn|siren|lights|headlights true|false
        if (!need(4)) return false;
        if (!ParseBool(w[i + 3], flag)) return m = "bad step: expected true or false", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        if (!o) return m = "no object at " + w[i + 1], false;
        auto* car = o->GetComponent<VehicleController>();
        if (!car) return m = w[i + 1] + " is not a car", false;
        const std::string& name = w[i + 2];
        bool value;
        if (name == "horn")
            value = car->hornOn;
        else if (name == "siren")
            value = car->sirenSoundOn;
        else if (name == "lights")
            value = car->sirenLightOn;
        else if (name == "headlights")
            value = car->lowBeamHeadLightsOn;
        else if (name == "controllable")
            value = car->canControl;
        else
            return m = "bad step: flag must be horn, siren, lights, headlights or controllable", false;
        if (value == flag) return true;
        m = w[i + 1] + "'s " + name + " is " + (value ? "on" : "off");
        return false;
    }
    // applied draw-distance|master-volume|music-volume|steering|quality VALUE: an option in effect
    if (what == "applied") {
        if (!need(3)) return false;
        double want;
        if (!ParseNumber(w[i + 2], want)) return m = "bad step: applied WHAT NUMBER", false;
        double have = 0;
        const std::string& option = w[i + 1];
        if (option == "draw-distance") {
            GameObject* main = engine_.FindWithTag("MainCamera");
            Camera* camera = main ? main->GetComponent<Camera>() : nullptr;
            if (!camera) return m = "no main camera", false;
            have = camera->farClipPlane;
        } else if (option == "master-volume") {
            have = engine_.platform().audio().volume();
        } else if (option == "music-volume") {
            GX_SoundtrackManager* music = GX_SoundtrackManager::Instance.get();
            if (!music || !music->audioSource) return m = "no music player", false;
            have = music->audioSource->volume;
        } else if (option == "steering") {
            have = static_cast<int>(engine_.System<VehicleSettings>().mobileController);
        } else if (option == "quality") {
            have = engine_.System<QualitySettings>().level();
        } else {
            return m = "bad step: applied draw-distance|master-volume|music-volume|steering|quality N", false;
        }
        if (std::fabs(have - want) < 0.01) return true;
        m = option + " is " + std::to_string(have);
        return false;
    }
    // The garage's work as the car carries it: a performance level.
    if (what == "level") {  // level PATH engine|handling|brake N
        if (!need(4)) return false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        auto* upgrades = o ? o->GetComponentInChildren<GX_VehicleUpgrade_UpgradeManager>() : nullptr;
        if (!upgrades) return m = "no car with upgrades at " + w[i + 1], false;
        const std::string& area = w[i + 2];
        int level;
        if (area == "engine")
            level = upgrades->engineLevel;
        else if (area == "handling")
            level = upgrades->handlingLevel;
        else if (area == "brake")
            level = upgrades->brakeLevel;
        else
            return m = "bad step: level PATH engine|handling|brake N", false;
        if (std::to_string(level) == w[i + 3]) return true;
        return m = w[i + 1] + "'s " + area + " level is " + std::to_string(level), false;
    }
    if (what == "paint") {  // paint PATH R G B A: the shape at PATH is drawn in that colour
        if (!need(6)) return false;
        Color want;
        if (!ParseColor(w, i + 2, want)) return m = "bad step: paint PATH R G B A", false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        Shape* shape = o ? o->GetComponent<Shape>() : nullptr;
        if (!shape || !shape->material) return m = "no painted shape at " + w[i + 1], false;
        const Color got = shape->material->color;
        if ((got - want).SqrMagnitude() < 1e-4f) return true;
        return m = w[i + 1] + " is painted " + ColorText(got), false;
    }
    if (what == "wheels") {  // wheels PATH MODEL: every wheel of the car wears a model of that name
        if (!need(3)) return false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        auto* car = o ? o->GetComponent<VehicleController>() : nullptr;
        if (!car) return m = w[i + 1] + " is not a car", false;
        for (WheelCollider* wheel : car->AllWheelColliders()) {
            const std::string model = wheel->wheelModel ? wheel->wheelModel->name() : "none";
            if (model != w[i + 2]) return m = w[i + 1] + " has wheel " + model, false;
        }
        return true;
    }
    // Missions: the last sound effect played, and the mission clock's time left.
    if (what == "effect") {
        if (!need(2)) return false;
        ButtonAudio* audio = ButtonAudio::Instance.get();
        int id = std::atoi(w[i + 1].c_str());
        if (!audio || !audio->source) return m = "no sound-effect player", false;
        bool played = id >= 0 && id < static_cast<int>(audio->audios.size()) && audio->source->clip &&
                      audio->source->clip == audio->audios[static_cast<size_t>(id)];
        if (played) return true;
        m = "the last sound effect is not " + w[i + 1];
        return false;
    }
    if (what == "clock") {
        if (!need(3)) return false;
        MissionClock* clock = MissionClock::Instance.get();
        if (!clock) return m = "no mission clock", false;
        float limit = std::strtof(w[i + 2].c_str(), nullptr);
        bool above = w[i + 1] == "above";
        if (!above && w[i + 1] != "below") return m = "bad step: clock above|below SECONDS", false;
        float left = clock->RemainingTime();
        if (above ? left > limit : left < limit) return true;
        m = "the mission clock shows " + std::to_string(left) + " s";
        return false;
    }
    if (what == "fill") {  // fill PATH above|below X: a filled image, such as the chase's health bar
        if (!need(4)) return false;
        GameObject* o = FindAny(engine_, w[i + 1]);
        Image* image = o ? o->GetComponent<Image>() : nullptr;
        if (!image) return m = "no image at " + w[i + 1], false;
        float limit = std::strtof(w[i + 3].c_str(), nullptr);
        bool above = w[i + 2] == "above";
        if (!above && w[i + 2] != "below") return m = "bad step: fill PATH above|below AMOUNT", false;
        float fill = image->fillAmount();
        if (above ? fill > limit : fill < limit) return true;
        m = w[i + 1] + " is filled to " + std::to_string(fill);
        return false;
    }
    m = "bad step: unknown condition \"" + what + "\"";
    return false;
}

// UiQuery answers with an empty string on success and with the reason otherwise, so its answer
// serves as the message and decides the outcome.
ScriptRunner::Outcome ScriptRunner::Press(const Step& s, std::string& m) {
    if (s.args.size() != 2) return m = "use: press PATH", Outcome::Fail;
    m = UiQuery::Press(engine_, s.args[1]);
    return m.empty() ? Outcome::Done : Outcome::Fail;
}

// Exactly three words, so a text with spaces has to be quoted.
ScriptRunner::Outcome ScriptRunner::Type(const Step& s, std::string& m) {
    if (s.args.size() != 3) return m = "use: type PATH \"TEXT\"", Outcome::Fail;
    m = UiQuery::Type(engine_, s.args[1], s.args[2]);
    return m.empty() ? Outcome::Done : Outcome::Fail;
}

// toggle PATH true|false | slider PATH VALUE | dropdown PATH INDEX
ScriptRunner::Outcome ScriptRunner::SetWidget(const Step& s, std::string& m) {
    if (s.args.size() != 3) return m = "use: " + s.args[0] + " PATH VALUE", Outcome::Fail;
    bool flag;
    double number;
    if (s.args[0] == "toggle") {
        if (!ParseBool(s.args[2], flag)) return m = "expected true or false", Outcome::Fail;
        m = UiQuery::SetToggle(engine_, s.args[1], flag);
    } else {
        if (!ParseNumber(s.args[2], number)) return m = "expected a number", Outcome::Fail;
        m = s.args[0] == "slider" ? UiQuery::SetSlider(engine_, s.args[1], static_cast<float>(number))
                                  : UiQuery::SelectDropdown(engine_, s.args[1], static_cast<int>(number));
    }
    return m.empty() ? Outcome::Done : Outcome::Fail;
}

// key down NAME | key up NAME
ScriptRunner::Outcome ScriptRunner::KeyStep(const Step& s, std::string& m) {
    Key key;
    if (s.args.size() != 3 || (s.args[1] != "down" && s.args[1] != "up"))
        return m = "use: key down|up NAME", Outcome::Fail;
    if (!Input::KeyFromName(s.args[2], key)) return m = "unknown key " + s.args[2], Outcome::Fail;
    // Changes the state and returns at once. A key put down stays down until a later `key up` or
    // the end of a `hold` on the same key releases it.
    Platform::Current().input().SetKey(key, s.args[1] == "down");
    return Outcome::Done;
}

// hold NAME SECONDS: the key stays down for that long of real time.
ScriptRunner::Outcome ScriptRunner::Hold(const Step& s, std::string& m) {
    Key key;
    double seconds;
    if (s.args.size() != 3 || !ParseNumber(s.args[2], seconds))
        return m = "use: hold KEY SECONDS", Outcome::Fail;
    if (!Input::KeyFromName(s.args[1], key)) return m = "unknown key " + s.args[1], Outcome::Fail;
    Input& input = Platform::Current().input();
    // The first try presses the key and gives way to the engine even for 0 seconds, so the press
    // lasts beyond this call. Later tries only look at the time.
    if (!waiting_) {
        waiting_ = true;
        waitUntil_ = engine_.time.unscaledTime + seconds;
        input.SetKey(key, true);
        return Outcome::Wait;
    }
    if (engine_.time.unscaledTime + 1e-9 < waitUntil_) return Outcome::Wait;
    // Released in the same try that ends the step, so the following step already finds the key up.
    input.SetKey(key, false);
    return Outcome::Done;
}

// scene-change INDEX [networked]: through the persistent scene loader, as the game's buttons do.
ScriptRunner::Outcome ScriptRunner::SceneChange(const Step& s, std::string& m) {
    double index;
    if (s.args.size() < 2 || !ParseNumber(s.args[1], index))
        return m = "use: scene-change INDEX [networked]", Outcome::Fail;
    PersistentCarrier* carrier = PersistentCarrier::Instance;
    if (!carrier) return m = "there is no scene loader", Outcome::Fail;
    // The step is done once the request is made and does not check that the scene has become
    // active; a `wait until scene NAME` after it does that.
    carrier->NotifyAndLoadScene(static_cast<int>(index), s.args.size() > 2 && s.args[2] == "networked");
    return Outcome::Done;
}

// load NAME: loads a scene directly, bypassing the loader (for set-up).
ScriptRunner::Outcome ScriptRunner::Load(const Step& s, std::string& m) {
    if (s.args.size() != 2) return m = "use: load SCENE", Outcome::Fail;
    // A null operation is taken to mean that the name is not registered. As with scene-change, the
    // step does not wait for the load to finish.
    if (!engine_.LoadSceneAsync(s.args[1])) return m = "no scene named " + s.args[1], Outcome::Fail;
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::Screenshot(const Step& s, std::string& m) {
    if (s.args.size() != 2) return m = "use: screenshot FILE", Outcome::Fail;
    // The callback is supplied from outside and is absent when there is no picture to take.
    if (!screenshot) return m = "no picture to take: run without --headless", Outcome::Fail;
    std::string error;
    if (!screenshot(s.args[1], error)) return m = error, Outcome::Fail;
    m = "saved " + s.args[1];
    return Outcome::Done;
}

// set pref int|float|string KEY VALUE
ScriptRunner::Outcome ScriptRunner::Pref(const Step& s, std::string& m) {
    if (s.args.size() < 5 || s.args[1] != "pref")
        return m = "use: set pref int|float|string|color KEY VALUE", Outcome::Fail;
    PrefsStore& prefs = Platform::Current().prefs();
    const std::string &type = s.args[2], &key = s.args[3], &value = s.args[4];
    double number;
    // Handled before the exact count below, because a colour takes four values where the other
    // types take one.
    if (type == "color") {
        Color c;
        if (!ParseColor(s.args, 4, c)) return m = "use: set pref color KEY R G B A", Outcome::Fail;
        SetColor(prefs, key, c);
        return Outcome::Done;
    }
    if (s.args.size() != 5) return m = "use: set pref int|float|string KEY VALUE", Outcome::Fail;
    // Strings come before the number test, so a text is stored as written, even when it looks like
    // a number.
    if (type == "string") {
        prefs.SetString(key, value);
    } else if (!ParseNumber(value, number)) {
        return m = "expected a number", Outcome::Fail;
    } else if (type == "int") {
        // Cuts off a fraction: 3.9 is stored as 3. Update turns this step into a failure if the
        // new value is left unsaved.
        prefs.SetInt(key, static_cast<int>(number));
    } else if (type == "float") {
        prefs.SetFloat(key, static_cast<float>(number));
    } else {
        return m = "pref type must be int, float or string", Outcome::Fail;
    }
    return Outcome::Done;
}

// wallet add|spend|add-diamonds|spend-diamonds N: moves coins as the game's own code does.
ScriptRunner::Outcome ScriptRunner::Wallet(const Step& s, std::string& m) {
    double n;
    if (s.args.size() != 3 || !ParseNumber(s.args[2], n))
        return m = "use: wallet add|spend|add-diamonds|spend-diamonds N", Outcome::Fail;
    // Whole coins only; a fraction is cut off.
    int amount = static_cast<int>(n);
    const std::string& op = s.args[1];
    if (op == "add")
        GX_API::AddCurrency(amount);
    else if (op == "spend")
        GX_API::ConsumeCurrency(amount);
    else if (op == "add-diamonds")
        GX_API::AddDiamond(amount);
    else if (op == "spend-diamonds")
        GX_API::ConsumeDiamond(amount);
    else
        return m = "unknown wallet operation " + op, Outcome::Fail;
    // Reports both balances after the operation. The step itself does not judge whether the amount
    // was moved; a following `expect coins` does.
    m = "coins " + std::to_string(GX_API::GetCurrency()) + ", diamonds " +
        std::to_string(GX_API::GetDiamond());
    return Outcome::Done;
}

// pointer down|up PATH | drag PATH DX DY: pointer events on a UI element, as a finger or mouse makes.
ScriptRunner::Outcome ScriptRunner::Pointer(const Step& s, std::string& m) {
    bool drag = s.args[0] == "drag";
    // The two words have different shapes: `drag` needs PATH, DX and DY, while `pointer` needs
    // down or up before its PATH.
    if (drag ? s.args.size() != 4 : (s.args.size() != 3 || (s.args[1] != "down" && s.args[1] != "up")))
        return m = "use: pointer down|up PATH | drag PATH DX DY", Outcome::Fail;
    const std::string& path = drag ? s.args[1] : s.args[2];
    std::string error;
    GameObject* o = UiQuery::FindObject(engine_, path, error);
    if (!o) return m = error, Outcome::Fail;
    if (!o->activeInHierarchy()) return m = "\"" + path + "\" is inactive", Outcome::Fail;
    double dx = 0, dy = 0;
    if (drag && (!ParseNumber(s.args[2], dx) || !ParseNumber(s.args[3], dy)))
        return m = "expected numbers", Outcome::Fail;
    int handled = 0;
    for (auto& c : o->components()) {
        auto* handler = dynamic_cast<PointerHandler*>(c.get());
        // Passes over components that take no pointer events or are disabled, as they would not
        // react to a real finger either.
        if (!handler || !c->isActiveAndEnabled()) continue;
        // The events go straight to the handlers on this object, with no test for other elements
        // lying over it. If several handlers are enabled, all of them get the event.
        ++handled;
        if (drag) {
            handler->OnDrag({static_cast<float>(dx), static_cast<float>(dy)});
            // A drag is one movement by the full distance followed directly by its end; there are
            // no steps in between.
            handler->OnEndDrag();
        } else if (s.args[1] == "down") {
            handler->OnPointerDown({});
        } else {
            handler->OnPointerUp({});
        }
    }
    if (!handled) return m = "\"" + path + "\" takes no pointer input", Outcome::Fail;
    return Outcome::Done;
}

// autopilot on|off: the autopilot drives the local car to the navigation target, or hands it back.
ScriptRunner::Outcome ScriptRunner::Autopilot(const Step& s, std::string& m) {
    if (s.args.size() != 2 || (s.args[1] != "on" && s.args[1] != "off"))
        return m = "use: autopilot on|off", Outcome::Fail;
    GX_Autopilot* autopilot = GX_Autopilot::Find(engine_);
    if (!autopilot) return m = "this scene has no autopilot", Outcome::Fail;
    // Only switches it; the drive takes place over later frames, and `arrived` tells when it has
    // reached the target.
    autopilot->SetEngaged(s.args[1] == "on");
    return Outcome::Done;
}

// target X Z | target off: sets the navigation target to a point on the ground, or clears it.
ScriptRunner::Outcome ScriptRunner::Target(const Step& s, std::string& m) {
    double x = 0, z = 0;
    bool off = s.args.size() == 2 && s.args[1] == "off";
    // `off` is settled first, so it is not reported as a bad number.
    if (!off && (s.args.size() != 3 || !ParseNumber(s.args[1], x) || !ParseNumber(s.args[2], z)))
        return m = "use: target X Z | target off", Outcome::Fail;
    MapTargetHandler* handler = MapTargetHandler::Find(engine_);
    if (!handler) return m = "this scene has no navigation target", Outcome::Fail;
    if (off) {
        handler->DisableNavigation();
        return Outcome::Done;
    }
    // Looked up by name, so repeated steps move one marker instead of leaving a new one behind
    // each time.
    GameObject* marker = engine_.Find("Script Target");
    if (!marker) marker = engine_.CreateObject("Script Target");
    marker->transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
    // The handler takes a Transform and not a point, which is why the marker object is needed. It
    // is moved before it is handed over, so the destination is right from the start.
    handler->SetNewDestination(&marker->transform());
    return Outcome::Done;
}

// Needs to do nothing: Update prints the full text of a finished step, and that line is the log
// entry.
ScriptRunner::Outcome ScriptRunner::LogStep(const Step&, std::string&) { return Outcome::Done; }

ScriptRunner::Outcome ScriptRunner::Quit(const Step&, std::string&) {
    engine_.Quit();
    // Skips the steps after this one. Update still adds one to next_ afterwards, so the check for
    // a finished script must also hold beyond the last index.
    next_ = steps_.size();
    return Outcome::Done;
}

// navigate PATH | navigate off: the minimap's navigation target, as a mission sets it.
// traffic [every N]: prints every shared traffic car as "[traffic] VIEW TIME X Z VX VZ", TIME on the
// room's shared clock; with "every N" it first waits for the clock to pass a multiple of N seconds,
// so that two games print their traffic at the same moment.
ScriptRunner::Outcome ScriptRunner::TrafficStep(const Step& s, std::string& m) {
    const double now = engine_.platform().room().ServerTime();
    if (s.args.size() >= 3 && s.args[1] == "every") {
        double every;
        if (!ParseNumber(s.args[2], every) || every <= 0) return m = "bad step: traffic every SECONDS", Outcome::Fail;
        const double slot = std::floor(now / every);
        if (trafficSlot_ < 0) trafficSlot_ = slot;
        if (slot <= trafficSlot_) return Outcome::Wait;
        trafficSlot_ = -1;
    }
    int shown = 0;
    for (TrafficCarManagerNet* net : engine_.FindObjectsOfType<TrafficCarManagerNet>()) {
        const NetworkView* view = net->GetComponent<NetworkView>();
        const TrafficCar* car = net->trafficCar.get();
        if (!view || view->viewId == 0 || !car) continue;
        Vector3 p = net->transform().position(), v = car->velocity();
        std::printf("[traffic] %d %.3f %.3f %.3f %.3f %.3f\n", view->viewId, now, p.x, p.z, v.x, v.z);
        ++shown;
    }
    m = std::to_string(shown) + " shared traffic cars";
    return Outcome::Done;
}

// netdrop SECONDS: the room connection's socket is neither read nor written for that long, as a
// network that went dark; the game goes on meanwhile.
ScriptRunner::Outcome ScriptRunner::NetDrop(const Step& s, std::string& m) {
    double seconds;
    if (s.args.size() != 2 || !ParseNumber(s.args[1], seconds) || seconds <= 0)
        return m = "use: netdrop SECONDS", Outcome::Fail;
    engine_.platform().room().SuspendFor(seconds);
    m = "room connection dark for " + s.args[1] + " s";
    return Outcome::Done;
}

// navigate PATH | navigate off: the minimap's navigation target, as a mission sets it.
ScriptRunner::Outcome ScriptRunner::Navigate(const Step& s, std::string& m) {
    if (s.args.size() != 2) return m = "use: navigate PATH | navigate off", Outcome::Fail;
    MapTargetHandler* handler = MapTargetHandler::Find(engine_);
    if (!handler) return m = "the scene has no navigation target", Outcome::Fail;
    if (s.args[1] == "off") {
        handler->DisableNavigation();
        return Outcome::Done;
    }
    std::string error;
    // Leads to an object that is already in the scene, where `target` makes a marker for a bare
    // point. The lookup's own message is kept here, since a path that finds nothing fails the
    // step.
    GameObject* o = UiQuery::FindObject(engine_, s.args[1], error);
    if (!o) return m = error, Outcome::Fail;
    handler->SetNewDestination(&o->transform());
    return Outcome::Done;
}

// keep-course on|off: steering along the middle of the shown parkour course, or back to the keys.
ScriptRunner::Outcome ScriptRunner::KeepCourse(const Step& s, std::string& m) {
    if (s.args.size() != 2 || (s.args[1] != "on" && s.args[1] != "off"))
        return m = "use: keep-course on|off", Outcome::Fail;
    if (s.args[1] == "on" && !engine_.FindObjectOfType<ParkourManager>())
        return m = "no parkour course is shown", Outcome::Fail;
    keepCourse_ = s.args[1] == "on";
    if (!keepCourse_) SteerAlongCourse();
    return Outcome::Done;
}

void ScriptRunner::SteerAlongCourse() {
    Input& input = Platform::Current().input();
    GX_GameplayManager* match = GX_GameplayManager::Instance();
    VehicleController* car = match ? match->currentPlayerCar.get() : nullptr;
    ParkourManager* course = engine_.FindObjectOfType<ParkourManager>();
    float steer =
        keepCourse_ && car && course ? content::CourseMiddleSteer(course->transform(), car->transform()) : 0;
    input.SetAnalog(Action::SteerRight, std::max(steer, 0.f));
    input.SetAnalog(Action::SteerLeft, std::max(-steer, 0.f));
}

}  // namespace gx

namespace gx {

// advert SETTING VALUE (fill, load-delay, show-failure, rewarded-length, rewarded-close-delay,
// interstitial-length, interstitial-close-delay; offline true|false) | advert close |
// advert interstitial: the local ad network, as a player or the network would change it.
ScriptRunner::Outcome ScriptRunner::Advert(const Step& s, std::string& m) {
    AdNetwork& ads = engine_.System<AdNetwork>();
    AdNetworkSettings& settings = ads.settings;
    if (s.args.size() == 2 && s.args[1] == "close") {
        if (!ads.showing()) return m = "no advert is on screen", Outcome::Fail;
        if (!ads.Close()) return m = "the advert cannot be closed yet", Outcome::Fail;
        return Outcome::Done;
    }
    if (s.args.size() == 2 && s.args[1] == "interstitial") {
        Reklam::ShowInterstitial(engine_);
        return Outcome::Done;
    }
    if (s.args.size() != 3) return m = "use: advert SETTING VALUE | advert close | advert interstitial", Outcome::Fail;
    const std::string& name = s.args[1];
    if (name == "offline") {
        bool offline;
        if (!ParseBool(s.args[2], offline)) return m = "expected true or false", Outcome::Fail;
        settings.offline = offline;
        return Outcome::Done;
    }
    static const std::map<std::string, float AdNetworkSettings::*> numbers = {
        {"fill", &AdNetworkSettings::fill},
        {"load-delay", &AdNetworkSettings::loadDelay},
        {"show-failure", &AdNetworkSettings::showFailure},
        {"rewarded-length", &AdNetworkSettings::rewardedLength},
        {"rewarded-close-delay", &AdNetworkSettings::rewardedCloseDelay},
        {"interstitial-length", &AdNetworkSettings::interstitialLength},
        {"interstitial-close-delay", &AdNetworkSettings::interstitialCloseDelay},
    };
    auto it = numbers.find(name);
    double value;
    if (it == numbers.end()) return m = "unknown advert setting \"" + name + "\"", Outcome::Fail;
    if (!ParseNumber(s.args[2], value)) return m = "expected a number", Outcome::Fail;
    AdNetworkSettings changed = settings;
    changed.*(it->second) = static_cast<float>(value);
    if (std::string problem = changed.Sanitize(); !problem.empty()) return m = problem, Outcome::Fail;
    settings = changed;
    return Outcome::Done;
}

}  // namespace gx
