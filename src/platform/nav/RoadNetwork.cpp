/*
 * Looks up the scene's road network by its component type.
 */
#include "platform/nav/RoadNetwork.h"

#include "platform/engine/Engine.h"

namespace gx {

RoadNetwork* RoadNetwork::Find(Engine& engine) { return engine.FindObjectOfType<RoadNetwork>(true); }

}  // namespace gx
