#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace gx {

// A visible primitive of its object, centred on the transform and scaled by it. Holds no GPU state;
// the desktop renderer draws every active one.
class Shape : public Component {
public:
    enum class Kind { Box, Cylinder, Sphere, Plane };
    Shape() = default;
    Shape(Kind kind, Vector3 size, MaterialPtr material)
        : kind(kind), size(size), material(std::move(material)) {}

    Kind kind = Kind::Box;
    Vector3 size = Vector3::One();  // box extents; cylinder: diameter x, height y; plane: x by z
    Vector3 offset;                 // local centre
    MaterialPtr material;
    bool castShadows = true;
};

}  // namespace gx
