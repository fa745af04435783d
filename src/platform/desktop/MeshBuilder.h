#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Shape.h"

namespace gx {

// A triangle mesh on the CPU: interleaved position and normal, indexed. Triangles wind so that
// Cross(b - a, c - a) points out of the surface.
struct MeshData {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// The unit meshes of the four shape kinds, centred on the origin: a 1x1x1 box, a cylinder of diameter 1
// and height 1 along y, a sphere of diameter 1, and a 1x1 plane facing up. A Shape's size scales them.
class MeshBuilder {
public:
    static MeshData Box();
    static MeshData Cylinder(int segments);
    static MeshData Sphere(int rings, int segments);
    static MeshData Plane();
    static MeshData For(Shape::Kind kind, int detail);  // detail 0 (coarse) .. 2 (fine)
};

}  // namespace gx
