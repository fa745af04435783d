/*
 * Checks route search on a directed road graph: shortest paths, snapping world points to nodes,
 * and the cases that must yield no route. The grid tests share a 4 x 4 street grid whose node ids
 * follow from their coordinates, so expected nodes can be written as At(x, z). The others build
 * small graphs of their own.
 */
#include "platform/nav/RoadGraph.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gx::test {
namespace {

// Looks only at edges leaving from, so a one-way edge does not count in reverse.
bool HasEdge(const RoadGraph& g, int from, int to) {
    const auto& out = g.node(from).out;
    return std::any_of(out.begin(), out.end(), [to](const RoadGraph::Edge& e) { return e.to == to; });
}

// Every step of the route follows an edge of the graph: no shortcut across what lies between roads.
void ExpectFollowsEdges(const RoadGraph& g, const RoadGraph::Route& route) {
    // Written as i + 1 < size because size() - 1 would wrap around for an empty route.
    for (size_t i = 0; i + 1 < route.nodes.size(); ++i)
        EXPECT_TRUE(HasEdge(g, route.nodes[i], route.nodes[i + 1])) << "step " << i;
}

// Streets on a 4 x 4 grid 100 m apart, two-way; the blocks between them are buildings.
class GridGraph : public ::testing::Test {
protected:
    void SetUp() override {
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) graph.AddNode({x * 100.f, 0, z * 100.f});
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) {
                // Each node links only to its right and upper neighbours; as the edges are
                // two-way, that covers every street once.
                if (x < 3) graph.AddTwoWayEdge(At(x, z), At(x + 1, z));
                if (z < 3) graph.AddTwoWayEdge(At(x, z), At(x, z + 1));
            }
    }
    // Must match the order in which SetUp adds the nodes, row by row in x, because ids are handed
    // out in sequence: At(2, 1) is 6.
    static int At(int x, int z) { return z * 4 + x; }
    RoadGraph graph;
};

TEST_F(GridGraph, FindsTheShortestRouteAlongTheStreets) {
    auto route = graph.FindRoute(At(0, 0), At(3, 2));
    ASSERT_TRUE(route.found());
    EXPECT_EQ(route.nodes.front(), At(0, 0));
    EXPECT_EQ(route.nodes.back(), At(3, 2));
    // Three blocks in x and two in z, 100 m each.
    EXPECT_FLOAT_EQ(route.length, 500);
    EXPECT_EQ(route.points.size(), route.nodes.size());
    ExpectFollowsEdges(graph, route);
    // On a street every step keeps either x or z: none cuts a block diagonally.
    for (size_t i = 0; i + 1 < route.points.size(); ++i) {
        Vector3 a = route.points[i], b = route.points[i + 1];
        EXPECT_TRUE(a.x == b.x || a.z == b.z) << "step " << i;
    }
}

TEST_F(GridGraph, RoutesAroundAClosedStreet) {
    // Close both directions between (1,0) and (2,0) by rebuilding the graph without them.
    RoadGraph closed;
    // Nodes are copied in id order, so At() is valid for the new graph too.
    for (int i = 0; i < graph.nodeCount(); ++i) closed.AddNode(graph.node(i).position);
    for (int i = 0; i < graph.nodeCount(); ++i)
        for (const auto& e : graph.node(i).out)
            if (!((i == At(1, 0) && e.to == At(2, 0)) || (i == At(2, 0) && e.to == At(1, 0))))
                closed.AddEdge(i, e.to);

    auto route = closed.FindRoute(At(0, 0), At(3, 0));
    ASSERT_TRUE(route.found());
    EXPECT_FLOAT_EQ(route.length, 500);  // one block up, across, and back down
    ExpectFollowsEdges(closed, route);
}

TEST_F(GridGraph, NearestNodeSnapsOnTheGroundAndHonoursTheLimit) {
    EXPECT_EQ(graph.NearestNode({190, 50, 110}), At(2, 1));  // height does not count
    // The middle of a block is about 71 m from its four corners, beyond the limit of 20, so the
    // result is -1.
    EXPECT_EQ(graph.NearestNode({150, 0, 150}, 20), -1);
    auto route = graph.FindRoute(Vector3{4, 0, -3}, Vector3{298, 0, 301});
    ASSERT_TRUE(route.found());
    EXPECT_EQ(route.nodes.back(), At(3, 3));
    // The start lies on a node, but the end is hundreds of metres from the nearest one, over the
    // limit of 50.
    EXPECT_FALSE(graph.FindRoute(Vector3{0, 0, 0}, Vector3{1000, 0, 1000}, 50).found());
}

TEST(RoadGraph, UnreachableOrUnknownTargetsHaveNoRoute) {
    RoadGraph g;
    int lane = g.AddLane({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const auto& chain = g.lane(lane);
    int island = g.AddNode({500, 0, 500});
    EXPECT_FALSE(g.FindRoute(chain[0], island).found());
    EXPECT_FALSE(g.FindRoute(chain[2], chain[0]).found()) << "a lane is driven one way only";
    EXPECT_FALSE(g.FindRoute(chain[0], 99).found());
    EXPECT_FALSE(g.FindRoute(-1, chain[0]).found());
    // With no nodes at all there is nothing to snap to, so even equal points have no route.
    EXPECT_FALSE(RoadGraph().FindRoute(Vector3{}, Vector3{}).found());

    // A route from a node to itself does exist: one node and length 0.
    auto self = g.FindRoute(chain[1], chain[1]);
    ASSERT_TRUE(self.found());
    EXPECT_EQ(self.nodes.size(), 1u);
    EXPECT_EQ(self.length, 0);
}

TEST(RoadGraph, EdgesAreValidatedAndKeptOnce) {
    RoadGraph g;
    int a = g.AddNode({0, 0, 0});
    int b = g.AddNode({3, 4, 0});
    EXPECT_FALSE(g.AddEdge(a, a));
    EXPECT_FALSE(g.AddEdge(a, 7));
    EXPECT_TRUE(g.AddEdge(a, b));
    // Adding an existing edge again still reports success, but edgeCount stays at 1.
    EXPECT_TRUE(g.AddEdge(a, b));
    EXPECT_EQ(g.edgeCount(), 1);
    // The length comes from the node positions: 3 and 4 give 5.
    EXPECT_FLOAT_EQ(g.node(a).out[0].length, 5);
    // The only edge runs from a to b, so b cannot reach a.
    auto reach = g.ReachableFrom(b);
    EXPECT_FALSE(reach[a]);
    EXPECT_TRUE(g.ReachableFrom(a)[b]);
}

}  // namespace
}  // namespace gx::test
