#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/nav/RoadNetwork.h"

namespace gx {

class RectTransform;

// Keeps a road route from a car (`source`) to a target point and offers it to the minimap: the route
// in world and in map coordinates, the target's map point, and a route line drawn on the map layer.
// The route is searched again when the target moves to another part of the road or the car leaves
// the route.
class RoadRouteNavigator : public Component {
public:
    Ref<RoadNetwork> network;                    // the scene's road network when left empty
    Ref<GameObject> source;                      // the car the route starts from
    std::function<Vector2(Vector3)> worldToMap;  // the map's projection; world (x, z) when empty
    Ref<RectTransform> routeLayer;               // optional: the map layer the route line is drawn on
    Color routeColor{0.15f, 0.55f, 1.f, 0.9f};
    float routeWidth = 6;           // map units
    float offRouteDistance = 15;    // metres from the route before it is searched again
    float researchInterval = 0.5f;  // seconds between searches while the car stays off the road

    void SetTargetPoint(Vector3 worldPoint);
    void StopNavigation();
    bool isNavigating() const { return navigating_; }
    bool hasRoute() const { return !route_.empty(); }
    Vector3 targetPoint() const { return target_; }
    Vector2 TargetMapPoint() const;
    // The remaining route, from the waypoint the car last passed to the one nearest the target.
    const std::vector<Vector3>& RoutePoints() const { return route_; }
    // The same route on the map, with straight runs merged into single segments.
    const std::vector<Vector2>& RouteMapPoints() const { return mapPoints_; }

    // The map moved or zoomed: project the route again and redraw it.
    void OnPointsPositionChanged();
    // Raised whenever the route or its map points change.
    Event<> OnRouteChanged;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    const RoadGraph* Graph();
    void Search(Vector3 from);
    void Follow(Vector3 carPosition);
    void Refresh();
    void Project();
    void Draw();
    Vector2 ToMap(Vector3 p) const;

    bool navigating_ = false;
    bool searchPending_ = false;
    Vector3 target_;
    int goalNode_ = -1;
    double lastSearchTime_ = -1e9;
    std::vector<Vector3> route_;
    std::vector<Vector2> mapPoints_;
    std::vector<Ref<GameObject>> segments_;
};

}  // namespace gx
