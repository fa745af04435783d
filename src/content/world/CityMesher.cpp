#include "content/world/CityMesher.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Shape.h"

namespace gx::content {

CityMesher::CityMesher(Vector2 origin, float chunkSize, int across)
    : origin_(origin), chunkSize_(std::max(chunkSize, 1.f)), across_(std::max(across, 1)) {}

int CityMesher::Chunk(Vector3 p) const {
    int i = std::clamp(static_cast<int>(std::floor((p.x - origin_.x) / chunkSize_)), 0, across_ - 1);
    int j = std::clamp(static_cast<int>(std::floor((p.z - origin_.y) / chunkSize_)), 0, across_ - 1);
    return j * across_ + i;
}

MeshData& CityMesher::Mesh(const std::string& material, Vector3 at) { return meshes_[{Chunk(at), material}]; }

// Four shared corners per face: flat shading without the six copies two loose triangles take.
void CityMesher::AddFace(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    Vector3 n = normal.Normalized();
    bool flip = Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0;
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vector3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    const uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (uint32_t k : order[flip ? 1 : 0]) m.indices.push_back(base + k);
}

void CityMesher::Box(const std::string& material, Vector3 center, Vector3 size, float yaw) {
    MeshData& m = Mesh(material, center);
    Quaternion r = Quaternion::Euler(0, yaw, 0);
    Vector3 ax = r * Vector3{size.x / 2, 0, 0}, ay{0, size.y / 2, 0}, az = r * Vector3{0, 0, size.z / 2};
    auto face = [&](Vector3 n, Vector3 u, Vector3 v) {
        Vector3 c = center + n;
        AddFace(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    };
    face(ax, ay, az);
    face(ax * -1.f, ay, az);
    face(ay, ax, az);
    if (center.y - size.y / 2 > 0.05f) face(ay * -1.f, ax, az);  // a bottom on the ground is never seen
    face(az, ax, ay);
    face(az * -1.f, ax, ay);
}

void CityMesher::Prism(const std::string& material, Vector3 center, Vector3 size, int sides, float yaw) {
    MeshData& m = Mesh(material, center);
    sides = std::max(sides, 3);
    const float rx = size.x / 2, rz = (size.z > 0 ? size.z : size.x) / 2, hy = size.y / 2;
    auto rim = [&](int k) {
        float a = (yaw + 360.f * static_cast<float>(k) / static_cast<float>(sides)) * kDeg2Rad;
        return Vector3{std::sin(a) * rx, 0, std::cos(a) * rz};
    };
    Vector3 top = center + Vector3{0, hy, 0}, bottom = center - Vector3{0, hy, 0};
    auto topBase = static_cast<uint32_t>(m.vertices.size());
    for (int k = 0; k < sides; ++k) m.vertices.push_back({top + rim(k), Vector3::Up()});
    for (int k = 1; k + 1 < sides; ++k)
        for (uint32_t i : {0u, static_cast<uint32_t>(k + 1), static_cast<uint32_t>(k)})
            m.indices.push_back(topBase + i);
    // The cap's winding must face up; check once and fix it if the rim runs the other way.
    Vector3 v0 = m.vertices[topBase].position, v1 = m.vertices[topBase + 2].position,
            v2 = m.vertices[topBase + 1].position;
    if (Vector3::Dot(Vector3::Cross(v1 - v0, v2 - v0), Vector3::Up()) < 0)
        for (size_t i = m.indices.size() - 3 * (sides - 2); i < m.indices.size(); i += 3)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    for (int k = 0; k < sides; ++k) {
        Vector3 a = rim(k), b = rim(k + 1);
        Vector3 n = Vector3{a.x + b.x, 0, a.z + b.z};
        AddFace(m, bottom + a, bottom + b, top + b, top + a, n);
    }
}

void CityMesher::Ball(const std::string& material, Vector3 center, Vector3 size) {
    MeshData& m = Mesh(material, center);
    // Two rings of six between the poles: a low-poly crown of 24 faces.
    const int sides = 6;
    const float rings[] = {-0.5f, -0.2f, 0.25f, 0.5f};
    const float widths[] = {0, 0.48f, 0.5f, 0};
    auto point = [&](int ring, int k) {
        float a = (30.f * static_cast<float>(ring % 2) + 360.f * static_cast<float>(k) / sides) * kDeg2Rad;
        return center + Vector3{std::sin(a) * size.x * widths[ring], rings[ring] * size.y,
                                std::cos(a) * size.z * widths[ring]};
    };
    for (int ring = 0; ring < 3; ++ring)
        for (int k = 0; k < sides; ++k) {
            Vector3 a = point(ring, k), b = point(ring, k + 1), c = point(ring + 1, k + 1),
                    d = point(ring + 1, k);
            Vector3 mid = (a + b + c + d) * 0.25f;
            Vector3 out = mid - center;
            if (ring == 0 || ring == 2) {
                // Against a pole two corners meet: a triangle.
                Vector3 apex = ring == 0 ? a : c;
                Vector3 p = ring == 0 ? d : a, q = ring == 0 ? c : b;
                AddFlatTriangle(m, apex, p, q, out);
            } else {
                AddFace(m, a, b, c, d, out);
            }
        }
}

void CityMesher::Decal(const std::string& material, Vector3 center, Vector2 size, float yaw) {
    MeshData& m = Mesh(material, center);
    Quaternion r = Quaternion::Euler(0, yaw, 0);
    Vector3 u = r * Vector3{size.x / 2, 0, 0}, v = r * Vector3{0, 0, size.y / 2};
    AddFace(m, center - u - v, center + u - v, center + u + v, center - u + v, Vector3::Up());
}

void CityMesher::DecalArrowHead(const std::string& material, Vector3 base, float width, float length,
                                float yaw) {
    MeshData& m = Mesh(material, base);
    Quaternion r = Quaternion::Euler(0, yaw, 0);
    Vector3 side = r * Vector3{width / 2, 0, 0}, ahead = r * Vector3{0, 0, length};
    AddFlatTriangle(m, base - side, base + side, base + ahead, Vector3::Up());
}

void CityMesher::Quad(const std::string& material, Vector3 a, Vector3 b, Vector3 c, Vector3 d,
                      Vector3 outward) {
    AddFace(Mesh(material, (a + c) * 0.5f), a, b, c, d, outward);
}

int CityMesher::Emit(Engine& engine, Transform* parent, MaterialLibrary& materials,
                     const std::set<std::string>& flat, const std::set<std::string>& front) const {
    std::map<int, GameObject*> chunks;
    int shapes = 0;
    // Paint in front of a surface goes first in its chunk: the surface behind it then fails the depth
    // test instead of being shaded and covered.
    std::vector<const std::pair<const std::pair<int, std::string>, MeshData>*> order;
    for (const auto& entry : meshes_) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
        return a->first.first != b->first.first ? a->first.first < b->first.first
                                                : front.count(a->first.second) > front.count(b->first.second);
    });
    for (const auto* entry : order) {
        const auto& [key, data] = *entry;
        if (data.indices.empty()) continue;
        auto [chunk, material] = key;
        GameObject*& holder = chunks[chunk];
        if (!holder)
            holder = engine.CreateObject(
                "Chunk " + std::to_string(chunk % across_) + "," + std::to_string(chunk / across_), parent);
        auto mesh = std::make_shared<MeshData>(data);
        mesh->ComputeBounds();
        auto* shape = holder->AddComponent<Shape>(std::move(mesh), materials.Get(material));
        shape->castShadows = flat.count(material) == 0;
        ++shapes;
    }
    return shapes;
}

size_t CityMesher::vertexCount() const {
    size_t n = 0;
    for (const auto& entry : meshes_) n += entry.second.vertices.size();
    return n;
}

}  // namespace gx::content
