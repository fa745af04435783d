#include "platform/desktop/MeshBuilder.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

// Every triangle of a closed convex unit mesh faces away from its centre, and every vertex lies on
// the shape's unit bounds: the renderer culls back faces, so a wrong winding shows as a hole.
TEST(MeshBuilder, EveryShapeWindsOutwardsInsideItsUnitBounds) {
    for (Shape::Kind kind :
         {Shape::Kind::Box, Shape::Kind::Cylinder, Shape::Kind::Sphere, Shape::Kind::Plane}) {
        for (int detail = 0; detail <= 2; ++detail) {
            SCOPED_TRACE(static_cast<int>(kind) * 10 + detail);
            MeshData mesh = MeshBuilder::For(kind, detail);
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            ASSERT_GT(mesh.indices.size(), 0u);
            int faces = 0;
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                Vector3 a = mesh.vertices[mesh.indices[t]].position;
                Vector3 b = mesh.vertices[mesh.indices[t + 1]].position;
                Vector3 c = mesh.vertices[mesh.indices[t + 2]].position;
                Vector3 n = Vector3::Cross(b - a, c - a);
                if (n.SqrMagnitude() < 1e-12f) continue;  // the sphere's poles
                Vector3 outward = kind == Shape::Kind::Plane ? Vector3::Up() : (a + b + c) / 3.f;
                EXPECT_GT(Vector3::Dot(n, outward), 0.f) << "triangle " << t / 3;
                ++faces;
            }
            EXPECT_GT(faces, 0);
            for (const auto& v : mesh.vertices) {
                EXPECT_LE(std::fabs(v.position.x), 0.5f + 1e-5f);
                EXPECT_LE(std::fabs(v.position.y), 0.5f + 1e-5f);
                EXPECT_LE(std::fabs(v.position.z), 0.5f + 1e-5f);
                EXPECT_NEAR(v.normal.Magnitude(), 1.f, 1e-4f);
            }
        }
    }
}

}  // namespace
}  // namespace gx
