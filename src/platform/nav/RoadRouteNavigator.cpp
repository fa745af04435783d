/*
 * Turns a target point into a route on the road graph, shortens it as the source moves, and draws
 * it as a chain of UI images. A new target or a lost route leads to `Search`; otherwise `Follow`
 * checks the position against the route each frame. Changes to the route pass through `Refresh`,
 * which projects, draws and notifies. World points stay in `route_`, while `mapPoints_` holds the
 * simplified map version derived from them.
 */
#include "platform/nav/RoadRouteNavigator.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gx {

namespace {

// Used at both ends of a route, to gather start and goal candidates.
constexpr float kLaneSlack = 6;  // metres: a lane this much farther than the nearest is as good

bool Finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Ground distance from p to the segment a-b.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    // Works relative to a. For a = (0, 0), b = (10, 0) and p = (4, 3), t is 40 / 100 = 0.4 and the
    // distance 3; for p = (13, 4), t is clamped to 1 and the distance is 5, measured to b. A
    // segment of no length counts as the point a.
    Vector2 ab{b.x - a.x, b.z - a.z};
    Vector2 ap{p.x - a.x, p.z - a.z};
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.f;
    return Vector2::Distance(ap, ab * t);
}

// Drops points where the line runs straight on, so a lane of many waypoints draws as one segment.
std::vector<Vector2> MergeStraightRuns(const std::vector<Vector2>& points) {
    if (points.size() < 3) return points;
    std::vector<Vector2> out{points.front()};
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        // The incoming direction starts at the last kept point, so a gentle bend adds up until it
        // is kept. From (0, 0), (10, 0), (20, 0), (20, 10) the second point has cross 0 and goes;
        // the third has cross 200 against a scale of 200 and stays.
        Vector2 a = points[i] - out.back(), b = points[i + 1] - points[i];
        float cross = a.x * b.y - a.y * b.x;
        float scale = a.Magnitude() * b.Magnitude();
        if (scale <= 0) continue;
        // Cross over scale is the sine of the turn, so bends under about half a degree are
        // dropped. The dot product keeps a reversal, whose cross is also near zero.
        if (std::fabs(cross) > 0.01f * scale || a.x * b.x + a.y * b.y < 0) out.push_back(points[i]);
    }
    out.push_back(points.back());
    return out;
}

}  // namespace

void RoadRouteNavigator::SetTargetPoint(Vector3 worldPoint) {
    // Checked before any state changes, so a bad point leaves the current navigation running.
    if (!Finite(worldPoint)) {
        Log::Warning("road navigator on \"", name(), "\": ignored a target point that is not a number");
        return;
    }
    navigating_ = true;
    target_ = worldPoint;
    const RoadGraph* graph = Graph();
    int goal = graph ? graph->NearestNode(worldPoint) : -1;
    // A target that moves but keeps the same nearest node does not trigger a new search while a
    // route exists.
    if (goal != goalNode_ || route_.empty()) {
        goalNode_ = goal;
        searchPending_ = true;
    }
    // Without a source the search stays pending, and `OnFrame` runs it once there is one.
    if (searchPending_ && source) Search(source->transform().position());
}

void RoadRouteNavigator::StopNavigation() {
    navigating_ = false;
    searchPending_ = false;
    goalNode_ = -1;
    // With nothing to clear, listeners are not notified.
    if (route_.empty() && mapPoints_.empty()) return;
    route_.clear();
    Refresh();
}

Vector2 RoadRouteNavigator::TargetMapPoint() const { return ToMap(target_); }

void RoadRouteNavigator::OnPointsPositionChanged() { Refresh(); }

void RoadRouteNavigator::OnFrame() {
    if (!navigating_ || !source) return;
    Vector3 car = source->transform().position();
    // The interval limits only retries after a failed search; a pending one runs at once.
    bool mayResearch = engine().time.time - lastSearchTime_ >= researchInterval;
    if (searchPending_ || (route_.empty() && mayResearch)) {
        Search(car);
        return;
    }
    if (!route_.empty()) Follow(car);
}

void RoadRouteNavigator::OnDisable() {
    for (auto& s : segments_)
        if (s) s->SetActive(false);
}

const RoadGraph* RoadRouteNavigator::Graph() {
    // The network is looked up again on each call until one is found, so it may join the scene
    // later.
    if (!network) network = RoadNetwork::Find(engine());
    return network && network->graph ? network->graph.get() : nullptr;
}

void RoadRouteNavigator::Search(Vector3 from) {
    searchPending_ = false;
    // Set even when no route is found, which is what spaces out the retries.
    lastSearchTime_ = engine().time.time;
    route_.clear();
    if (const RoadGraph* graph = Graph(); graph && goalNode_ >= 0) {
        // Between lanes of both ways, start on the one the car is heading along and end on the lane
        // reached soonest, rather than going round a block to the other one.
        int start = graph->NodeAhead(from, source ? source->transform().forward() : Vector3{}, kLaneSlack);
        float best = RoadGraph::kAnyDistance;
        // Goals come nearest to the target first and only a strictly shorter route replaces the
        // best, so equal lengths keep the nearer goal.
        for (int goal : graph->NodesNear(target_, kLaneSlack))
            if (RoadGraph::Route r = graph->FindRoute(start, goal); r.found() && r.length < best) {
                best = r.length;
                route_ = std::move(r.points);
            }
    }
    Refresh();
}

void RoadRouteNavigator::Follow(Vector3 car) {
    // One point has no segment to measure against; the distance would stay infinite and look like
    // leaving the route.
    if (route_.size() == 1) return;
    size_t nearest = 0;
    float best = RoadGraph::kAnyDistance;
    for (size_t i = 0; i + 1 < route_.size(); ++i) {
        float d = DistanceToSegment(car, route_[i], route_[i + 1]);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (best > offRouteDistance) {
        if (engine().time.time - lastSearchTime_ >= researchInterval) Search(car);
        return;
    }
    if (nearest == 0) return;
    // Drops the points already passed: with the car closest to segment B-C of A, B, C, D, the
    // route becomes B, C, D.
    route_.erase(route_.begin(), route_.begin() + static_cast<std::ptrdiff_t>(nearest));
    Refresh();
}

void RoadRouteNavigator::Refresh() {
    // Drawing reads the points projected here, and listeners are called last so that they see both
    // updated.
    Project();
    Draw();
    OnRouteChanged.Raise();
}

void RoadRouteNavigator::Project() {
    std::vector<Vector2> projected;
    projected.reserve(route_.size());
    for (Vector3 p : route_) projected.push_back(ToMap(p));
    mapPoints_ = MergeStraightRuns(projected);
}

void RoadRouteNavigator::Draw() {
    if (!routeLayer) return;
    // n points need n - 1 segments. Segment objects are reused between routes; the pool only
    // grows, and surplus ones are hidden.
    size_t needed = mapPoints_.size() > 1 ? mapPoints_.size() - 1 : 0;
    while (segments_.size() < needed) {
        GameObject* o = engine().CreateObject("Route Segment", &routeLayer->transform());
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        auto* image = o->AddComponent<Image>();
        image->raycastTarget = false;
        segments_.emplace_back(o);
    }
    for (size_t i = 0; i < segments_.size(); ++i) {
        GameObject* o = segments_[i].get();
        if (!o) continue;
        bool shown = i < needed && isActiveAndEnabled();
        o->SetActive(shown);
        if (!shown) continue;
        Vector2 a = mapPoints_[i], b = mapPoints_[i + 1];
        auto* rect = o->GetComponent<RectTransform>();
        rect->anchoredPosition = (a + b) * 0.5f;
        // Half a width is added at each end so that neighbours overlap at corners: points 30 apart
        // with a width of 4 give a length of 34.
        rect->sizeDelta = {Vector2::Distance(a, b) + routeWidth, routeWidth};
        o->transform().SetLocalRotation(
            Quaternion::AngleAxis(std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg, Vector3::Forward()));
        o->GetComponent<Image>()->color = routeColor;
    }
}

// Without a projection function, world x and z serve directly as map x and y.
Vector2 RoadRouteNavigator::ToMap(Vector3 p) const { return worldToMap ? worldToMap(p) : Vector2{p.x, p.z}; }

}  // namespace gx
