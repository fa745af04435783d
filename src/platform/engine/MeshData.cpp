#include "platform/engine/MeshData.h"

#include <algorithm>
#include <cmath>

namespace gx {

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const Vertex& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

bool MeshData::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                       Vector3* normal) const {
    if (direction.SqrMagnitude() < 1e-12f) return false;
    Vector3 d = direction.Normalized();
    bool hit = false;
    float best = maxDistance;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vector3 a = vertices[indices[t]].position, b = vertices[indices[t + 1]].position,
                c = vertices[indices[t + 2]].position;
        // Moller-Trumbore.
        Vector3 e1 = b - a, e2 = c - a;
        Vector3 p = Vector3::Cross(d, e2);
        float det = Vector3::Dot(e1, p);
        if (std::fabs(det) < 1e-10f) continue;
        float inv = 1 / det;
        Vector3 s = origin - a;
        float u = Vector3::Dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        Vector3 q = Vector3::Cross(s, e1);
        float v = Vector3::Dot(d, q) * inv;
        if (v < 0 || u + v > 1) continue;
        float along = Vector3::Dot(e2, q) * inv;
        if (along < 0 || along > best) continue;
        best = along;
        hit = true;
        if (normal) *normal = Vector3::Cross(e1, e2).Normalized();
    }
    if (hit) distance = best;
    return hit;
}

void AddFlatTriangle(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.SqrMagnitude() < 1e-14f) return;  // degenerate: nothing to draw
    if (Vector3::Dot(n, outward) < 0) {
        std::swap(b, c);
        n = n * -1.f;
    }
    n = n.Normalized();
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (Vector3 p : {a, b, c}) mesh.vertices.push_back({p, n});
    for (uint32_t i = 0; i < 3; ++i) mesh.indices.push_back(base + i);
}

void AddFlatQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    AddFlatTriangle(mesh, a, b, c, outward);
    AddFlatTriangle(mesh, a, c, d, outward);
}

void AppendMesh(MeshData& mesh, const MeshData& part, Vector3 offset) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const MeshData::Vertex& v : part.vertices) mesh.vertices.push_back({v.position + offset, v.normal});
    for (uint32_t i : part.indices) mesh.indices.push_back(base + i);
}

}  // namespace gx
