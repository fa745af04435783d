#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace gx {

class Engine;
class TrafficCar;

// The traffic cars of an engine that are enabled now, so each can look for the others ahead.
class TrafficRegistry : public EngineSystem {
public:
    explicit TrafficRegistry(Engine&) {}
    void Add(TrafficCar* car) {
        if (std::find(cars_.begin(), cars_.end(), car) == cars_.end()) cars_.push_back(car);
    }
    void Remove(TrafficCar* car) { std::erase(cars_, car); }
    const std::vector<TrafficCar*>& cars() const { return cars_; }

private:
    std::vector<TrafficCar*> cars_;
};

}  // namespace gx
