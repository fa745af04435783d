#pragma once

#include <limits>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {

// Waypoints of the road network joined by directed edges. Lanes are chains of nodes driven one way;
// intersections join a lane's last node to the first nodes of the lanes a car may turn into.
class RoadGraph {
public:
    static constexpr float kAnyDistance = std::numeric_limits<float>::infinity();

    struct Edge {
        int to = -1;
        float length = 0;
    };
    struct Node {
        Vector3 position;
        int lane = -1;  // the lane the node belongs to, -1 for a free node
        std::vector<Edge> out;
    };
    struct Route {
        std::vector<int> nodes;       // from the start node to the goal, both included
        std::vector<Vector3> points;  // the nodes' positions
        float length = 0;
        bool found() const { return !nodes.empty(); }
    };

    int AddNode(Vector3 position, int lane = -1);
    // The edge's length is the straight distance between the two nodes. False (and nothing added) for
    // an unknown node or an edge from a node to itself; a repeated edge is kept once.
    bool AddEdge(int from, int to);
    bool AddTwoWayEdge(int a, int b);
    // Adds the points as a new lane, each node joined to the next; returns the lane's index.
    int AddLane(const std::vector<Vector3>& points);

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    const Node& node(int index) const { return nodes_.at(index); }
    bool IsValid(int index) const { return index >= 0 && index < nodeCount(); }
    int laneCount() const { return static_cast<int>(lanes_.size()); }
    const std::vector<int>& lane(int index) const { return lanes_.at(index); }
    int edgeCount() const;

    // The node nearest to `position` on the ground (x and z), or -1 when none lies within maxDistance.
    int NearestNode(Vector3 position, float maxDistance = kAnyDistance) const;

    // The nodes no farther than the nearest one plus `slack` metres (on the ground), nearest first:
    // where a point lies between lanes of both ways, the candidates to start or end a route at.
    std::vector<int> NodesNear(Vector3 position, float slack) const;
    // Of those, the one whose way on runs most along `heading` (the nearest for a zero heading).
    int NodeAhead(Vector3 position, Vector3 heading, float slack) const;

    // Shortest path by A* over edge lengths; not found for unknown nodes or when `to` cannot be reached.
    Route FindRoute(int from, int to) const;
    // From the node nearest `from` to the node nearest `to`; not found when either end lies farther
    // than maxSnapDistance from every node.
    Route FindRoute(Vector3 from, Vector3 to, float maxSnapDistance = kAnyDistance) const;

    // Every node reachable from `from` (itself included), for checking a network is connected.
    std::vector<bool> ReachableFrom(int from) const;

private:
    std::vector<Node> nodes_;
    std::vector<std::vector<int>> lanes_;
};

}  // namespace gx
