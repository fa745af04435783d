#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/nav/RoadGraph.h"

namespace gx {

// Holds the scene's road graph, so the navigator and the traffic cars find it in the scene.
class RoadNetwork : public Component {
public:
    RoadNetwork() = default;
    explicit RoadNetwork(std::shared_ptr<const RoadGraph> graph) : graph(std::move(graph)) {}

    std::shared_ptr<const RoadGraph> graph;

    // The first road network of the engine's scene, or null.
    static RoadNetwork* Find(Engine& engine);
};

}  // namespace gx
