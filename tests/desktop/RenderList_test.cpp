#include "platform/desktop/RenderList.h"

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Shape.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class RenderListTest : public EngineFixture {
protected:
    CameraView View() {
        GameObject* o = engine->CreateObject("Main Camera");
        o->transform().SetPosition({0, 2, -20});
        o->transform().LookAt({0, 0, 0});
        return CameraView::From(*o->AddComponent<Camera>(), 16.f / 9.f);
    }
    static MeshPtr Triangle(float x) {
        auto mesh = std::make_shared<MeshData>();
        AddFlatTriangle(*mesh, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {0, 0, -1});
        mesh->ComputeBounds();
        return mesh;
    }
};

// Shapes sharing a mesh go into one batch, however many there are; each other mesh is its own.
TEST_F(RenderListTest, ShapesOfOneMeshBatchTogether) {
    CameraView view = View();
    MeshPtr shared = Triangle(0), other = Triangle(0);
    auto paint = std::make_shared<Material>("Paint");
    for (int i = 0; i < 16; ++i) {
        GameObject* o = engine->CreateObject("Car " + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i % 4) - 2, 0, static_cast<float>(i / 4)});
        o->AddComponent<Shape>(shared, paint);
    }
    engine->CreateObject("Other")->AddComponent<Shape>(other, paint);
    engine->CreateObject("Empty")->AddComponent<Shape>(std::make_shared<MeshData>(), paint);
    engine->CreateObject("Box")->AddComponent<Shape>(Shape::Kind::Box, Vector3::One(), paint);
    engine->CreateObject("Clear")->AddComponent<Shape>(Shape::Kind::Box, Vector3::One(),
                                                       std::make_shared<Material>("Clear", Color::Clear()));
    RenderList list;
    list.Gather(*engine, view, 4);
    EXPECT_EQ(list.shapes.size(), 18u) << "an empty mesh and a clear box draw nothing";
    RenderList::Batches batches;
    list.Cull(view.frustum, view.position, batches);
    ASSERT_EQ(batches.meshes.size(), 2u);
    EXPECT_EQ(batches.meshes[0].mesh, shared);
    EXPECT_EQ(batches.meshes[0].instances.size(), 16u);
    EXPECT_EQ(batches.meshes[1].instances.size(), 1u);
    EXPECT_EQ(batches.opaque[static_cast<int>(Shape::Kind::Box)].size(), 1u);
}

// One list kept over frames sees what came, went, was switched off or moved under another object.
TEST_F(RenderListTest, AKeptListFollowsTheSceneFromFrameToFrame) {
    CameraView view = View();
    auto paint = std::make_shared<Material>("Paint");
    RenderList list;
    list.Gather(*engine, view, 4);
    EXPECT_TRUE(list.shapes.empty());

    GameObject* a = engine->CreateObject("A");
    a->AddComponent<Shape>(Shape::Kind::Box, Vector3::One(), paint);
    GameObject* b = engine->CreateObject("B");
    list.Gather(*engine, view, 4);
    EXPECT_EQ(list.shapes.size(), 1u) << "a shape made since the last frame";

    b->AddComponent<Shape>(Shape::Kind::Box, Vector3::One(), paint);
    list.Gather(*engine, view, 4);
    EXPECT_EQ(list.shapes.size(), 2u) << "a shape added to an object that had none";

    a->SetActive(false);
    list.Gather(*engine, view, 4);
    EXPECT_EQ(list.shapes.size(), 1u) << "an object switched off";
    a->SetActive(true);
    b->GetComponent<Shape>()->SetEnabled(false);
    list.Gather(*engine, view, 4);
    EXPECT_EQ(list.shapes.size(), 1u) << "a shape switched off";

    engine->Destroy(a);
    Frames(1);
    list.Gather(*engine, view, 4);
    EXPECT_TRUE(list.shapes.empty()) << "a destroyed object";
}

// A mesh away from its object's origin is culled by where it is drawn, not where the object stands.
TEST_F(RenderListTest, AMeshIsCulledWhereItIsDrawn) {
    CameraView view = View();
    auto paint = std::make_shared<Material>("Paint");
    struct Case {
        float meshX;
        Vector3 objectAt;
        bool seen;
    };
    const Case cases[] = {{0, {0, 0, 0}, true}, {500, {0, 0, 0}, false}, {-500, {500, 0, 0}, true}};
    for (const Case& c : cases) {
        GameObject* o = engine->CreateObject("Offset");
        o->transform().SetPosition(c.objectAt);
        o->AddComponent<Shape>(Triangle(c.meshX), paint);
        RenderList list;
        list.Gather(*engine, view, 4);
        RenderList::Batches batches;
        list.Cull(view.frustum, view.position, batches);
        EXPECT_EQ(batches.meshes.size(), c.seen ? 1u : 0u) << c.meshX;
        engine->Destroy(o);
        Frame();
    }
}

}  // namespace
}  // namespace gx::test
