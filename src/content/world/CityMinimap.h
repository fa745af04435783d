#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gx::content {

struct CityPlan;

// A top-down picture of the city's plan for the minimap, covering `plan.ground`: roads, block
// sidewalks, buildings, the park's lawns and water, the landmarks and the trees.
struct CityMinimap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top (north, +z, first)
};

// `longSide` pixels along the ground's longer side.
CityMinimap RenderCityMinimap(const CityPlan& plan, int longSide = 1024);

inline constexpr const char* kCityMapSprite = "maps/City";

}  // namespace gx::content
