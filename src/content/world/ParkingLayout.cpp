/*
 * Reads the car park's layout from JSON and checks that its measures fit together. Parsing starts
 * from the defaults, overwrites the fields that are present and ends with the same validation the
 * builder runs, so a returned layout has passed both steps. Any failure gives no layout and leaves
 * the reason in `error`.
 */
#include "content/world/ParkingLayout.h"

#include <cmath>

#include "content/world/LayoutJson.h"
#include "platform/engine/JsonFields.h"

namespace gx::content {

std::optional<ParkingLayout> ParkingLayout::FromJson(const nlohmann::json& j, std::string& error) {
    using json::Field;
    ParkingLayout p;
    // Stands in when "bays" is missing or not an object, so the bay fields keep their defaults. It
    // is a named local because `b` may refer to it.
    const nlohmann::json empty = nlohmann::json::object();
    auto bays = j.find("bays");
    const nlohmann::json& b = bays != j.end() && bays->is_object() ? *bays : empty;
    // The chain stops at the first malformed field, so `error` describes that one.
    bool ok = ReadVector2(j, "lotSize", p.lotSize, error) && Field(j, "wallHeight", p.wallHeight, error) &&
              Field(j, "wallThickness", p.wallThickness, error) && Field(b, "rows", p.rows, error) &&
              Field(b, "perRow", p.baysPerRow, error) && Field(b, "width", p.bayWidth, error) &&
              Field(b, "depth", p.bayDepth, error) && Field(b, "lineWidth", p.lineWidth, error) &&
              Field(b, "aisleWidth", p.aisleWidth, error) &&
              Field(b, "conesAtEntry", p.conesAtEntry, error) &&
              ReadVector3(j, "spawnPosition", p.spawnPosition, error) &&
              Field(j, "spawnHeading", p.spawnHeading, error) && Field(j, "lampPosts", p.lampPosts, error) &&
              Field(j, "lampHeight", p.lampHeight, error) && ReadColor(j, "lampColor", p.lampColor, error);
    if (!ok) return std::nullopt;
    if (std::string problem = p.Validate(); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return p;
}

std::string ParkingLayout::Validate() const {
    // Written as !(x >= 20) because a NaN fails every comparison and would slip past x < 20.
    if (!(lotSize.x >= 20) || !(lotSize.y >= 20) || lotSize.x > 1000 || lotSize.y > 1000)
        return "the lot must be 20 to 1000 m each way";
    if (rows < 1 || rows > 2 || baysPerRow < 1 || baysPerRow > 40) return "1 or 2 rows of 1 to 40 bays";
    if (!(bayWidth >= 2) || !(bayDepth >= 4) || !(lineWidth > 0) || lineWidth > bayWidth / 4)
        return "bays must be at least 2 m by 4 m with thin lines";
    // Keeps 8 of the length free: seven bays of 3.2 take 22.4 of the 82 allowed on a lot 90 long.
    if (baysPerRow * bayWidth > lotSize.x - 8) return "the bays do not fit across the lot";
    if (!(aisleWidth >= 6) || aisleWidth + rows * bayDepth > lotSize.y - 4)
        return "the bays and aisle do not fit";
    if (std::fabs(spawnPosition.x) > lotSize.x / 2 - 2 || std::fabs(spawnPosition.z) > lotSize.y / 2 - 2)
        return "the spawn point lies outside the lot";
    if (lampPosts < 0 || lampPosts > 40 || !(lampHeight > 1) || !(wallHeight > 0) || !(wallThickness > 0))
        return "0 to 40 lamp posts, walls of positive size";
    return {};
}

}  // namespace gx::content
