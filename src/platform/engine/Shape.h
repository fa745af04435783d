#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshData.h"

namespace gx {

// A visible primitive of its object, centred on the transform and scaled by it. Holds no GPU state;
// the desktop renderer draws every active one.
class Shape : public Component {
public:
    // Mesh draws `mesh` as it stands (size scales it too); the others are unit primitives.
    enum class Kind { Box, Cylinder, Sphere, Plane, Mesh };
    Shape() = default;
    Shape(Kind kind, Vector3 size, MaterialPtr material)
        : kind(kind), size(size), material(std::move(material)) {}
    Shape(MeshPtr mesh, MaterialPtr material)
        : kind(Kind::Mesh), material(std::move(material)), mesh(std::move(mesh)) {}

    Kind kind = Kind::Box;
    Vector3 size = Vector3::One();  // box extents; cylinder: diameter x, height y; plane: x by z
    Vector3 offset;                 // local centre
    MaterialPtr material;
    bool castShadows = true;
    MeshPtr mesh;  // Kind::Mesh only; in the object's space, shared by every shape that draws it
};

}  // namespace gx
