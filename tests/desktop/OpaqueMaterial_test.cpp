#include <gtest/gtest.h>

#include "platform/desktop/RenderList.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Shape.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class OpaqueMaterialTest : public EngineFixture {};

// Car paint scales alpha with its shade; a material marked opaque still draws solid and casts shadows.
TEST_F(OpaqueMaterialTest, AnOpaqueMaterialDrawsSolidWhateverItsAlpha) {
    GameObject* eye = engine->CreateObject("Main Camera");
    eye->transform().SetPosition({0, 2, -10});
    eye->transform().LookAt({0, 0, 0});
    CameraView view = CameraView::From(*eye->AddComponent<Camera>(), 16.f / 9.f);
    struct Case {
        float alpha;
        bool opaque, drawnSolid;
    };
    for (Case c : {Case{0.7f, false, false}, Case{0.7f, true, true}, Case{1, false, true}}) {
        GameObject* o = engine->CreateObject("Body");
        auto paint = std::make_shared<Material>("Body", Color{1, 0, 0, c.alpha});
        paint->opaque = c.opaque;
        o->AddComponent<Shape>(Shape::Kind::Box, Vector3::One(), paint);
        RenderList list;
        list.Gather(*engine, view, 4);
        RenderList::Batches batches;
        list.Cull(view.frustum, view.position, batches);
        EXPECT_EQ(batches.opaque[static_cast<int>(Shape::Kind::Box)].size(), c.drawnSolid ? 1u : 0u)
            << c.alpha << " " << c.opaque;
        EXPECT_EQ(batches.transparent.size(), c.drawnSolid ? 0u : 1u) << c.alpha << " " << c.opaque;
        engine->Destroy(o);
        Frame();
    }
}

}  // namespace
}  // namespace gx::test
