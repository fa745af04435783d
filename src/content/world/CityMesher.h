#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "content/world/WorldKit.h"
#include "platform/engine/MeshData.h"

namespace gx::content {

// Gathers the city's static geometry into one mesh per chunk and material, so the renderer draws
// each chunk's walls, windows or road paint in one call instead of one instance per piece.
class CityMesher {
public:
    // Chunks are squares of `chunkSize` metres counted from `origin` (x, z), `across` a side.
    CityMesher(Vector2 origin, float chunkSize, int across);

    // A box of `size` centred on `center`, turned `yaw` degrees about the vertical.
    void Box(const std::string& material, Vector3 center, Vector3 size, float yaw = 0);
    // An upright prism of `sides` faces (a cylinder at 8 or more), `size.x` across, `size.y` high.
    void Prism(const std::string& material, Vector3 center, Vector3 size, int sides = 8, float yaw = 0);
    // A faceted ball (a tree crown, a tank dome): `size` is its extent on each axis.
    void Ball(const std::string& material, Vector3 center, Vector3 size);
    // A flat quad on the ground facing up: `size.x` by `size.z`, turned `yaw`.
    void Decal(const std::string& material, Vector3 center, Vector2 size, float yaw = 0);
    // A flat triangle on the ground facing up, its tip `length` ahead of `base` along `yaw`.
    void DecalArrowHead(const std::string& material, Vector3 base, float width, float length, float yaw);
    // A quad standing on a facade: corners a-b-c-d facing `outward`.
    void Quad(const std::string& material, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward);

    // Turns the gathered meshes into objects "Chunk i,j" under `parent`, one Mesh shape per
    // material. Materials in `flat` cast no shadows; those in `front` are drawn first in their chunk.
    // Returns the number of shapes made.
    int Emit(Engine& engine, Transform* parent, MaterialLibrary& materials, const std::set<std::string>& flat,
             const std::set<std::string>& front) const;

    int Chunk(Vector3 p) const;
    size_t vertexCount() const;

private:
    MeshData& Mesh(const std::string& material, Vector3 at);
    static void AddFace(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal);

    Vector2 origin_;
    float chunkSize_;
    int across_;
    std::map<std::pair<int, std::string>, MeshData> meshes_;
};

}  // namespace gx::content
