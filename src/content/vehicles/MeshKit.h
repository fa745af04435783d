#pragma once

#include <vector>

#include "platform/engine/MeshData.h"

namespace gx::content {

// Flat-shaded building blocks for the car meshes. Every face winds outwards.

// A box around `center` with its edges along the unit axes `u`, `v`, `w`, `half` their half lengths.
void AddBox(MeshData& mesh, Vector3 center, Vector3 u, Vector3 v, Vector3 w, Vector3 half);
// An axis-aligned box from `lo` to `hi`.
void AddBox(MeshData& mesh, Vector3 lo, Vector3 hi);
// A bar of `width` x `thickness` from `a` to `b`; `side` says which way its width lies.
void AddBeam(MeshData& mesh, Vector3 a, Vector3 b, Vector3 side, float width, float thickness);

// One cross-section of a loft: a closed outline in x-y at `z`, counter-clockwise seen from the front.
struct LoftSection {
    float z;
    std::vector<Vector2> outline;
};
// Joins consecutive sections (all with the same number of points) into a skin; `caps` closes the ends.
void AddLoft(MeshData& mesh, const std::vector<LoftSection>& sections, bool caps);

// Round parts about the x axis (a wheel's axle), `segments` around.
// A flat ring at `x` from radius `inner` to `outer`, facing +x (or -x when `facing` is negative).
void AddRingX(MeshData& mesh, float x, float inner, float outer, int segments, float facing = 1);
// A tube of `radius` from x0 to x1, facing away from the axle (or towards it when `inward`).
void AddTubeX(MeshData& mesh, float x0, float x1, float radius, int segments, bool inward = false);

}  // namespace gx::content
