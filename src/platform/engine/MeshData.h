#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"

namespace gx {

class Engine;

// A triangle mesh on the CPU: interleaved position and normal, indexed. Triangles wind so that
// Cross(b - a, c - a) points out of the surface. Shapes share one immutable copy.
struct MeshData {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // The box around every vertex (zero for an empty mesh).
    Vector3 boundsMin, boundsMax;
    void ComputeBounds();

    // The nearest hit of the ray from `origin` along `direction` (need not be unit) within
    // `maxDistance` of travel along the unit direction; both faces count.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                 Vector3* normal = nullptr) const;
};

using MeshPtr = std::shared_ptr<const MeshData>;

// Adds a triangle whose outward side is given by `outward`: the winding is flipped to match it, and
// every corner gets the face's normal (flat shading).
void AddFlatTriangle(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 outward);
// Adds a quad a-b-c-d as two flat triangles facing `outward`.
void AddFlatQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward);
// Appends `part` moved by `offset`.
void AppendMesh(MeshData& mesh, const MeshData& part, Vector3 offset = {});

// Meshes built in code, held per engine under a key, so that every car of one kind draws the same
// copy and the renderer batches them.
class MeshCache : public EngineSystem {
public:
    explicit MeshCache(Engine&) {}
    // The mesh under `key`; `build` makes it the first time.
    template <class Build>
    MeshPtr Get(const std::string& key, Build&& build) {
        auto it = meshes_.find(key);
        if (it != meshes_.end()) return it->second;
        auto mesh = std::make_shared<MeshData>(build());
        mesh->ComputeBounds();
        return meshes_[key] = std::move(mesh);
    }
    size_t size() const { return meshes_.size(); }

private:
    std::map<std::string, MeshPtr> meshes_;
};

}  // namespace gx
