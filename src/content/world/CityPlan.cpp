#include "content/world/CityPlan.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/RoadGraph.h"

namespace gx::content {

namespace {

using Role = CityPlan::Role;
using Piece = CityPlan::Piece;
using Area = CityPlan::Area;

constexpr float kRoadTop = 0.02f;      // the carriageway's surface, just above the ground
constexpr float kSpawnHeight = 0.25f;  // a car's root sits on the ground; a little above lets it settle

// The layout's own generator: the same seed gives the same city on every machine and every run,
// whatever the game's random source is doing (std distributions are not portable).
class LayoutRandom {
public:
    explicit LayoutRandom(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    int Index(int count) { return std::min(static_cast<int>(Value() * count), count - 1); }

private:
    uint64_t state_;
};

float Width(const Area& a) { return a.maxX - a.minX; }
float Depth(const Area& a) { return a.maxZ - a.minZ; }
float CenterX(const Area& a) { return (a.minX + a.maxX) / 2; }
float CenterZ(const Area& a) { return (a.minZ + a.maxZ) / 2; }
Area Inset(const Area& a, float by) { return {a.minX + by, a.minZ + by, a.maxX - by, a.maxZ - by}; }

Piece Box(std::string name, Vector3 center, Vector3 size, std::string material, Role role) {
    return {std::move(name), Shape::Kind::Box, center, size, 0, std::move(material), role};
}

// Adds a solid, tagged building standing on `base` and records its footprint.
void AddBuilding(CityPlan& plan, CityPlan::Group& group, std::string name, float x, float z, Vector3 size,
                 float base, std::string material) {
    group.pieces.push_back(
        Box(std::move(name), {x, base + size.y / 2, z}, size, std::move(material), Role::Building));
    plan.buildingFootprints.push_back({x - size.x / 2, z - size.z / 2, x + size.x / 2, z + size.z / 2});
}

class Generator {
public:
    explicit Generator(const CityLayout& layout) : l_(layout), rng_(layout.seed) { plan_.layout = layout; }

    CityPlan Run() {
        Grid();
        Ground();
        Roads();
        Blocks();
        StreetLights();
        SpawnPoints();
        Course();
        Lanes();
        return std::move(plan_);
    }

private:
    float hw() const { return l_.roadWidth / 2; }
    float laneOffset() const { return l_.roadWidth / 4; }
    float kerb() const { return l_.kerbHeight; }
    int IntersectionIndex(int i, int j) const { return j * (l_.blocksX + 1) + i; }

    void Grid() {
        for (int i = 0; i <= l_.blocksX; ++i) plan_.roadX.push_back((i - l_.blocksX / 2.f) * l_.blockPitch);
        for (int j = 0; j <= l_.blocksZ; ++j) plan_.roadZ.push_back((j - l_.blocksZ / 2.f) * l_.blockPitch);
        for (int j = 0; j <= l_.blocksZ; ++j)
            for (int i = 0; i <= l_.blocksX; ++i)
                plan_.intersections.push_back({plan_.roadX[i], kRoadTop, plan_.roadZ[j]});
        float m = l_.groundMargin + hw();
        plan_.ground = {plan_.roadX.front() - m, plan_.roadZ.front() - m, plan_.roadX.back() + m,
                        plan_.roadZ.back() + m};
    }

    void Ground() {
        auto& g = plan_.groups.emplace_back(CityPlan::Group{"Ground", {}});
        const Area& a = plan_.ground;
        g.pieces.push_back(
            Box("Ground", {CenterX(a), -0.5f, CenterZ(a)}, {Width(a), 1, Depth(a)}, "Grass", Role::Ground));
        // A low wall round the edge keeps cars on the map.
        const float h = 1.2f, t = 1;
        g.pieces.push_back(Box("Edge North", {CenterX(a), h / 2, a.maxZ - t / 2}, {Width(a), h, t},
                               "Concrete", Role::Solid));
        g.pieces.push_back(Box("Edge South", {CenterX(a), h / 2, a.minZ + t / 2}, {Width(a), h, t},
                               "Concrete", Role::Solid));
        g.pieces.push_back(
            Box("Edge East", {a.maxX - t / 2, h / 2, CenterZ(a)}, {t, h, Depth(a)}, "Concrete", Role::Solid));
        g.pieces.push_back(
            Box("Edge West", {a.minX + t / 2, h / 2, CenterZ(a)}, {t, h, Depth(a)}, "Concrete", Role::Solid));
    }

    void Roads() {
        auto& g = plan_.groups.emplace_back(CityPlan::Group{"Roads", {}});
        const float x0 = plan_.roadX.front() - hw(), x1 = plan_.roadX.back() + hw();
        const float z0 = plan_.roadZ.front() - hw(), z1 = plan_.roadZ.back() + hw();
        // One long strip per road line; crossing strips overlap at the intersections.
        for (float z : plan_.roadZ) {
            g.pieces.push_back(Box("Road", {(x0 + x1) / 2, 0, z}, {x1 - x0, 2 * kRoadTop, l_.roadWidth},
                                   "Asphalt", Role::Visual));
            plan_.roadAreas.push_back({x0, z - hw(), x1, z + hw()});
        }
        for (float x : plan_.roadX) {
            g.pieces.push_back(Box("Road", {x, 0.001f, (z0 + z1) / 2}, {l_.roadWidth, 2 * kRoadTop, z1 - z0},
                                   "Asphalt", Role::Visual));
            plan_.roadAreas.push_back({x - hw(), z0, x + hw(), z1});
        }
        // Centre lines between intersections.
        const float length = l_.blockPitch - l_.roadWidth - 4;
        for (size_t j = 0; j < plan_.roadZ.size(); ++j)
            for (size_t i = 0; i + 1 < plan_.roadX.size(); ++i)
                g.pieces.push_back(
                    Box("Centre Line",
                        {(plan_.roadX[i] + plan_.roadX[i + 1]) / 2, kRoadTop + 0.006f, plan_.roadZ[j]},
                        {length, 0.01f, 0.2f}, "Road Marking", Role::Visual));
        for (size_t i = 0; i < plan_.roadX.size(); ++i)
            for (size_t j = 0; j + 1 < plan_.roadZ.size(); ++j)
                g.pieces.push_back(
                    Box("Centre Line",
                        {plan_.roadX[i], kRoadTop + 0.006f, (plan_.roadZ[j] + plan_.roadZ[j + 1]) / 2},
                        {0.2f, 0.01f, length}, "Road Marking", Role::Visual));
    }

    void Blocks() {
        for (int bz = 0; bz < l_.blocksZ; ++bz)
            for (int bx = 0; bx < l_.blocksX; ++bx) {
                Area slab{plan_.roadX[bx] + hw(), plan_.roadZ[bz] + hw(), plan_.roadX[bx + 1] - hw(),
                          plan_.roadZ[bz + 1] - hw()};
                Area lot = Inset(slab, l_.sidewalkWidth);
                const CityLayout::Landmark* landmark = nullptr;
                for (const auto& lm : l_.landmarks)
                    if (lm.block == CityLayout::BlockIndex{bx, bz}) landmark = &lm;

                std::string name = landmark ? LandmarkName(landmark->kind)
                                            : "Block " + std::to_string(bx) + "," + std::to_string(bz);
                auto& g = plan_.groups.emplace_back(CityPlan::Group{name, {}});
                // The sidewalk and the kerb are one raised slab under the whole block.
                g.pieces.push_back(Box("Sidewalk", {CenterX(slab), kerb() / 2, CenterZ(slab)},
                                       {Width(slab), kerb(), Depth(slab)}, "Sidewalk", Role::Solid));
                size_t index = plan_.groups.size() - 1;
                if (!landmark)
                    Buildings(index, lot);
                else if (landmark->kind == "PoliceHQ")
                    PoliceHQ(index, lot);
                else if (landmark->kind == "Park")
                    Park(index, lot);
                else if (landmark->kind == "Stadium")
                    Stadium(index, lot);
                else
                    Tower(index, lot);
            }
    }

    static std::string LandmarkName(const std::string& kind) {
        if (kind == "PoliceHQ") return "Police HQ";
        if (kind == "Park") return "Central Park";
        if (kind == "Stadium") return "Stadium";
        return "TV Tower";
    }

    CityPlan::Group& G(size_t index) { return plan_.groups[index]; }

    std::string BuildingMaterial() {
        return "Building " + std::to_string(rng_.Index(static_cast<int>(l_.buildingColors.size())));
    }

    void Buildings(size_t group, const Area& lot) {
        const int n = l_.parcelsPerSide;
        const float w = (Width(lot) - (n - 1) * l_.parcelGap) / n;
        const float d = (Depth(lot) - (n - 1) * l_.parcelGap) / n;
        for (int pz = 0; pz < n; ++pz)
            for (int px = 0; px < n; ++px) {
                Area parcel{lot.minX + px * (w + l_.parcelGap), lot.minZ + pz * (d + l_.parcelGap), 0, 0};
                parcel.maxX = parcel.minX + w;
                parcel.maxZ = parcel.minZ + d;
                if (rng_.Value() < l_.plazaChance) {
                    Plaza(parcel);
                    continue;
                }
                float fw = w * rng_.Range(0.7f, 1.f), fd = d * rng_.Range(0.7f, 1.f);
                float x = CenterX(parcel) + (w - fw) / 2 * rng_.Range(-1, 1);
                float z = CenterZ(parcel) + (d - fd) / 2 * rng_.Range(-1, 1);
                bool tower = rng_.Value() < l_.towerChance;
                float h = tower ? rng_.Range(l_.maxHeight, l_.maxTowerHeight)
                                : rng_.Range(l_.minHeight, l_.maxHeight);
                AddBuilding(plan_, G(group), "Building", x, z, {fw, h, fd}, kerb(), BuildingMaterial());
                if (fw > 12 && fd > 12)
                    G(group).pieces.push_back(
                        Box("Roof", {x, kerb() + h + 0.4f, z}, {fw - 2, 0.8f, fd - 2}, "Roof", Role::Visual));
            }
    }

    void Plaza(const Area& parcel) {
        for (int k = 0; k < 3; ++k) {
            Vector3 base{rng_.Range(parcel.minX + 4, parcel.maxX - 4), kerb(),
                         rng_.Range(parcel.minZ + 4, parcel.maxZ - 4)};
            plan_.trees.push_back({base, rng_.Range(6, 10), rng_.Range(4, 6)});
        }
    }

    // The police headquarters faces the road along the block's south side, with a forecourt before it.
    void PoliceHQ(size_t group, const Area& lot) {
        auto& g = G(group);
        const float cx = CenterX(lot), front = lot.minZ;
        const float base = kerb();
        g.pieces.push_back(Box("Forecourt", {cx, base + 0.02f, front + 18}, {Width(lot), 0.04f, 36},
                               "Asphalt", Role::Visual));
        const Vector3 hq{72, 16, 36};
        const float hz = front + 44 + hq.z / 2;
        AddBuilding(plan_, g, "Headquarters", cx, hz, hq, base, "HQ White");
        g.pieces.push_back(
            Box("Stripe", {cx, base + 11, hz}, {hq.x + 0.6f, 2.2f, hq.z + 0.6f}, "HQ Blue", Role::Visual));
        g.pieces.push_back(Box("Entrance Canopy", {cx, base + 4.5f, front + 44 - 3.5f}, {18, 0.5f, 7},
                               "HQ Blue", Role::Visual));
        AddBuilding(plan_, g, "Watch Tower", cx, hz, {14, 12, 14}, base + hq.y, "HQ White");
        g.pieces.push_back(Box("Beacon Red", {cx - 3, base + hq.y + 12.6f, hz}, {3, 1.2f, 1.5f}, "Beacon Red",
                               Role::Visual));
        g.pieces.push_back(Box("Beacon Blue", {cx + 3, base + hq.y + 12.6f, hz}, {3, 1.2f, 1.5f},
                               "Beacon Blue", Role::Visual));
        AddBuilding(plan_, g, "Vehicle Garage", cx, lot.maxZ - 22, {56, 8, 30}, base, "Building 1");
        Piece pole{"Flag Pole",
                   Shape::Kind::Cylinder,
                   {cx - 26, base + 7, front + 30},
                   {0.35f, 14, 0.35f},
                   0,
                   "Metal",
                   Role::Solid};
        g.pieces.push_back(pole);
        g.pieces.push_back(Box("Flag", {cx - 24.2f, base + 12.8f, front + 30}, {3.6f, 2.2f, 0.08f}, "HQ Blue",
                               Role::Visual));
    }

    void Park(size_t group, const Area& lot) {
        auto& g = G(group);
        const float cx = CenterX(lot), cz = CenterZ(lot), base = kerb();
        g.pieces.push_back(
            Box("Lawn", {cx, base + 0.03f, cz}, {Width(lot), 0.06f, Depth(lot)}, "Grass", Role::Visual));
        g.pieces.push_back(Box("Path", {cx, base + 0.07f, cz}, {Width(lot), 0.02f, 6}, "Path", Role::Visual));
        g.pieces.push_back(Box("Path", {cx, base + 0.07f, cz}, {6, 0.02f, Depth(lot)}, "Path", Role::Visual));
        Area pond{cx + 18, cz + 18, cx + 62, cz + 48};
        g.pieces.push_back(Box("Pond", {CenterX(pond), base + 0.08f, CenterZ(pond)},
                               {Width(pond), 0.04f, Depth(pond)}, "Water", Role::Visual));
        AddBuilding(plan_, g, "Pavilion", cx - 40, cz - 40, {14, 5, 14}, base, "Building 5");
        Area pavilion{cx - 50, cz - 50, cx - 30, cz - 30};
        const int n = 8;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                float x = lot.minX + 8 + (Width(lot) - 16) * (i + 0.5f) / n + rng_.Range(-4, 4);
                float z = lot.minZ + 8 + (Depth(lot) - 16) * (j + 0.5f) / n + rng_.Range(-4, 4);
                Vector3 p{x, base, z};
                if (std::fabs(x - cx) < 7 || std::fabs(z - cz) < 7 || pond.Contains(p, 5) ||
                    pavilion.Contains(p, 3))
                    continue;
                plan_.trees.push_back({p, rng_.Range(7, 12), rng_.Range(4.5f, 7)});
            }
    }

    void Stadium(size_t group, const Area& lot) {
        auto& g = G(group);
        const float cx = CenterX(lot), cz = CenterZ(lot), base = kerb();
        g.pieces.push_back(Box("Pitch", {cx, base + 0.03f, cz}, {110, 0.06f, 70}, "Pitch", Role::Visual));
        const float h = 18;
        AddBuilding(plan_, g, "Stand North", cx, cz + 49, {Width(lot) - 24, h, 16}, base, "Stand");
        AddBuilding(plan_, g, "Stand South", cx, cz - 49, {Width(lot) - 24, h, 16}, base, "Stand");
        AddBuilding(plan_, g, "Stand East", cx + 69, cz, {16, h, 82}, base, "Stand");
        AddBuilding(plan_, g, "Stand West", cx - 69, cz, {16, h, 82}, base, "Stand");
        for (float sx : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f}) {
                Vector3 foot{cx + sx * 80, base, cz + sz * 75};
                g.pieces.push_back({"Floodlight Mast",
                                    Shape::Kind::Cylinder,
                                    foot + Vector3{0, 21, 0},
                                    {1.2f, 42, 1.2f},
                                    0,
                                    "Metal",
                                    Role::Solid});
                g.pieces.push_back(
                    Box("Floodlight", foot + Vector3{0, 42.5f, 0}, {7, 3, 1.2f}, "Floodlight", Role::Visual));
            }
    }

    void Tower(size_t group, const Area& lot) {
        auto& g = G(group);
        const float cx = CenterX(lot), cz = CenterZ(lot), base = kerb();
        AddBuilding(plan_, g, "Tower Base", cx, cz, {26, 10, 26}, base, "Concrete");
        AddBuilding(plan_, g, "Tower Shaft", cx, cz, {9, 150, 9}, base, "Tower");
        g.pieces.back().shape = Shape::Kind::Cylinder;
        g.pieces.push_back({"Observation Deck",
                            Shape::Kind::Cylinder,
                            {cx, base + 112, cz},
                            {34, 3, 34},
                            0,
                            "Tower",
                            Role::Visual});
        g.pieces.push_back(
            {"Pod", Shape::Kind::Sphere, {cx, base + 125, cz}, {28, 28, 28}, 0, "Tower Glass", Role::Visual});
        g.pieces.push_back({"Antenna",
                            Shape::Kind::Cylinder,
                            {cx, base + 172.5f, cz},
                            {1.6f, 45, 1.6f},
                            0,
                            "Metal",
                            Role::Visual});
        for (float sx : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f}) {
                Vector3 size{40, rng_.Range(l_.minHeight, l_.maxHeight), 40};
                AddBuilding(plan_, g, "Building", cx + sx * (Width(lot) / 2 - 28),
                            cz + sz * (Depth(lot) / 2 - 28), size, base, BuildingMaterial());
            }
    }

    // Lights stand on the sidewalk a metre from the kerb, every `lightSpacing` along a stretch of road,
    // on alternate sides; roads at the edge of the city have a sidewalk on the inner side only.
    void StreetLights() {
        const float offset = hw() + 1;
        const int nx = l_.blocksX, nz = l_.blocksZ;
        auto place = [&](Vector3 start, Vector3 along, float length, Vector3 side, bool hasPlus,
                         bool hasMinus) {
            int k = 0;
            for (float t = l_.lightSpacing / 2; t < length - 10; t += l_.lightSpacing, ++k) {
                bool plus = (k % 2 == 0) ? hasPlus : !hasMinus;
                Vector3 s = plus ? side : -side;
                plan_.streetLights.push_back({start + along * t + s * offset, -s});
            }
        };
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i < nx; ++i) {
                Vector3 start{plan_.roadX[i] + hw(), 0, plan_.roadZ[j]};
                place(start, {1, 0, 0}, l_.blockPitch - l_.roadWidth, {0, 0, 1}, j<nz, j> 0);
            }
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j < nz; ++j) {
                Vector3 start{plan_.roadX[i], 0, plan_.roadZ[j] + hw()};
                place(start, {0, 0, 1}, l_.blockPitch - l_.roadWidth, {1, 0, 0}, i<nx, i> 0);
            }
        for (auto& light : plan_.streetLights) light.base.y = kerb();
    }

    // Two lanes of starting places facing east on the road before the police HQ; the first one is on
    // the eastbound lane, where a car may drive off at once.
    void SpawnPoints() {
        const CityLayout::Landmark* hq = l_.FindLandmark("PoliceHQ");
        CityLayout::BlockIndex block =
            hq ? hq->block : CityLayout::BlockIndex{l_.blocksX / 2, l_.blocksZ / 2};
        const float cx = (plan_.roadX[block.x] + plan_.roadX[block.x + 1]) / 2;
        const float z = plan_.roadZ[block.z];
        const int rows = (l_.spawnPointCount + 1) / 2;
        for (int k = 0; k < l_.spawnPointCount; ++k) {
            int row = k / 2;
            float x = cx + ((rows - 1) / 2.f - row) * l_.spawnSpacing;
            float laneZ = k % 2 == 0 ? z - laneOffset() : z + laneOffset();
            plan_.spawnPoints.push_back({{x, kSpawnHeight, laneZ}, {1, 0, 0}});
        }
    }

    void Course() {
        std::vector<Vector3> corners;
        for (const auto& c : l_.courseLoop) corners.push_back({plan_.roadX[c.x], kRoadTop, plan_.roadZ[c.z]});
        float total = 0;
        for (size_t i = 0; i < corners.size(); ++i)
            total += Vector3::Distance(corners[i], corners[(i + 1) % corners.size()]);
        // Points sit half a spacing into each stretch, so none lands in the middle of an intersection.
        const float step = total / l_.coursePoints;
        size_t leg = 0;
        float legStart = 0;
        for (int k = 0; k < l_.coursePoints; ++k) {
            float s = (k + 0.5f) * step;
            while (true) {
                Vector3 a = corners[leg], b = corners[(leg + 1) % corners.size()];
                float len = Vector3::Distance(a, b);
                if (s <= legStart + len || leg + 1 == corners.size()) {
                    Vector3 dir = (b - a).Normalized();
                    plan_.course.push_back({a + dir * (s - legStart), dir});
                    break;
                }
                legStart += len;
                ++leg;
            }
        }
    }

    void AddLane(Vector3 start, Vector3 end, int from, int to) {
        CityPlan::Lane lane;
        float length = Vector3::Distance(start, end);
        int steps = std::max(1, static_cast<int>(std::ceil(length / l_.laneWaypointSpacing)));
        for (int s = 0; s <= steps; ++s)
            lane.points.push_back(Vector3::Lerp(start, end, static_cast<float>(s) / steps));
        lane.fromIntersection = from;
        lane.toIntersection = to;
        lane.direction = (end - start).Normalized();
        plan_.lanes.push_back(std::move(lane));
    }

    // Each stretch of road between two intersections carries one lane each way, on the right-hand
    // side; at an intersection every arriving lane joins every leaving lane except the way back.
    void Lanes() {
        const float h = hw(), lo = laneOffset(), y = kRoadTop;
        for (int j = 0; j <= l_.blocksZ; ++j)
            for (int i = 0; i < l_.blocksX; ++i) {
                float xa = plan_.roadX[i] + h, xb = plan_.roadX[i + 1] - h, z = plan_.roadZ[j];
                AddLane({xa, y, z - lo}, {xb, y, z - lo}, IntersectionIndex(i, j),
                        IntersectionIndex(i + 1, j));
                AddLane({xb, y, z + lo}, {xa, y, z + lo}, IntersectionIndex(i + 1, j),
                        IntersectionIndex(i, j));
            }
        for (int i = 0; i <= l_.blocksX; ++i)
            for (int j = 0; j < l_.blocksZ; ++j) {
                float za = plan_.roadZ[j] + h, zb = plan_.roadZ[j + 1] - h, x = plan_.roadX[i];
                AddLane({x + lo, y, za}, {x + lo, y, zb}, IntersectionIndex(i, j),
                        IntersectionIndex(i, j + 1));
                AddLane({x - lo, y, zb}, {x - lo, y, za}, IntersectionIndex(i, j + 1),
                        IntersectionIndex(i, j));
            }
        for (size_t a = 0; a < plan_.lanes.size(); ++a)
            for (size_t b = 0; b < plan_.lanes.size(); ++b) {
                const auto& in = plan_.lanes[a];
                const auto& out = plan_.lanes[b];
                if (out.fromIntersection != in.toIntersection || out.toIntersection == in.fromIntersection)
                    continue;
                plan_.laneLinks.push_back({static_cast<int>(a), static_cast<int>(b)});
            }
    }

    const CityLayout& l_;
    LayoutRandom rng_;
    CityPlan plan_;
};

}  // namespace

CityPlan CityPlan::Generate(const CityLayout& layout) { return Generator(layout).Run(); }

bool CityPlan::OnRoad(Vector3 p) const {
    return std::any_of(roadAreas.begin(), roadAreas.end(),
                       [p](const Area& a) { return a.Contains(p, 0.01f); });
}

bool CityPlan::InsideBuilding(Vector3 p) const {
    return std::any_of(buildingFootprints.begin(), buildingFootprints.end(),
                       [p](const Area& a) { return a.Contains(p); });
}

const CityPlan::Group* CityPlan::FindGroup(const std::string& name) const {
    for (const Group& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

std::shared_ptr<RoadGraph> MakeRoadGraph(const CityPlan& plan) {
    auto graph = std::make_shared<RoadGraph>();
    for (const auto& lane : plan.lanes) graph->AddLane(lane.points);
    for (auto [from, to] : plan.laneLinks) graph->AddEdge(graph->lane(from).back(), graph->lane(to).front());
    return graph;
}

}  // namespace gx::content
