#include "content/world/ParkourCourses.h"

#include <algorithm>
#include <cmath>

#include "content/scenes/SceneKit.h"
#include "content/world/WorldKit.h"
#include "game/missions/ParkourDeadZone.h"
#include "game/missions/ParkourFinishLine.h"
#include "game/missions/ParkourManager.h"
#include "game/missions/ParkourRespawnManager.h"
#include "game/missions/RespawnArea.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace gx::content {
namespace {

using Set = ParkourCourseSet;

constexpr float kDeckThickness = 1;
constexpr float kPlaceHeight = 0.3f;   // a car's root over the deck, to settle on its springs
constexpr float kPlaceSide = 2.5f;     // two places abreast, this far either side of the middle
constexpr float kStartRowGap = 7;      // metres between rows of start places
constexpr float kRespawnRowGap = 6;    // and of respawn places
constexpr float kFirstRow = 4;         // the back row's distance from the deck's back edge
constexpr float kPlacesDeckWidth = 8;  // a deck with places must hold two cars abreast
constexpr float kAreaHeight = 6;       // a respawn area's volume over its deck
constexpr float kFinishAt = 12;        // the finish line's distance into its deck
constexpr float kWallHeight = 3;
constexpr float kDeadZoneMargin = 25;  // how far round the course a falling car is still caught
constexpr float kDeadZoneFloor = 0.3f;
constexpr float kDeadZoneClearance = 3;  // between the lowest deck's underside and the dead zone
constexpr float kLowestTop = 8;          // no piece lower: the dead zone must fit under the course
constexpr float kPillarSpacing = 20;

bool ReadNumber(const nlohmann::json& j, const char* key, float& out, std::string& error, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) error = std::string("needs \"") + key + "\"";
        return !required;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadPiece(const nlohmann::json& j, Set::Piece& piece, std::string& error) {
    if (!j.is_object()) {
        error = "is not an object";
        return false;
    }
    static const std::pair<const char*, Set::Kind> kinds[] = {{"deck", Set::Kind::Deck},
                                                              {"ramp", Set::Kind::Ramp},
                                                              {"beam", Set::Kind::Beam},
                                                              {"gap", Set::Kind::Gap}};
    std::string kind = j.value("kind", std::string());
    auto k = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& e) { return kind == e.first; });
    if (k == std::end(kinds)) {
        error = "has an unknown \"kind\" \"" + kind + "\" (deck, ramp, beam or gap)";
        return false;
    }
    piece.kind = k->second;
    bool gap = piece.kind == Set::Kind::Gap;
    if (!ReadNumber(j, "length", piece.length, error, true) ||
        !ReadNumber(j, "width", piece.width, error, !gap) ||
        !ReadNumber(j, "rise", piece.rise, error, false) || !ReadNumber(j, "drop", piece.drop, error, false))
        return false;
    if (!(piece.length > 0) || (!gap && !(piece.width > 0)) || piece.drop < 0) {
        error = "needs a length and width above 0 and a drop not below 0";
        return false;
    }
    std::string role = j.value("role", std::string());
    static const std::pair<const char*, Set::Role> roles[] = {{"", Set::Role::None},
                                                              {"start", Set::Role::Start},
                                                              {"respawn", Set::Role::Respawn},
                                                              {"finish", Set::Role::Finish}};
    auto r = std::find_if(std::begin(roles), std::end(roles), [&](const auto& e) { return role == e.first; });
    if (r == std::end(roles)) {
        error = "has an unknown \"role\" \"" + role + "\" (start, respawn or finish)";
        return false;
    }
    piece.role = r->second;
    if (piece.role != Set::Role::None && piece.kind != Set::Kind::Deck) {
        error = "has a role but is not a deck";
        return false;
    }
    return true;
}

// How long a deck must be to hold `places` places in rows two abreast.
float PlacesLength(int places, float rowGap) {
    return kFirstRow + rowGap * static_cast<float>((places + 1) / 2);
}

std::string CheckCourse(const Set::Course& c, int places) {
    if (c.pieces.empty()) return "has no pieces";
    if (c.pieces.front().role != Set::Role::Start) return "must begin with its start deck";
    if (c.pieces.back().role != Set::Role::Finish) return "must end with its finish deck";
    float top = c.height;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        const Set::Piece& p = c.pieces[i];
        std::string at = "piece " + std::to_string(i);
        if ((p.role == Set::Role::Start) != (i == 0)) return at + ": only the first piece is the start";
        if ((p.role == Set::Role::Finish) != (i + 1 == c.pieces.size()))
            return at + ": only the last piece is the finish";
        if (p.kind == Set::Kind::Gap && (i == 0 || c.pieces[i - 1].kind == Set::Kind::Gap))
            return at + ": a gap must follow a piece to jump from";
        bool holdsPlaces = p.role == Set::Role::Start || p.role == Set::Role::Respawn;
        float rowGap = p.role == Set::Role::Start ? kStartRowGap : kRespawnRowGap;
        if (holdsPlaces && (p.width < kPlacesDeckWidth || p.length < PlacesLength(places, rowGap)))
            return at + ": too small for " + std::to_string(places) + " places";
        top += p.kind == Set::Kind::Ramp ? p.rise : -p.drop;
        if (top < kLowestTop)
            return at + ": lower than " + std::to_string(static_cast<int>(kLowestTop)) + " m";
    }
    return {};
}

// Places two abreast from the deck's front row backwards: slots 0 and 1 at the front.
std::vector<ParkourPlan::Pose> Places(float deckStart, float deckLength, float top, int places,
                                      float rowGap) {
    std::vector<ParkourPlan::Pose> out;
    int rows = (places + 1) / 2;
    for (int i = 0; i < places; ++i) {
        int row = rows - 1 - i / 2;  // 0 is the back row
        float z = deckStart + kFirstRow + rowGap * static_cast<float>(row);
        float x = i % 2 == 0 ? -kPlaceSide : kPlaceSide;
        out.push_back({{x, top + kPlaceHeight, std::min(z, deckStart + deckLength - kFirstRow)}});
    }
    return out;
}

}  // namespace

std::optional<ParkourCourseSet> ParkourCourseSet::FromJson(const nlohmann::json& j, std::string& error) {
    ParkourCourseSet set;
    if (auto it = j.find("places"); it != j.end()) {
        if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 16) {
            error = "\"places\" must be a whole number from 1 to 16";
            return std::nullopt;
        }
        set.places = it->get<int>();
    }
    auto courses = j.find("courses");
    if (courses == j.end() || !courses->is_array() || courses->empty()) {
        error = "needs a non-empty \"courses\" list";
        return std::nullopt;
    }
    for (size_t i = 0; i < courses->size(); ++i) {
        const auto& c = (*courses)[i];
        std::string where = "course " + std::to_string(i) + " ";
        Course course;
        auto start = c.is_object() ? c.find("start") : c.end();
        if (!c.is_object() || start == c.end() || !start->is_array() || start->size() != 2 ||
            !(*start)[0].is_number() || !(*start)[1].is_number()) {
            error = where + "needs \"start\": [x, z]";
            return std::nullopt;
        }
        course.start = {(*start)[0].get<float>(), (*start)[1].get<float>()};
        course.name = c.value("name", "COURSE " + std::to_string(i + 1));
        if (!ReadNumber(c, "heading", course.heading, error, false) ||
            !ReadNumber(c, "height", course.height, error, true)) {
            error = where + error;
            return std::nullopt;
        }
        auto pieces = c.find("pieces");
        if (pieces == c.end() || !pieces->is_array()) {
            error = where + "needs a \"pieces\" list";
            return std::nullopt;
        }
        for (size_t k = 0; k < pieces->size(); ++k) {
            Piece piece;
            if (!ReadPiece((*pieces)[k], piece, error)) {
                error = where + "piece " + std::to_string(k) + " " + error;
                return std::nullopt;
            }
            course.pieces.push_back(piece);
        }
        if (std::string problem = CheckCourse(course, set.places); !problem.empty()) {
            error = where + "\"" + course.name + "\" " + problem;
            return std::nullopt;
        }
        set.courses.push_back(std::move(course));
    }
    return set;
}

namespace {

ParkourPlan::Box Fixed(std::string name, std::string material, Vector3 center, Vector3 size, bool solid) {
    return {std::move(name), std::move(material), center, size, {0, 0, 1}, solid};
}

// The piece itself, its top running from `top` at `z` to `top + rise` at its far end.
ParkourPlan::Box PieceBox(const Set::Piece& p, size_t index, float z, float top, float rise) {
    const bool beam = p.kind == Set::Kind::Beam, ramp = p.kind == Set::Kind::Ramp;
    Vector3 slope = Vector3{0, rise, p.length}.Normalized();
    Vector3 down{0, -slope.z, slope.y};  // across the slope, under the top face
    Vector3 topMiddle{0, top + rise / 2, z + p.length / 2};
    float along = std::sqrt(p.length * p.length + rise * rise);
    return {(beam   ? "Beam "
             : ramp ? "Ramp "
                    : "Deck ") +
                std::to_string(index),
            beam   ? "Parkour Beam"
            : ramp ? "Parkour Ramp"
                   : "Parkour Deck",
            topMiddle + down * (kDeckThickness / 2),
            {p.width, kDeckThickness, along},
            slope,
            true};
}

// Pillars under a piece, drawn only: a falling car drops clear of them.
void AddPillars(ParkourPlan& plan, const Set::Piece& p, float z, float top, float rise) {
    float width = std::min(p.width * 0.4f, 1.6f);
    for (float at = kPillarSpacing / 2; at < p.length; at += kPillarSpacing) {
        float height = top + rise * at / p.length - kDeckThickness;
        plan.boxes.push_back(
            Fixed("Pillar", "Parkour Pillar", {0, height / 2, z + at}, {width, height, width}, false));
    }
}

// The line across the finish deck, its banner, and the wall at the deck's end.
void AddFinish(ParkourPlan& plan, const Set::Piece& p, float z, float top) {
    plan.finish = {{0, top + kAreaHeight / 2, z + kFinishAt}, {p.width, kAreaHeight, 2}};
    plan.boxes.push_back(Fixed("Finish Banner", "Finish Banner", {0, top + 5.2f, z + kFinishAt},
                               {p.width, 0.9f, 0.3f}, false));
    for (float side : {-1.f, 1.f})
        plan.boxes.push_back(Fixed("Finish Post", "Finish Banner",
                                   {side * p.width / 2, top + 2.6f, z + kFinishAt}, {0.4f, 5.2f, 0.4f},
                                   false));
    plan.boxes.push_back(Fixed("End Wall", "Wall", {0, top + kWallHeight / 2, z + p.length - 0.5f},
                               {p.width + 2, kWallHeight, 1}, true));
}

}  // namespace

ParkourPlan ParkourPlan::Make(const ParkourCourseSet::Course& course, int places) {
    ParkourPlan plan;
    float z = 0, top = course.height, widest = 0;
    plan.lowestTop = top;
    for (size_t i = 0; i < course.pieces.size(); ++i) {
        const Set::Piece& p = course.pieces[i];
        if (p.kind == Set::Kind::Gap) {
            z += p.length;
            top -= p.drop;
            plan.lowestTop = std::min(plan.lowestTop, top);
            continue;
        }
        float rise = p.kind == Set::Kind::Ramp ? p.rise : 0;
        widest = std::max(widest, p.width);
        plan.boxes.push_back(PieceBox(p, i, z, top, rise));
        AddPillars(plan, p, z, top, rise);
        if (p.role == Set::Role::Start) plan.startPlaces = Places(z, p.length, top, places, kStartRowGap);
        if (p.role == Set::Role::Respawn)
            plan.respawnAreas.push_back(
                {{{0, top + kAreaHeight / 2, z + p.length / 2}, {p.width, kAreaHeight, p.length}},
                 Places(z, p.length, top, places, kRespawnRowGap)});
        if (p.role == Set::Role::Finish) AddFinish(plan, p, z, top);
        z += p.length;
        top += rise;
        plan.lowestTop = std::min(plan.lowestTop, top);
    }
    plan.length = z;
    // One volume under the whole course, from just over the ground to well under its lowest deck.
    float ceiling = plan.lowestTop - kDeckThickness - kDeadZoneClearance;
    plan.deadZone = {{0, (kDeadZoneFloor + ceiling) / 2, z / 2},
                     {widest + 2 * kDeadZoneMargin, ceiling - kDeadZoneFloor, z + 2 * kDeadZoneMargin}};
    plan.boxes.push_back(Fixed("Dead Zone Floor", "Dead Zone", {0, 0.06f, z / 2},
                               {plan.deadZone.size.x, 0.1f, plan.deadZone.size.z}, false));
    return plan;
}

namespace {

GameObject* Marker(Engine& engine, const std::string& name, Transform* parent, Vector3 at) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    return o;
}

GameObject* Volume(Engine& engine, const std::string& name, Transform* parent, const ParkourPlan::Volume& v) {
    GameObject* o = Marker(engine, name, parent, v.center);
    AddTrigger(*o, v.size);
    return o;
}

std::vector<Ref<GameObject>> PlaceMarkers(Engine& engine, Transform* parent,
                                          const std::vector<ParkourPlan::Pose>& places) {
    std::vector<Ref<GameObject>> out;
    for (size_t i = 0; i < places.size(); ++i)
        out.emplace_back(Marker(engine, "SpawnPoint " + std::to_string(i), parent, places[i].position));
    return out;
}

GameObject* BuildCourse(Engine& engine, Transform* parent, const Set::Course& course, int places,
                        size_t index, MaterialLibrary& materials) {
    ParkourPlan plan = ParkourPlan::Make(course, places);
    GameObject* root = engine.CreateObject("Parkour " + std::to_string(index), parent);
    root->transform().SetPositionAndRotation({course.start.x, 0, course.start.y},
                                             Quaternion::Euler(0, course.heading, 0));
    root->SetActive(false);  // a parkour room on this course shows it
    Transform* r = &root->transform();
    auto* holder = root->AddComponent<ParkourManager>();
    auto* respawn = root->AddComponent<ParkourRespawnManager>();

    GameObject* pieces = engine.CreateObject("Pieces", r);
    for (const ParkourPlan::Box& b : plan.boxes) {
        GameObject* o = AddPiece(engine, b.name, Shape::Kind::Box, b.center, b.size,
                                 materials.Get(b.material), &pieces->transform());
        o->transform().SetLocalRotation(Quaternion::LookRotation(b.forward));
        if (b.solid) AddStaticCollider(*o, b.size);
    }
    GameObject* start = engine.CreateObject("SpawnPoints", r);
    holder->spawnPoints = PlaceMarkers(engine, &start->transform(), plan.startPlaces);

    GameObject* areas = engine.CreateObject("Respawn Areas", r);
    for (size_t k = 0; k < plan.respawnAreas.size(); ++k) {
        const ParkourPlan::Area& a = plan.respawnAreas[k];
        GameObject* o = Volume(engine, "Respawn Area " + std::to_string(k), &areas->transform(), a.trigger);
        auto* area = o->AddComponent<RespawnArea>();
        area->manager = respawn;
        // The places are markers beside the volume, so they sit where the plan puts them.
        GameObject* points = engine.CreateObject("SpawnPoints " + std::to_string(k), &areas->transform());
        area->spawnPoints = PlaceMarkers(engine, &points->transform(), a.places);
        respawn->areas.emplace_back(area);
    }
    Volume(engine, "Finish Line", r, plan.finish)->AddComponent<ParkourFinishLine>()->course = holder;
    Volume(engine, "Dead Zone", r, plan.deadZone)->AddComponent<ParkourDeadZone>();
    return root;
}

}  // namespace

std::vector<GameObject*> BuildParkourCourses(Engine& engine, const ParkourCourseSet& set) {
    MaterialLibrary materials;
    materials.Set("Parkour Deck", {0.30f, 0.42f, 0.62f, 1});
    materials.Set("Parkour Ramp", {0.95f, 0.62f, 0.10f, 1});
    materials.Set("Parkour Beam", {0.95f, 0.85f, 0.15f, 1});
    materials.Set("Parkour Pillar", {0.55f, 0.55f, 0.58f, 1});
    materials.Set("Dead Zone", {0.85f, 0.08f, 0.06f, 1});
    materials.Set("Finish Banner", {0.95f, 0.95f, 0.95f, 1});
    GameObject* all = engine.CreateObject("Parkour Courses");
    std::vector<GameObject*> courses;
    for (size_t i = 0; i < set.courses.size(); ++i)
        courses.push_back(BuildCourse(engine, &all->transform(), set.courses[i], set.places, i, materials));
    return courses;
}

float CourseMiddleSteer(const Transform& course, const Transform& car) {
    Vector3 at = course.InverseTransformPoint(car.position());
    Vector3 heading = course.InverseTransformDirection(car.forward());
    float headingError = std::atan2(heading.x, heading.z);
    return std::clamp(-(0.3f * at.x + 2.0f * headingError), -1.f, 1.f);
}

std::optional<ParkourCourseSet> LoadParkourCourses() {
    auto set = Resources::Load<ParkourCourseSet>(ParkourCourseSet::kResourceName);
    if (!set) return std::nullopt;  // the loader has logged why
    return *set;
}

}  // namespace gx::content
