#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/MeshData.h"
#include "platform/engine/Shape.h"

namespace gx {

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
