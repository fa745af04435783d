#include "platform/desktop/MeshBuilder.h"

namespace gx {
namespace {

// Adds a quad a-b-c-d (counter-clockwise seen from outside in the right-handed sense of Cross).
void AddQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    // Taken before the vertices are added, so the indices stay right when the mesh already has
    // content.
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (Vector3 p : {a, b, c, d}) mesh.vertices.push_back({p, normal});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

// Keeps every triangle's Cross(b - a, c - a) on the side of its stored normals.
void OrientOutwards(MeshData& mesh) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
        // Swapping two corners reverses the winding. A triangle of zero area has a zero cross
        // product and is left as it is. The normals must be right beforehand, since they decide
        // the direction.
        if (Vector3::Dot(n, a.normal + b.normal + c.normal) < 0)
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
}

}  // namespace

MeshData MeshBuilder::Box() {
    MeshData mesh;
    const float h = 0.5f;
    // One face per axis direction; corners listed around the face normal.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            Vector3 n, u, v;
            // u and v are the same for both signs, so one of each pair of opposite faces starts
            // out wound inwards and relies on OrientOutwards. Six faces give 24 vertices and 36
            // indices.
            if (axis == 0) n = {sign, 0, 0}, u = {0, 1, 0}, v = {0, 0, 1};
            if (axis == 1) n = {0, sign, 0}, u = {0, 0, 1}, v = {1, 0, 0};
            if (axis == 2) n = {0, 0, sign}, u = {1, 0, 0}, v = {0, 1, 0};
            Vector3 c = n * h;
            AddQuad(mesh, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
    OrientOutwards(mesh);
    return mesh;
}

MeshData MeshBuilder::Cylinder(int segments) {
    MeshData mesh;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        // Each segment adds its own side quad and two cap triangles, 10 vertices and 12 indices,
        // so 12 segments make 120 and 144. At least 3 segments are needed for a solid; 0 gives an
        // empty mesh.
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        auto base = static_cast<uint32_t>(mesh.vertices.size());
        // Side normals point straight out from the axis and are shared in direction with the next
        // segment, so the side shades as round.
        mesh.vertices.push_back({d0 * r + Vector3{0, -h, 0}, d0});
        mesh.vertices.push_back({d1 * r + Vector3{0, -h, 0}, d1});
        mesh.vertices.push_back({d1 * r + Vector3{0, h, 0}, d1});
        mesh.vertices.push_back({d0 * r + Vector3{0, h, 0}, d0});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
        // Caps as fans around their centres.
        for (float y : {h, -h}) {
            Vector3 n{0, y > 0 ? 1.f : -1.f, 0};
            // The caps need vertices of their own because their normals point along y.
            auto cap = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back({{0, y, 0}, n});
            mesh.vertices.push_back({d0 * r + Vector3{0, y, 0}, n});
            mesh.vertices.push_back({d1 * r + Vector3{0, y, 0}, n});
            for (uint32_t k : {0u, 1u, 2u}) mesh.indices.push_back(cap + k);
        }
    }
    OrientOutwards(mesh);
    return mesh;
}

MeshData MeshBuilder::Sphere(int rings, int segments) {
    MeshData mesh;
    for (int ring = 0; ring <= rings; ++ring) {
        float phi = kPi * ring / rings;
        // The last column repeats the first one's position, so `a + 1` below never has to wrap.
        // Sphere(8, 12) has 9 * 13 = 117 vertices.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * s / segments;
            Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            mesh.vertices.push_back({n * 0.5f, n});
        }
    }
    auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = ring * stride + s, b = a + stride;
            // b lies one ring below a. At the poles a whole ring shares practically one point, so
            // one triangle of each quad there shrinks to nothing.
            for (uint32_t k : {a, b, b + 1, a, b + 1, a + 1}) mesh.indices.push_back(k);
        }
    }
    OrientOutwards(mesh);
    return mesh;
}

MeshData MeshBuilder::Plane() {
    MeshData mesh;
    AddQuad(mesh, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    OrientOutwards(mesh);
    return mesh;
}

MeshData MeshBuilder::For(Shape::Kind kind, int detail) {
    switch (kind) {
        case Shape::Kind::Box:
            return Box();
        case Shape::Kind::Cylinder:
            return Cylinder(detail <= 0 ? 12 : detail == 1 ? 20 : 32);
        case Shape::Kind::Sphere:
            return detail <= 0 ? Sphere(8, 12) : detail == 1 ? Sphere(12, 20) : Sphere(16, 28);
        case Shape::Kind::Plane:
            return Plane();
        case Shape::Kind::Mesh:
            break;  // a mesh shape brings its own
    }
    return Box();
}

}  // namespace gx
