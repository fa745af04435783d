#include "game/vehicles/GX_ShowroomCamera.h"
#include "game/widgets/GX_UIMobileDrag.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class ShowroomDragTest : public EngineFixture {};

TEST_F(ShowroomDragTest, DragsOnTheSurfaceTurnTheShowroomCamera) {
    GameObject* car = engine->CreateObject("Car");
    auto* camera = engine->CreateObject("Showroom Camera")->AddComponent<GX_ShowroomCamera>();
    camera->target = car;
    camera->orbitingNow = false;
    camera->smooth = false;
    camera->orbitY = 20;
    auto* surface = engine->CreateObject("DragSurface")->AddComponent<GX_UIMobileDrag>();
    surface->OnDrag({50, 25});
    EXPECT_FLOAT_EQ(camera->orbitX, 10);  // 50 x 10 x 0.02
    EXPECT_FLOAT_EQ(camera->orbitY, 15);
    Frame();
    EXPECT_NEAR(Vector3::Distance(camera->transform().position(), car->transform().position()), 8, 1e-3);

    camera->orbitY = 80;  // pitch stays inside its limits
    Frame();
    EXPECT_FLOAT_EQ(camera->orbitY, 35);
}

TEST_F(ShowroomDragTest, CameraWithoutTargetSwitchesItselfOff) {
    auto* camera = engine->CreateObject("Showroom Camera")->AddComponent<GX_ShowroomCamera>();
    Frames(2);
    EXPECT_FALSE(camera->enabled());
}

}  // namespace
}  // namespace gx::test
