/*
 * Reads a city layout from JSON and checks that it can be built. FromJson starts from the
 * defaults, lets the file's sections overwrite them, and then runs Validate on the whole, so a
 * layout it returns has passed every check. The first problem met, whether a wrong type or a
 * broken rule, ends the work and comes back as one message. Validate also stands alone for layouts
 * that did not come from JSON.
 */
#include "content/world/CityLayout.h"

#include <set>

#include "content/world/LayoutJson.h"
#include "platform/engine/JsonFields.h"

namespace gx::content {

namespace {

// Accepts exactly two whole numbers, column then row: [2, 5] gives x 2 and z 5, while [2.0, 5] or
// a third entry is refused and leaves out untouched.
bool ReadBlock(const nlohmann::json& j, CityLayout::BlockIndex& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        return false;
    out = {j[0].get<int>(), j[1].get<int>()};
    return true;
}

bool ReadLandmarks(const nlohmann::json& j, std::vector<CityLayout::Landmark>& out, std::string& error) {
    auto it = j.find("landmarks");
    // An absent list is no error and leaves the default landmarks in place.
    if (it == j.end()) return true;
    if (!it->is_array()) return (error = "field \"landmarks\" has the wrong type", false);
    // A list in the file replaces the defaults instead of adding to them, so an empty array means
    // no landmarks.
    out.clear();
    for (const auto& entry : *it) {
        CityLayout::Landmark l;
        auto block = entry.is_object() ? entry.find("block") : entry.end();
        // The order of these tests matters: the object check comes first, and contains must
        // precede the lookup of "kind", because indexing a const object with a missing key is
        // undefined.
        if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string() ||
            block == entry.end() || !ReadBlock(*block, l.block))
            return (error = "a landmark needs a \"kind\" text and a \"block\" [column, row]", false);
        l.kind = entry["kind"].get<std::string>();
        out.push_back(l);
    }
    return true;
}

bool ReadLoop(const nlohmann::json& j, std::vector<CityLayout::BlockIndex>& out, std::string& error) {
    auto it = j.find("loop");
    if (it == j.end()) return true;
    if (!it->is_array()) return (error = "field \"course.loop\" has the wrong type", false);
    // As with landmarks, a loop in the file replaces the default one whole. Its length and the
    // directions of its legs are left to Validate.
    out.clear();
    for (const auto& corner : *it) {
        CityLayout::BlockIndex b;
        if (!ReadBlock(corner, b)) return (error = "a course corner must be [column, row]", false);
        out.push_back(b);
    }
    return true;
}

}  // namespace

std::optional<CityLayout> CityLayout::FromJson(const nlohmann::json& j, std::string& error) {
    using json::Field;
    CityLayout c;
    // Section returns references, and this object must outlive them, which is why it is a named
    // local and not a temporary.
    const nlohmann::json empty = nlohmann::json::object();
    auto section = [&](const char* key) -> const nlohmann::json& {
        auto it = j.find(key);
        // A section that is missing or not an object reads as an empty one, so a file may leave
        // out whole sections.
        return it != j.end() && it->is_object() ? *it : empty;
    };
    const auto& grid = section("grid");
    const auto& buildings = section("buildings");
    const auto& lights = section("streetLights");
    const auto& spawns = section("spawnPoints");
    const auto& course = section("course");
    const auto& traffic = section("traffic");
    const auto& sky = section("sky");
    // The chain stops at the first field that fails, so error describes that one and later fields
    // are not read.
    bool ok =
        Field(j, "seed", c.seed, error) && Field(grid, "blocksX", c.blocksX, error) &&
        Field(grid, "blocksZ", c.blocksZ, error) && Field(grid, "blockPitch", c.blockPitch, error) &&
        Field(grid, "roadWidth", c.roadWidth, error) &&
        Field(grid, "sidewalkWidth", c.sidewalkWidth, error) &&
        Field(grid, "kerbHeight", c.kerbHeight, error) &&
        Field(grid, "groundMargin", c.groundMargin, error) &&
        Field(grid, "laneWaypointSpacing", c.laneWaypointSpacing, error) &&
        Field(buildings, "parcelsPerSide", c.parcelsPerSide, error) &&
        Field(buildings, "parcelGap", c.parcelGap, error) &&
        Field(buildings, "minHeight", c.minHeight, error) &&
        Field(buildings, "maxHeight", c.maxHeight, error) &&
        Field(buildings, "towerChance", c.towerChance, error) &&
        Field(buildings, "maxTowerHeight", c.maxTowerHeight, error) &&
        Field(buildings, "plazaChance", c.plazaChance, error) &&
        ReadColors(buildings, "colors", c.buildingColors, error) &&
        Field(lights, "spacing", c.lightSpacing, error) && Field(lights, "height", c.lightHeight, error) &&
        ReadColor(lights, "color", c.lightColor, error) && Field(lights, "range", c.lightRange, error) &&
        Field(lights, "intensity", c.lightIntensity, error) && ReadLandmarks(j, c.landmarks, error) &&
        Field(spawns, "count", c.spawnPointCount, error) && Field(spawns, "spacing", c.spawnSpacing, error) &&
        Field(course, "points", c.coursePoints, error) && ReadLoop(course, c.courseLoop, error) &&
        Field(traffic, "cars", c.trafficCars, error) && Field(traffic, "maxSpeed", c.trafficSpeed, error) &&
        Field(sky, "startHour", c.startHour, error) &&
        Field(sky, "dayLengthMinutes", c.dayLengthMinutes, error);
    if (!ok) return std::nullopt;
    // Checks file values and defaults together: a file that only widens the roads can still fail
    // against the default block pitch.
    if (std::string problem = c.Validate(); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return c;
}

// Returns an empty string for a good layout, otherwise the first broken rule. Many limits are
// written as a negated comparison so that NaN, for which every such comparison is false, is
// refused as well.
std::string CityLayout::Validate() const {
    if (blocksX < 1 || blocksZ < 1 || blocksX > 12 || blocksZ > 12)
        return "the grid must be 1 to 12 blocks each way";
    if (!(roadWidth >= 4) || !(sidewalkWidth >= 0) || !(kerbHeight >= 0) || !(kerbHeight <= 0.5f))
        return "road width must be at least 4 m and the kerb 0 to 0.5 m high";
    // Each block must keep 40 m after its road and two sidewalks: a 12 m road with 3 m sidewalks
    // needs a pitch of at least 58 m.
    if (!(blockPitch >= roadWidth + 2 * sidewalkWidth + 40)) return "blocks are too small for their roads";
    if (!(laneWaypointSpacing >= 2)) return "lane waypoints must be at least 2 m apart";
    if (parcelsPerSide < 1 || parcelsPerSide > 8) return "a block holds 1 to 8 parcels a side";
    if (!(minHeight > 0) || !(maxHeight >= minHeight) || !(maxTowerHeight >= maxHeight))
        return "building heights must rise from minHeight to maxHeight to maxTowerHeight";
    if (!(parcelGap >= 0)) return "the parcel gap cannot be negative";
    if (buildingColors.empty()) return "at least one building colour is needed";
    if (!(lightSpacing >= 10) || !(lightHeight > 1)) return "street lights need spacing of 10 m or more";
    std::set<std::pair<int, int>> used;
    for (const Landmark& l : landmarks) {
        if (l.kind != "PoliceHQ" && l.kind != "Park" && l.kind != "Stadium" && l.kind != "Tower")
            return "unknown landmark \"" + l.kind + "\"";
        if (l.block.x < 0 || l.block.z < 0 || l.block.x >= blocksX || l.block.z >= blocksZ)
            return "landmark \"" + l.kind + "\" lies outside the grid";
        // Insert reports false when the column and row pair is already present. Kinds may repeat;
        // blocks may not.
        if (!used.insert({l.block.x, l.block.z}).second) return "two landmarks share a block";
    }
    if (spawnPointCount < 1 || spawnPointCount > 32) return "1 to 32 spawn points";
    // Points stand in pairs, rounded up: 5 points make 3 rows, and at 8 m spacing they need 24 m
    // of the pitch left after the road width and 10 m.
    int rows = (spawnPointCount + 1) / 2;
    if (!(spawnSpacing >= 5) || rows * spawnSpacing > blockPitch - roadWidth - 10)
        return "the spawn points do not fit on one stretch of road";
    if (coursePoints < 2 || coursePoints > 256) return "the course needs 2 to 256 points";
    if (courseLoop.size() < 4) return "the course loop needs at least 4 corners";
    for (size_t i = 0; i < courseLoop.size(); ++i) {
        const BlockIndex& a = courseLoop[i];
        // The modulo joins the last corner to the first, so the closing leg is checked like the
        // others.
        const BlockIndex& b = courseLoop[(i + 1) % courseLoop.size()];
        // Corners lie on the roads between and around blocks, one more line than there are blocks,
        // so blocksX and blocksZ themselves are allowed here, unlike for landmarks.
        if (a.x < 0 || a.z < 0 || a.x > blocksX || a.z > blocksZ)
            return "a course corner lies outside the grid";
        // Exactly one coordinate must change: (0,0) to (2,0) passes, while the diagonal (0,0) to
        // (2,1) and a repeated corner both fail.
        if ((a.x != b.x) == (a.z != b.z)) return "course corners must follow one road at a time";
    }
    if (trafficCars < 0 || trafficCars > 200 || !(trafficSpeed > 0))
        return "0 to 200 traffic cars at a positive speed";
    // Hour 24 itself is refused, since midnight is 0; a day length of 0 is accepted.
    if (!(startHour >= 0) || !(startHour < 24) || !(dayLengthMinutes >= 0))
        return "the start hour must be 0 to 24";
    return {};
}

// Gives the first landmark of that kind in list order, or null. The pointer leads into this
// layout's own list, so it lasts only as long as that list is unchanged.
const CityLayout::Landmark* CityLayout::FindLandmark(const std::string& kind) const {
    for (const Landmark& l : landmarks)
        if (l.kind == kind) return &l;
    return nullptr;
}

}  // namespace gx::content
