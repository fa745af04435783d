/*
 * Stores waypoints in one array and refers to them everywhere by index, which stays valid because
 * nodes are only appended. Edges live in their start node, and lanes are separate lists of node
 * indices. Position queries measure on the ground and yield node indices, which the route search
 * then joins along the directed edges.
 */
#include "platform/nav/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace gx {

namespace {

// Squared to spare a root per node; height is ignored, so a point above the road still matches it.
float GroundDistanceSqr(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

// Only tags the node with its lane; the chain in `lanes_` is filled by `AddLane`.
int RoadGraph::AddNode(Vector3 position, int lane) {
    nodes_.push_back({position, lane, {}});
    return nodeCount() - 1;
}

bool RoadGraph::AddEdge(int from, int to) {
    if (!IsValid(from) || !IsValid(to) || from == to) return false;
    auto& out = nodes_[from].out;
    if (std::any_of(out.begin(), out.end(), [to](const Edge& e) { return e.to == to; })) return true;
    out.push_back({to, Vector3::Distance(nodes_[from].position, nodes_[to].position)});
    return true;
}

// Both directions are refused for the same reasons, so a failure never leaves a one-way edge
// behind.
bool RoadGraph::AddTwoWayEdge(int a, int b) { return AddEdge(a, b) && AddEdge(b, a); }

int RoadGraph::AddLane(const std::vector<Vector3>& points) {
    int laneIndex = laneCount();
    // The reference stays valid through the loop because `AddNode` grows `nodes_`, not `lanes_`.
    std::vector<int>& chain = lanes_.emplace_back();
    for (Vector3 p : points) {
        int n = AddNode(p, laneIndex);
        if (!chain.empty()) AddEdge(chain.back(), n);
        chain.push_back(n);
    }
    return laneIndex;
}

int RoadGraph::edgeCount() const {
    int count = 0;
    for (const Node& n : nodes_) count += static_cast<int>(n.out.size());
    return count;
}

int RoadGraph::NearestNode(Vector3 position, float maxDistance) const {
    // A linear scan: a city has a few thousand waypoints and the search runs when a route is asked for.
    int best = -1;
    // The limit doubles as the first best distance, so nodes beyond it never qualify and -1
    // remains.
    float bestSqr = maxDistance == kAnyDistance ? kAnyDistance : maxDistance * maxDistance;
    for (int i = 0; i < nodeCount(); ++i) {
        float d = GroundDistanceSqr(nodes_[i].position, position);
        if (d <= bestSqr) {
            bestSqr = d;
            best = i;
        }
    }
    return best;
}

std::vector<int> RoadGraph::NodesNear(Vector3 position, float slack) const {
    int nearest = NearestNode(position);
    if (nearest < 0) return {};
    // With the nearest node 4 m away and a slack of 6, reach is 10, and nodes with a squared
    // distance up to 100 are taken.
    float reach = std::sqrt(GroundDistanceSqr(nodes_[nearest].position, position)) + slack;
    std::vector<std::pair<float, int>> near;
    for (int i = 0; i < nodeCount(); ++i)
        if (float d = GroundDistanceSqr(nodes_[i].position, position); d <= reach * reach)
            near.push_back({d, i});
    std::sort(near.begin(), near.end());
    std::vector<int> out;
    for (auto [d, i] : near) out.push_back(i);
    return out;
}

// Compares travel directions, not whether a node lies in front. For a heading of (0, 0, 1), a lane
// running toward -z scores -1 and one running toward +z scores 1, so the second wins even if it is
// farther away.
int RoadGraph::NodeAhead(Vector3 position, Vector3 heading, float slack) const {
    std::vector<int> near = NodesNear(position, slack);
    Vector3 flat{heading.x, 0, heading.z};
    if (near.empty() || flat.SqrMagnitude() < 1e-6f) return near.empty() ? -1 : near.front();
    flat = flat.Normalized();
    int best = near.front();
    // Below the lowest possible alignment of -1, so the first node with a usable direction is
    // accepted.
    float bestAlign = -2;
    for (int n : near) {
        // The way on from a node: along its lane, or across to where its first edge leads.
        const Node& node = nodes_[n];
        Vector3 way;
        if (node.lane >= 0 && lanes_[node.lane].size() > 1)
            way = nodes_[lanes_[node.lane].back()].position - nodes_[lanes_[node.lane].front()].position;
        else if (!node.out.empty())
            way = nodes_[node.out.front().to].position - node.position;
        way.y = 0;
        if (way.SqrMagnitude() < 1e-6f) continue;
        float align = Vector3::Dot(way.Normalized(), flat);
        // Candidates come nearest first, so the small margin lets the nearer node win among lanes
        // that are practically parallel.
        if (align > bestAlign + 1e-3f) {
            bestAlign = align;
            best = n;
        }
    }
    return best;
}

RoadGraph::Route RoadGraph::FindRoute(int from, int to) const {
    Route route;
    if (!IsValid(from) || !IsValid(to)) return route;

    const Vector3 goal = nodes_[to].position;
    std::vector<float> cost(nodes_.size(), kAnyDistance);
    std::vector<int> previous(nodes_.size(), -1);
    std::vector<bool> closed(nodes_.size(), false);
    using Entry = std::pair<float, int>;  // estimated total, node
    // `std::greater` puts the smallest estimate on top. The straight distance to the goal never
    // exceeds the road length left, so the route is the shortest once the goal is taken out.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;

    cost[from] = 0;
    open.push({Vector3::Distance(nodes_[from].position, goal), from});
    while (!open.empty()) {
        int current = open.top().second;
        open.pop();
        // A node is pushed again whenever a cheaper way to it is found; its older entries are
        // dropped here.
        if (closed[current]) continue;
        if (current == to) break;
        closed[current] = true;
        for (const Edge& e : nodes_[current].out) {
            float through = cost[current] + e.length;
            if (through >= cost[e.to]) continue;
            cost[e.to] = through;
            previous[e.to] = current;
            open.push({through + Vector3::Distance(nodes_[e.to].position, goal), e.to});
        }
    }
    if (cost[to] == kAnyDistance) return route;

    // The start keeps -1 as its predecessor, which ends the walk back. When `from` equals `to` the
    // route is that one node with length 0.
    for (int n = to; n != -1; n = previous[n]) route.nodes.push_back(n);
    std::reverse(route.nodes.begin(), route.nodes.end());
    for (int n : route.nodes) route.points.push_back(nodes_[n].position);
    route.length = cost[to];
    return route;
}

// The length covers the edges only, not the gaps between the given points and their nodes.
RoadGraph::Route RoadGraph::FindRoute(Vector3 from, Vector3 to, float maxSnapDistance) const {
    int start = NearestNode(from, maxSnapDistance);
    int goal = NearestNode(to, maxSnapDistance);
    if (start < 0 || goal < 0) return {};
    return FindRoute(start, goal);
}

std::vector<bool> RoadGraph::ReachableFrom(int from) const {
    std::vector<bool> seen(nodes_.size(), false);
    if (!IsValid(from)) return seen;
    std::vector<int> stack{from};
    seen[from] = true;
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        for (const Edge& e : nodes_[n].out)
            if (!seen[e.to]) {
                // Marked when pushed rather than when popped, so each node enters the stack once
                // and cycles end.
                seen[e.to] = true;
                stack.push_back(e.to);
            }
    }
    return seen;
}

}  // namespace gx
