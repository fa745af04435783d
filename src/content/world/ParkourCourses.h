#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {
class Engine;
class GameObject;
class Transform;
}  // namespace gx

namespace gx::content {

// The parkour courses built into the City, authored in assets/Parkour.json. A course is a run of
// pieces laid end to end along its heading, high over a dead zone: decks, ramps that climb or fall,
// narrow beams, and gaps to jump that land lower down. Map index i of a parkour room is course i.
struct ParkourCourseSet {
    static constexpr const char* kAssetType = "ParkourCourses";
    static constexpr const char* kResourceName = "Parkour";

    enum class Kind { Deck, Ramp, Beam, Gap };
    enum class Role { None, Start, Respawn, Finish };
    struct Piece {
        Kind kind = Kind::Deck;
        float length = 0;        // metres along the course
        float width = 0;         // metres across (not for gaps)
        float rise = 0;          // ramps: metres the top climbs (negative: falls) over the length
        float drop = 0;          // gaps: metres the next piece starts lower
        Role role = Role::None;  // decks only
    };
    struct Course {
        std::string name;
        Vector2 start;      // world x, z of the middle of the start deck's back edge
        float heading = 0;  // degrees about the vertical; 0 faces +z, 90 faces +x
        float height = 0;   // top of the first piece above the ground
        std::vector<Piece> pieces;
    };

    int places = 8;  // start and respawn places per course: one per player slot
    std::vector<Course> courses;

    static std::optional<ParkourCourseSet> FromJson(const nlohmann::json& j, std::string& error);
};

// Where everything of one course goes, in the course's own frame: origin at the middle of the start
// deck's back edge on the ground, +z along the course, +y up. Pure data, tested without an engine.
struct ParkourPlan {
    struct Box {
        std::string name;
        std::string material;
        Vector3 center;
        Vector3 size;
        Vector3 forward{0, 0, 1};  // a ramp's slope; its box is turned to face along it
        bool solid = true;         // false: drawn only
    };
    struct Pose {
        Vector3 position;  // a car's root, just above the deck
    };
    struct Volume {
        Vector3 center;
        Vector3 size;
    };
    struct Area {
        Volume trigger;
        std::vector<Pose> places;
    };

    std::vector<Box> boxes;
    std::vector<Pose> startPlaces;
    std::vector<Area> respawnAreas;  // in course order
    Volume finish;
    Volume deadZone;
    float lowestTop = 0;  // the lowest piece's top: the dead zone stays well under it
    float length = 0;

    static ParkourPlan Make(const ParkourCourseSet::Course& course, int places);
};

// Every course of the set, each an inactive "Parkour <i>" object under "Parkour Courses" with its
// ParkourManager, ParkourRespawnManager, respawn areas, dead zone and finish line. In course order.
std::vector<GameObject*> BuildParkourCourses(Engine& engine, const ParkourCourseSet& set);

// The steering (-1 left .. 1 right) of a driver who holds the middle of a course: towards the middle
// line and along it. For scripted drives over the courses.
float CourseMiddleSteer(const Transform& course, const Transform& car);

// The "Parkour" asset; none (with a log line) when it is missing or malformed.
std::optional<ParkourCourseSet> LoadParkourCourses();

}  // namespace gx::content
