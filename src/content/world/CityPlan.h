#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/world/CityLayout.h"
#include "platform/engine/Math.h"
#include "platform/engine/Shape.h"

namespace gx {
class RoadGraph;
}

namespace gx::content {

// Everything the city is made of, as plain data: generated from a layout, then turned into scene
// objects by the builder. Kept apart so the layout can be checked without building a scene.
struct CityPlan {
    enum class Role {
        Visual,    // drawn only
        Solid,     // drawn, with a static collider
        Building,  // solid and tagged "Building" (touching one fails a mission)
        Ground,    // solid, on the ground layer
    };
    struct Piece {
        std::string name;
        Shape::Kind shape = Shape::Kind::Box;
        Vector3 center;
        Vector3 size;
        float yaw = 0;  // degrees about the vertical
        std::string material;
        Role role = Role::Visual;
    };
    struct Group {
        std::string name;
        std::vector<Piece> pieces;
    };
    struct Tree {
        Vector3 base;
        float height = 8;
        float crown = 5;
    };
    struct StreetLight {
        Vector3 base;   // foot of the pole, on the sidewalk
        Vector3 reach;  // unit direction of the arm, toward the road
    };
    struct Pose {
        Vector3 position;
        Vector3 forward;
    };
    // An axis-aligned rectangle on the ground.
    struct Area {
        float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        bool Contains(Vector3 p, float grow = 0) const {
            return p.x >= minX - grow && p.x <= maxX + grow && p.z >= minZ - grow && p.z <= maxZ + grow;
        }
    };
    // Road paint: a flat quad (`size` across by along, turned `yaw`) or an arrow head pointing along.
    struct Marking {
        Vector3 center;
        Vector2 size;
        float yaw = 0;
        bool arrowHead = false;
        std::string material;
    };
    // A building part whose walls get windows; a ground part facing `front` gets the entrance.
    struct Facade {
        Vector3 center, size;
        int style = 0;  // index into styles
        bool entrance = false;
        Vector3 front;
        uint64_t seed = 0;
        // Walls with windows, bits +x, -x, +z, -z: the ones a player sees from a road or over the roofs.
        int windowFaces = 0xF;
    };
    // Street furniture on a sidewalk, turned `yaw` degrees so that its +z faces the road.
    struct Prop {
        std::string kind;
        Vector3 base;
        float yaw = 0;
    };
    // A traffic light: a pole on a corner, an arm out over the lane, a head facing the drivers.
    struct Signal {
        Vector3 base;
        Vector3 arm;  // from the pole to the head, level
        Vector3 facing;
        bool alongX = true;  // shows to traffic driving along x
    };
    struct Lane {
        std::vector<Vector3> points;
        int fromIntersection = -1, toIntersection = -1;  // index into intersections
        Vector3 direction;
    };

    CityLayout layout;
    std::vector<float> roadX, roadZ;  // road centre lines
    std::vector<Vector3> intersections;
    std::vector<Area> roadAreas;  // the carriageways
    std::vector<Area> buildingFootprints;
    std::vector<Group> groups;
    std::vector<Tree> trees;
    std::vector<CityLayout::District> styles;  // 0: the layout's own; then its districts in order
    std::vector<Facade> facades;
    std::vector<Marking> markings;
    std::vector<Prop> props;
    std::vector<Signal> signals;
    std::vector<StreetLight> streetLights;
    std::vector<Pose> spawnPoints;
    std::vector<Pose> course;
    std::vector<Lane> lanes;
    std::vector<std::pair<int, int>> laneLinks;  // a lane's end joins another lane's start
    Area ground;

    static CityPlan Generate(const CityLayout& layout);

    bool OnRoad(Vector3 p) const;
    bool InsideBuilding(Vector3 p) const;
    const Group* FindGroup(const std::string& name) const;
};

// The lanes as a road graph: one node per waypoint, lane links as the turns at intersections.
std::shared_ptr<RoadGraph> MakeRoadGraph(const CityPlan& plan);

}  // namespace gx::content
