#include "content/world/CityPlan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/world/LayoutRandom.h"
#include "platform/nav/RoadGraph.h"

namespace gx::content {

namespace {

using Role = CityPlan::Role;
using Piece = CityPlan::Piece;
using Area = CityPlan::Area;

constexpr float kRoadTop = 0.02f;      // the carriageway's surface, just above the ground
constexpr float kSpawnHeight = 0.25f;  // a car's root sits on the ground; a little above lets it settle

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
    explicit Generator(const CityLayout& layout)
        : l_(layout), rng_(layout.seed), detail_(layout.seed ^ 0x5DEECE66Dull) {
        plan_.layout = layout;
    }

    CityPlan Run() {
        Styles();
        Grid();
        Ground();
        Roads();
        Blocks();
        StreetLights();
        Signals();
        Props();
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
        for (size_t j = 0; j < plan_.roadZ.size(); ++j)
            for (size_t i = 0; i + 1 < plan_.roadX.size(); ++i)
                StretchMarkings({plan_.roadX[i] + hw(), kRoadTop, plan_.roadZ[j]}, {1, 0, 0});
        for (size_t i = 0; i < plan_.roadX.size(); ++i)
            for (size_t j = 0; j + 1 < plan_.roadZ.size(); ++j)
                StretchMarkings({plan_.roadX[i], kRoadTop, plan_.roadZ[j] + hw()}, {0, 0, 1});
    }

    void Paint(Vector3 at, float across, float along, Vector3 dir, const char* material, bool head = false) {
        float yaw = std::atan2(dir.x, dir.z) * kRad2Deg;
        plan_.markings.push_back({at + Vector3{0, 0.006f, 0}, {across, along}, yaw, head, material});
    }

    // One stretch of road from one junction's edge to the next: a zebra crossing, a stop line and
    // an arrow at each end for the lane arriving there, edge lines, and the centre line, solid near
    // the junctions and dashed between.
    void StretchMarkings(Vector3 start, Vector3 along) {
        const float length = l_.blockPitch - l_.roadWidth;
        const Vector3 right = Vector3::Cross(Vector3::Up(), along).Normalized();
        auto at = [&](float u, float v) { return start + along * u + right * v; };
        const char* white = "Road Marking White";
        for (int end = 0; end < 2; ++end) {
            const float sign = end == 0 ? 1.f : -1.f;
            const float edge = end == 0 ? 0.f : length;
            const int stripes = static_cast<int>((l_.roadWidth - 1) / 1.1f);
            for (int k = 0; k < stripes; ++k)
                Paint(at(edge + sign * 2.5f, (k - (stripes - 1) / 2.f) * 1.1f), 0.55f, 3, along, white);
            // The lane arriving at this end: at the far end the one driving along, else the other.
            const float laneSide = end == 0 ? -1.f : 1.f;
            const Vector3 travel = along * -sign;
            const float stop = edge + sign * 4.6f;
            Paint(at(stop, laneSide * hw() / 2), hw() - 0.5f, 0.45f, along, white);
            const float arrow = stop + sign * 9;
            Paint(at(arrow + sign * 1.2f, laneSide * laneOffset()), 0.3f, 2.6f, along, white);
            plan_.markings.push_back(
                {at(arrow - sign * 0.1f, laneSide * laneOffset()) + Vector3{0, 0.006f, 0},
                 {1.1f, 1.5f},
                 std::atan2(travel.x, travel.z) * kRad2Deg,
                 true,
                 white});
            Paint(at(edge + sign * 12.6f, 0), 0.16f, 16, along, "Road Marking");
        }
        for (float v : {-hw() + 0.4f, hw() - 0.4f})
            Paint(at(length / 2, v), 0.15f, length - 9.5f, along, white);
        for (float u = 24; u + 3 <= length - 21; u += 8)
            Paint(at(u + 1.5f, 0), 0.16f, 3, along, "Road Marking");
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
                    Buildings(index, lot, StyleOf({bx, bz}));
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

    void Styles() {
        CityLayout::District town;
        town.name = "Town";
        town.minHeight = l_.minHeight;
        town.maxHeight = l_.maxHeight;
        town.towerChance = l_.towerChance;
        town.maxTowerHeight = l_.maxTowerHeight;
        plan_.styles.push_back(town);
        for (const auto& d : l_.districts) plan_.styles.push_back(d);
    }

    int StyleOf(CityLayout::BlockIndex block) const {
        for (size_t i = 0; i < l_.districts.size(); ++i)
            if (&l_.districts[i] == l_.DistrictOf(block)) return static_cast<int>(i) + 1;
        return 0;
    }

    std::string BuildingMaterial(int style) {
        const auto& colors = plan_.styles[style].colors;
        if (colors.empty())
            return "Building " + std::to_string(rng_.Index(static_cast<int>(l_.buildingColors.size())));
        return "Building " + plan_.styles[style].name + " " +
               std::to_string(rng_.Index(static_cast<int>(colors.size())));
    }

    // A solid part of a building with windows on its walls.
    // Walls facing into the block are seen only through the gaps between buildings: a lower part
    // gets windows only on the walls near the block's edge; anything standing higher gets them all.
    void Part(CityPlan::Group& g, Vector3 center, Vector3 size, float base, const std::string& wall,
              int style, bool ground, Vector3 front, const Area* lot = nullptr) {
        AddBuilding(plan_, g, "Building", center.x, center.z, size, base, wall);
        int faces = 0xF;
        if (ground && lot && size.y < 40) {
            const float nearEdge = 16;
            faces = (lot->maxX - (center.x + size.x / 2) < nearEdge ? 1 : 0) |
                    ((center.x - size.x / 2) - lot->minX < nearEdge ? 2 : 0) |
                    (lot->maxZ - (center.z + size.z / 2) < nearEdge ? 4 : 0) |
                    ((center.z - size.z / 2) - lot->minZ < nearEdge ? 8 : 0);
        }
        plan_.facades.push_back(
            {{center.x, base + size.y / 2, center.z}, size, style, ground, front, detail_.Next(), faces});
    }

    // What stands on a flat roof: a parapet round the edge, AC units, water tanks and antennas.
    void Roof(CityPlan::Group& g, Vector3 center, Vector3 size, float top, const std::string& wall,
              const CityLayout::District& style) {
        if (style.parapets) {
            const float h = 0.9f, t = 0.4f;
            g.pieces.push_back(Box("Parapet", {center.x, top + h / 2, center.z + size.z / 2 - t / 2},
                                   {size.x, h, t}, wall, Role::Visual));
            g.pieces.push_back(Box("Parapet", {center.x, top + h / 2, center.z - size.z / 2 + t / 2},
                                   {size.x, h, t}, wall, Role::Visual));
            g.pieces.push_back(Box("Parapet", {center.x + size.x / 2 - t / 2, top + h / 2, center.z},
                                   {t, h, size.z - 2 * t}, wall, Role::Visual));
            g.pieces.push_back(Box("Parapet", {center.x - size.x / 2 + t / 2, top + h / 2, center.z},
                                   {t, h, size.z - 2 * t}, wall, Role::Visual));
        }
        if (size.x > 12 && size.z > 12)
            g.pieces.push_back(Box("Roof", {center.x, top + 0.05f, center.z}, {size.x - 2, 0.1f, size.z - 2},
                                   "Roof", Role::Visual));
        const int items = style.roofItems > 0 ? 1 + detail_.Index(style.roofItems) : 0;
        for (int k = 0; k < items; ++k) {
            Vector3 at{center.x + detail_.Range(-0.5f, 0.5f) * (size.x - 5), top,
                       center.z + detail_.Range(-0.5f, 0.5f) * (size.z - 5)};
            float pick = detail_.Value();
            if (pick < 0.5f) {
                g.pieces.push_back(
                    Box("AC Unit", at + Vector3{0, 0.7f, 0}, {2.4f, 1.4f, 1.8f}, "Metal", Role::Visual));
                g.pieces.back().yaw = detail_.Value() < 0.5f ? 0 : 90;
            } else if (pick < 0.8f) {
                g.pieces.push_back(
                    Box("Tank Stand", at + Vector3{0, 0.6f, 0}, {2.6f, 1.2f, 2.6f}, "Metal", Role::Visual));
                g.pieces.push_back({"Water Tank",
                                    Shape::Kind::Cylinder,
                                    at + Vector3{0, 2.7f, 0},
                                    {3.2f, 3, 3.2f},
                                    0,
                                    "Tank",
                                    Role::Visual});
            } else {
                float h = detail_.Range(4, 10);
                g.pieces.push_back({"Antenna",
                                    Shape::Kind::Cylinder,
                                    at + Vector3{0, h / 2, 0},
                                    {0.2f, h, 0.2f},
                                    0,
                                    "Metal",
                                    Role::Visual});
            }
        }
    }

    // One building on a parcel: a main part, sometimes a narrower setback on top (towers always),
    // its entrance on the side towards the nearer road.
    void Building(size_t group, const Area& parcel, const Area& lot, int styleIndex) {
        const CityLayout::District& style = plan_.styles[styleIndex];
        const float w = Width(parcel), d = Depth(parcel);
        float fw = w * rng_.Range(0.7f, 1.f), fd = d * rng_.Range(0.7f, 1.f);
        float x = CenterX(parcel) + (w - fw) / 2 * rng_.Range(-1, 1);
        float z = CenterZ(parcel) + (d - fd) / 2 * rng_.Range(-1, 1);
        bool tower = rng_.Value() < style.towerChance;
        float h = tower ? rng_.Range(style.maxHeight, style.maxTowerHeight)
                        : rng_.Range(style.minHeight, style.maxHeight);
        float dx = (x - CenterX(lot)) / Width(lot), dz = (z - CenterZ(lot)) / Depth(lot);
        Vector3 front = std::fabs(dz) >= std::fabs(dx) ? Vector3{0, 0, dz >= 0 ? 1.f : -1.f}
                                                       : Vector3{dx >= 0 ? 1.f : -1.f, 0, 0};
        const std::string wall = BuildingMaterial(styleIndex);
        auto& g = G(group);
        const bool setback = h > 20 && (tower || detail_.Value() < style.setbackChance);
        float lower = setback ? h * detail_.Range(0.45f, 0.7f) : h;
        lower = std::max(style.floorHeight * 2, std::floor(lower / style.floorHeight) * style.floorHeight);
        Part(g, {x, 0, z}, {fw, lower, fd}, kerb(), wall, styleIndex, true, front, &lot);
        if (!setback) {
            Roof(g, {x, 0, z}, {fw, 0, fd}, kerb() + lower, wall, style);
            return;
        }
        Vector3 upper{fw * detail_.Range(0.55f, 0.8f), h - lower, fd * detail_.Range(0.55f, 0.8f)};
        Vector3 c{x + (fw - upper.x) / 2 * detail_.Range(-0.6f, 0.6f), 0,
                  z + (fd - upper.z) / 2 * detail_.Range(-0.6f, 0.6f)};
        CityLayout::District terrace;
        terrace.roofItems = 0;
        if (style.parapets) Roof(g, {x, 0, z}, {fw, 0, fd}, kerb() + lower, wall, terrace);
        Part(g, c, upper, kerb() + lower, wall, styleIndex, false, front);
        Roof(g, c, upper, kerb() + h, wall, style);
        if (tower) {
            // A crown and a mast mark the tallest towers on the skyline.
            g.pieces.push_back(Box("Crown", {c.x, kerb() + h + 2, c.z}, {upper.x * 0.5f, 4, upper.z * 0.5f},
                                   wall, Role::Visual));
            g.pieces.push_back({"Mast",
                                Shape::Kind::Cylinder,
                                {c.x, kerb() + h + 10, c.z},
                                {0.5f, 12, 0.5f},
                                0,
                                "Metal",
                                Role::Visual});
        }
    }

    void Buildings(size_t group, const Area& lot, int style) {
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
                Building(group, parcel, lot, style);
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
        plan_.facades.push_back({{cx, base + hq.y / 2, hz}, hq, 0, false, {0, 0, -1}, detail_.Next(), 0xF});
        Sign(g, {cx, base + hq.y, front + 45.5f});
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

    // "POLICE" in lit block letters on a board along the front of the roof, read from down the street.
    void Sign(CityPlan::Group& g, Vector3 foot) {
        const float unit = 0.9f, stroke = 0.55f, height = 5 * unit, gap = 1.3f;
        struct Stroke {
            float x0, y0, x1, y1;
        };
        const std::vector<std::vector<Stroke>> letters = {
            {{0, 0, 0, 5}, {0, 5, 3, 5}, {3, 5, 3, 2.5f}, {0, 2.5f, 3, 2.5f}},  // P
            {{0, 0, 0, 5}, {3, 0, 3, 5}, {0, 5, 3, 5}, {0, 0, 3, 0}},           // O
            {{0, 0, 0, 5}, {0, 0, 3, 0}},                                       // L
            {{1.5f, 0, 1.5f, 5}},                                               // I
            {{0, 0, 0, 5}, {0, 5, 3, 5}, {0, 0, 3, 0}},                         // C
            {{0, 0, 0, 5}, {0, 5, 3, 5}, {0, 2.5f, 2.4f, 2.5f}, {0, 0, 3, 0}},  // E
        };
        const float width = letters.size() * 3 * unit + (letters.size() - 1) * gap;
        const float boardY = foot.y + 1 + height / 2 + 0.6f;
        g.pieces.push_back(Box("Sign Board", {foot.x, boardY, foot.z}, {width + 3, height + 2, 0.6f},
                               "HQ Blue", Role::Visual));
        const float faceZ = foot.z - 0.35f;
        float left = foot.x - width / 2;
        for (const auto& letter : letters) {
            for (const Stroke& st : letter) {
                float x0 = left + st.x0 * unit, x1 = left + st.x1 * unit;
                float y0 = boardY - height / 2 + st.y0 * unit, y1 = boardY - height / 2 + st.y1 * unit;
                Vector3 size{std::fabs(x1 - x0) + stroke, std::fabs(y1 - y0) + stroke, 0.12f};
                g.pieces.push_back(
                    Box("Sign Letter", {(x0 + x1) / 2, (y0 + y1) / 2, faceZ}, size, "HQ Sign", Role::Visual));
            }
            left += 3 * unit + gap;
        }
        for (float side : {-1.f, 1.f})
            g.pieces.push_back(Box("Sign Leg", {foot.x + side * width / 3, foot.y + 0.5f, foot.z + 0.4f},
                                   {0.4f, 1, 0.4f}, "Metal", Role::Visual));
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
        // The bowl: a ring of stands round the pitch, three tiers stepping up and out.
        const int segments = 32;
        const float innerX = 60, innerZ = 41, tier = 6.5f;
        for (int k = 0; k < segments; ++k) {
            float a = 2 * kPi * (k + 0.5f) / segments;
            for (int t = 0; t < 3; ++t) {
                float rx = innerX + tier * (t + 0.5f), rz = innerZ + tier * (t + 0.5f);
                Vector3 c{cx + std::sin(a) * rx, 0, cz + std::cos(a) * rz};
                // Each piece is long enough to meet its neighbours on the ellipse.
                float step = 2 * kPi / segments;
                Vector3 p0{std::sin(a - step / 2) * rx, 0, std::cos(a - step / 2) * rz};
                Vector3 p1{std::sin(a + step / 2) * rx, 0, std::cos(a + step / 2) * rz};
                Vector3 tangent = p1 - p0;
                float yaw = std::atan2(tangent.x, tangent.z) * kRad2Deg;
                float height = 5 + 5.5f * t;
                Vector3 size{tier + 0.2f, height, tangent.Magnitude() + 1.2f};
                g.pieces.push_back({"Stand",
                                    Shape::Kind::Box,
                                    {c.x, base + height / 2, c.z},
                                    size,
                                    yaw,
                                    t == 2 ? "Stand Top" : "Stand",
                                    Role::Building});
                float reach = 0.5f * std::max(size.x, size.z);
                plan_.buildingFootprints.push_back({c.x - reach, c.z - reach, c.x + reach, c.z + reach});
            }
        }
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
                Vector3 at{cx + sx * (Width(lot) / 2 - 28), 0, cz + sz * (Depth(lot) / 2 - 28)};
                std::string wall = BuildingMaterial(0);
                Part(g, at, size, base, wall, 0, true, {0, 0, sz}, &lot);
                Roof(g, at, size, base + size.y, wall, plan_.styles[0]);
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

    // A traffic light on the kerb corner to the right of each lane arriving at a junction of three or
    // more roads, its arm reaching out over that lane.
    void Signals() {
        const int nx = l_.blocksX, nz = l_.blocksZ;
        const float corner = hw() + 0.7f, reach = corner - laneOffset();
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i) {
                int legs = (i > 0) + (i < nx) + (j > 0) + (j < nz);
                if (legs < 3) continue;
                const float x = plan_.roadX[i], z = plan_.roadZ[j];
                struct Approach {
                    bool exists;
                    float sx, sz;  // the corner
                    Vector3 arm, facing;
                    bool alongX;
                };
                const Approach approaches[] = {
                    {i > 0 && j > 0, -1, -1, {0, 0, 1}, {-1, 0, 0}, true},    // eastbound
                    {i < nx && j < nz, 1, 1, {0, 0, -1}, {1, 0, 0}, true},    // westbound
                    {j > 0 && i < nx, 1, -1, {-1, 0, 0}, {0, 0, -1}, false},  // northbound
                    {j < nz && i > 0, -1, 1, {1, 0, 0}, {0, 0, 1}, false},    // southbound
                };
                for (const Approach& a : approaches) {
                    if (!a.exists) continue;
                    plan_.signals.push_back(
                        {{x + a.sx * corner, kerb(), z + a.sz * corner}, a.arm * reach, a.facing, a.alongX});
                }
            }
    }

    bool Clear(Vector3 p, float room) const {
        for (const auto& s : plan_.streetLights)
            if (Vector3::Distance({s.base.x, 0, s.base.z}, {p.x, 0, p.z}) < room + 0.6f) return false;
        for (const auto& s : plan_.signals)
            if (Vector3::Distance({s.base.x, 0, s.base.z}, {p.x, 0, p.z}) < room + 0.6f) return false;
        for (const auto& o : plan_.props)
            if (Vector3::Distance({o.base.x, 0, o.base.z}, {p.x, 0, p.z}) <
                room + (o.kind == "BusStop" ? 3.f : 0.8f))
                return false;
        return true;
    }

    // Street furniture along every side of every block, by the layout's rules, clear of the lamps,
    // the traffic lights, the corners and each other.
    void Props() {
        for (const auto& rule : l_.props) {
            const float room = rule.kind == "BusStop" ? 3.f : 0.9f;
            for (int bz = 0; bz < l_.blocksZ; ++bz)
                for (int bx = 0; bx < l_.blocksX; ++bx) {
                    Area slab{plan_.roadX[bx] + hw(), plan_.roadZ[bz] + hw(), plan_.roadX[bx + 1] - hw(),
                              plan_.roadZ[bz + 1] - hw()};
                    struct Side {
                        Vector3 start, along, inward;
                    };
                    const Side sides[] = {
                        {{slab.minX, 0, slab.minZ}, {1, 0, 0}, {0, 0, 1}},
                        {{slab.maxX, 0, slab.maxZ}, {-1, 0, 0}, {0, 0, -1}},
                        {{slab.maxX, 0, slab.minZ}, {0, 0, 1}, {-1, 0, 0}},
                        {{slab.minX, 0, slab.maxZ}, {0, 0, -1}, {1, 0, 0}},
                    };
                    for (const Side& side : sides) {
                        const float length = side.along.x != 0 ? Width(slab) : Depth(slab);
                        Vector3 toRoad = side.inward * -1.f;
                        float yaw = std::atan2(toRoad.x, toRoad.z) * kRad2Deg;
                        for (float t = std::max(rule.phase, 9.f); t < length - 9; t += rule.spacing) {
                            Vector3 p = side.start + side.along * t + side.inward * rule.inset;
                            p.y = kerb();
                            if (detail_.Value() >= rule.chance || !Clear(p, room)) continue;
                            if (rule.kind == "Tree")
                                plan_.trees.push_back({p, detail_.Range(5, 7.5f), detail_.Range(3, 4)});
                            plan_.props.push_back({rule.kind, p, yaw});
                        }
                    }
                }
        }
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
    // Dressing (setbacks, roofs, windows, furniture) draws from its own stream, so adding to it never
    // moves a building or a tree of the layout.
    LayoutRandom detail_;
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
