#pragma once

namespace gx {
class Engine;
}

namespace gx::content {

// The build list: 0 "Start", 1 "Dealer", 2 "City", 3 "Parking".
void RegisterScenes(Engine& engine);

void BuildStartScene(Engine& engine);
void BuildDealerScene(Engine& engine);
void BuildCityScene(Engine& engine);
void BuildParkingScene(Engine& engine);

}  // namespace gx::content
