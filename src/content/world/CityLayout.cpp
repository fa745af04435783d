#include "content/world/CityLayout.h"

#include <algorithm>
#include <set>

#include "content/world/LayoutJson.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"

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

bool ReadDistrict(const nlohmann::json& j, const CityLayout& city, CityLayout::District& d,
                  std::string& error) {
    using json::Field;
    if (!j.is_object()) return (error = "not an object", false);
    auto blocks = j.find("blocks");
    if (!Field(j, "name", d.name, error) || d.name.empty()) return (error = "it needs a \"name\"", false);
    if (blocks == j.end() || !blocks->is_array() || blocks->size() != 2 || !ReadBlock((*blocks)[0], d.from) ||
        !ReadBlock((*blocks)[1], d.to))
        return (error = "\"blocks\" must be [[column, row], [column, row]]", false);
    bool ok = Field(j, "minHeight", d.minHeight, error) && Field(j, "maxHeight", d.maxHeight, error) &&
              Field(j, "towerChance", d.towerChance, error) &&
              Field(j, "maxTowerHeight", d.maxTowerHeight, error) &&
              Field(j, "setbackChance", d.setbackChance, error) &&
              Field(j, "floorHeight", d.floorHeight, error) &&
              Field(j, "windowWidth", d.windowWidth, error) &&
              Field(j, "windowSpacing", d.windowSpacing, error) && Field(j, "litShare", d.litShare, error) &&
              Field(j, "roofItems", d.roofItems, error) && Field(j, "parapets", d.parapets, error) &&
              Field(j, "shopfronts", d.shopfronts, error) && ReadColors(j, "colors", d.colors, error);
    if (!ok) return false;
    auto inGrid = [&](CityLayout::BlockIndex b) {
        return b.x >= 0 && b.z >= 0 && b.x < city.blocksX && b.z < city.blocksZ;
    };
    if (!inGrid(d.from) || !inGrid(d.to) || d.from.x > d.to.x || d.from.z > d.to.z)
        return (error = "its blocks lie outside the grid or run backwards", false);
    if (!(d.minHeight >= 3) || !(d.maxHeight >= d.minHeight) || !(d.maxTowerHeight >= d.maxHeight) ||
        !(d.maxTowerHeight <= 400))
        return (error = "heights must rise from minHeight (3 m or more) to maxHeight to maxTowerHeight",
                false);
    if (!(d.floorHeight >= 2.5f) || !(d.windowWidth > 0.3f) || !(d.windowSpacing >= d.windowWidth + 0.2f))
        return (error = "floors need 2.5 m and windows need room between them", false);
    if (!(d.towerChance >= 0 && d.towerChance <= 1) || !(d.setbackChance >= 0 && d.setbackChance <= 1) ||
        !(d.litShare >= 0 && d.litShare <= 1) || d.roofItems < 0 || d.roofItems > 12)
        return (error = "chances and shares are 0 to 1, roof items 0 to 12", false);
    return true;
}

bool ReadProp(const nlohmann::json& j, const CityLayout& city, CityLayout::PropRule& p, std::string& error) {
    using json::Field;
    if (!j.is_object()) return (error = "not an object", false);
    if (!Field(j, "kind", p.kind, error) || !Field(j, "spacing", p.spacing, error) ||
        !Field(j, "phase", p.phase, error) || !Field(j, "inset", p.inset, error) ||
        !Field(j, "chance", p.chance, error))
        return false;
    const auto& kinds = CityLayout::PropKinds();
    if (std::find(kinds.begin(), kinds.end(), p.kind) == kinds.end())
        return (error = "unknown kind \"" + p.kind + "\"", false);
    if (!(p.spacing >= 5) || !(p.phase >= 0)) return (error = "spacing must be 5 m or more", false);
    if (!(p.chance > 0 && p.chance <= 1)) return (error = "chance must be above 0 and at most 1", false);
    if (!(p.inset >= 0.3f) || !(p.inset <= city.sidewalkWidth - 0.3f))
        return (error = "it must stand on the sidewalk, off the kerb", false);
    return true;
}

// Each entry stands alone: a bad one is logged and left out, the rest of the city is built.
template <class Entry, class Read>
void ReadEntries(const nlohmann::json& j, const char* key, CityLayout& city, std::vector<Entry>& out,
                 Read read) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) {
        city.skipped.push_back(std::string("\"") + key + "\" is not a list");
        Log::Warning("city layout: ", city.skipped.back());
        return;
    }
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        Entry entry;
        std::string error;
        if (read((*it)[i], city, entry, error)) {
            out.push_back(std::move(entry));
            continue;
        }
        city.skipped.push_back(std::string(key) + " entry " + std::to_string(i) + " skipped: " + error);
        Log::Warning("city layout: ", city.skipped.back());
    }
}

}  // namespace

const std::vector<std::string>& CityLayout::PropKinds() {
    static const std::vector<std::string> kinds{"Bench", "Bin", "Hydrant", "Sign", "Cone", "Tree", "BusStop"};
    return kinds;
}

std::optional<CityLayout> CityLayout::FromJson(const nlohmann::json& j, std::string& error) {
    using json::Field;
    CityLayout c;
    const nlohmann::json empty = nlohmann::json::object();
    auto section = [&](const char* key) -> const nlohmann::json& {
        auto it = j.find(key);
        return it != j.end() && it->is_object() ? *it : empty;
    };
    const auto& grid = section("grid");
    const auto& buildings = section("buildings");
    const auto& lights = section("streetLights");
    const auto& spawns = section("spawnPoints");
    const auto& course = section("course");
    const auto& traffic = section("traffic");
    const auto& sky = section("sky");
    bool ok =
        Field(j, "seed", c.seed, error) && Field(grid, "blocksX", c.blocksX, error) &&
        Field(grid, "blocksZ", c.blocksZ, error) && Field(grid, "blockPitch", c.blockPitch, error) &&
        Field(grid, "roadWidth", c.roadWidth, error) &&
        Field(grid, "sidewalkWidth", c.sidewalkWidth, error) &&
        Field(grid, "kerbHeight", c.kerbHeight, error) &&
        Field(grid, "groundMargin", c.groundMargin, error) &&
        Field(grid, "laneWaypointSpacing", c.laneWaypointSpacing, error) &&
        Field(grid, "chunkBlocks", c.chunkBlocks, error) &&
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
    if (std::string problem = c.Validate(); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    ReadEntries(j, "districts", c, c.districts, ReadDistrict);
    ReadEntries(j, "props", c, c.props, ReadProp);
    return c;
}

std::string CityLayout::Validate() const {
    if (blocksX < 1 || blocksZ < 1 || blocksX > 12 || blocksZ > 12)
        return "the grid must be 1 to 12 blocks each way";
    if (!(roadWidth >= 4) || !(sidewalkWidth >= 0) || !(kerbHeight >= 0) || !(kerbHeight <= 0.5f))
        return "road width must be at least 4 m and the kerb 0 to 0.5 m high";
    if (!(blockPitch >= roadWidth + 2 * sidewalkWidth + 40)) return "blocks are too small for their roads";
    if (!(laneWaypointSpacing >= 2)) return "lane waypoints must be at least 2 m apart";
    if (chunkBlocks < 1 || chunkBlocks > 12) return "a merged chunk is 1 to 12 blocks a side";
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
        if (!used.insert({l.block.x, l.block.z}).second) return "two landmarks share a block";
    }
    if (spawnPointCount < 1 || spawnPointCount > 32) return "1 to 32 spawn points";
    int rows = (spawnPointCount + 1) / 2;
    if (!(spawnSpacing >= 5) || rows * spawnSpacing > blockPitch - roadWidth - 10)
        return "the spawn points do not fit on one stretch of road";
    if (coursePoints < 2 || coursePoints > 256) return "the course needs 2 to 256 points";
    if (courseLoop.size() < 4) return "the course loop needs at least 4 corners";
    for (size_t i = 0; i < courseLoop.size(); ++i) {
        const BlockIndex& a = courseLoop[i];
        const BlockIndex& b = courseLoop[(i + 1) % courseLoop.size()];
        if (a.x < 0 || a.z < 0 || a.x > blocksX || a.z > blocksZ)
            return "a course corner lies outside the grid";
        if ((a.x != b.x) == (a.z != b.z)) return "course corners must follow one road at a time";
    }
    if (trafficCars < 0 || trafficCars > 200 || !(trafficSpeed > 0))
        return "0 to 200 traffic cars at a positive speed";
    if (!(startHour >= 0) || !(startHour < 24) || !(dayLengthMinutes >= 0))
        return "the start hour must be 0 to 24";
    return {};
}

const CityLayout::District* CityLayout::DistrictOf(BlockIndex block) const {
    for (const District& d : districts)
        if (block.x >= d.from.x && block.x <= d.to.x && block.z >= d.from.z && block.z <= d.to.z) return &d;
    return nullptr;
}

// Gives the first landmark of that kind in list order, or null. The pointer leads into this
// layout's own list, so it lasts only as long as that list is unchanged.
const CityLayout::Landmark* CityLayout::FindLandmark(const std::string& kind) const {
    for (const Landmark& l : landmarks)
        if (l.kind == kind) return &l;
    return nullptr;
}

}  // namespace gx::content
