#include "content/world/CityMesher.h"

#include <gtest/gtest.h>

#include "platform/engine/Shape.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using content::CityMesher;

// Every triangle winds outward (the renderer culls back faces) and carries its face's normal.
void ExpectOutward(const MeshData& m, Vector3 inside) {
    ASSERT_FALSE(m.indices.empty());
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& c = m.vertices[m.indices[t + 2]];
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
        Vector3 mid = (a.position + b.position + c.position) / 3.f;
        ASSERT_GT(Vector3::Dot(n, a.normal), 0) << "triangle " << t / 3 << " winds against its normal";
        ASSERT_GT(Vector3::Dot(n, mid - inside), -1e-4f) << "triangle " << t / 3 << " faces inward";
    }
}

class CityMesherTest : public EngineFixture {
protected:
    // The meshes of the one chunk object the mesher makes, by material name.
    std::map<std::string, MeshPtr> Emit(const CityMesher& mesher) {
        content::MaterialLibrary materials;
        GameObject* root = engine->CreateObject("Root");
        mesher.Emit(*engine, &root->transform(), materials, {"Grass"}, {});
        std::map<std::string, MeshPtr> out;
        for (Transform* chunk : root->transform().children())
            for (Shape* s : chunk->gameObject().GetComponents<Shape>()) out[s->material->name] = s->mesh;
        return out;
    }
};

TEST_F(CityMesherTest, PiecesFaceOutwardWhateverTheirTurn) {
    const Vector3 at{5, 3, 5};
    for (float yaw : {0.f, 37.f, 90.f, 200.f}) {
        SCOPED_TRACE(yaw);
        CityMesher box({0, 0}, 100, 1), prism({0, 0}, 100, 1), ball({0, 0}, 100, 1), decal({0, 0}, 100, 1);
        box.Box("Metal", at, {2, 4, 1}, yaw);
        prism.Prism("Metal", at, {2, 4, 2}, 8, yaw);
        ball.Ball("Metal", at, {3, 3, 3});
        decal.Decal("Metal", at, {2, 6}, yaw);
        decal.DecalArrowHead("Metal", at, 1, 1.5f, yaw);
        ExpectOutward(*Emit(box)["Metal"], at);
        ExpectOutward(*Emit(prism)["Metal"], at);
        ExpectOutward(*Emit(ball)["Metal"], at);
        ExpectOutward(*Emit(decal)["Metal"], at - Vector3{0, 1, 0});
    }
}

TEST_F(CityMesherTest, OneMeshPerChunkAndMaterialWithFlatOnesCastingNoShadow) {
    CityMesher mesher({0, 0}, 100, 2);
    mesher.Box("Metal", {10, 1, 10}, {1, 1, 1});
    mesher.Box("Metal", {20, 1, 10}, {1, 1, 1});
    mesher.Box("Metal", {150, 1, 10}, {1, 1, 1});
    mesher.Decal("Grass", {10, 0, 10}, {5, 5});
    mesher.Box("Metal", {-500, 1, 900}, {1, 1, 1});  // beyond the grid: the nearest edge chunk
    content::MaterialLibrary materials;
    GameObject* root = engine->CreateObject("Root");
    EXPECT_EQ(mesher.Emit(*engine, &root->transform(), materials, {"Grass"}, {}), 4);
    std::map<std::string, std::vector<Shape*>> chunks;
    for (Transform* chunk : root->transform().children())
        for (Shape* s : chunk->gameObject().GetComponents<Shape>())
            chunks[chunk->gameObject().name()].push_back(s);
    ASSERT_EQ(chunks.size(), 3u);
    ASSERT_EQ(chunks["Chunk 0,0"].size(), 2u);
    for (Shape* s : chunks["Chunk 0,0"]) {
        EXPECT_EQ(s->castShadows, s->material->name != "Grass");
        // Two boxes off the ground, six faces of four corners each, in one mesh.
        if (s->material->name == "Metal") {
            EXPECT_EQ(s->mesh->vertices.size(), 2u * 6 * 4);
        }
    }
    EXPECT_EQ(chunks["Chunk 1,0"].size(), 1u);
    EXPECT_EQ(chunks["Chunk 0,1"].size(), 1u);
}

}  // namespace
}  // namespace gx::test
