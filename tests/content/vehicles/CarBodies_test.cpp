#include "content/vehicles/CarBodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/vehicles/CarTemplates.h"
#include "content/vehicles/WheelModels.h"
#include "platform/engine/Shape.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/WheelCollider.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Casts rays at the car's real drawn surfaces (paint and trim) to check that every part stands on
// the surface it belongs to.
class CarFitTest : public EngineFixture {
protected:
    struct Surface {
        const MeshData* mesh;
        const Transform* at;
    };

    void Build(const content::FleetCar& fleet) {
        car = content::BuildCarTemplate(*engine, fleet);
        surfaces.clear();
        for (const char* path : {"Body", "Body/Trim"}) {
            Transform* t = car->transform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            Shape* shape = t->gameObject().GetComponent<Shape>();
            ASSERT_EQ(shape->kind, Shape::Kind::Mesh) << path;
            surfaces.push_back({shape->mesh.get(), t});
        }
    }
    // The distance along the ray to the nearest drawn surface; -1 when it misses.
    float Cast(Vector3 from, Vector3 direction, float reach = 3) const {
        float best = -1;
        for (const Surface& s : surfaces) {
            float d = 0;
            if (s.mesh->Raycast(s.at->InverseTransformPoint(from), s.at->InverseTransformDirection(direction),
                                reach, d) &&
                (best < 0 || d < best))
                best = d;
        }
        return best;
    }
    Vector3 At(const std::string& path, Vector3 local = {}) const {
        Transform* t = car->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->TransformPoint(local) : Vector3{};
    }
    // How far below `p` the surface is.
    float Gap(Vector3 p) const {
        float d = Cast(p + Vector3{0, 0.5f, 0}, {0, -1, 0});
        return d < 0 ? 99.f : d - 0.5f;
    }

    GameObject* car = nullptr;
    std::vector<Surface> surfaces;
};

TEST_F(CarFitTest, EveryPartStandsOnTheSurfaceItBelongsTo) {
    for (const content::FleetCar& fleet : content::Fleet()) {
        SCOPED_TRACE(fleet.name);
        Build(fleet);
        const float tolerance = 0.03f;
        // Spoilers on the boot lid or the roof's back edge; the light bar and the roof lights on the roof.
        EXPECT_NEAR(Gap(At("Spoilers/Spoiler_1", {0, -0.025f, 0})), 0, tolerance);
        EXPECT_NEAR(Gap(At("Spoilers/Spoiler_2")), 0, tolerance);
        EXPECT_NEAR(Gap(At("Sirens/Siren_1")), 0, tolerance);
        EXPECT_NEAR(Gap(At("ExternalLights/ExternalLight_2", {0, -0.03f, 0})), 0, tolerance);
        // The hood decal lies flush on the bonnet along its whole length.
        Transform* hood = car->transform().Find("Decals/Decal_Hood");
        float half = hood->gameObject().GetComponent<Shape>()->size.z / 2;
        for (float z : {-half, 0.f, half})
            EXPECT_NEAR(Gap(hood->TransformPoint({0, 0, z})), 0.012f, 0.015f) << z;
        // The flank decals lie flush on the rear quarters.
        for (auto [path, side] :
             {std::pair{"Decals/Decal_Left", -1.f}, std::pair{"Decals/Decal_Right", 1.f}}) {
            Vector3 p = At(path);
            float d = Cast(p + Vector3{side * 0.5f, 0, 0}, {-side, 0, 0});
            EXPECT_NEAR(d - 0.5f, 0.012f, 0.015f) << path;
        }
        // The bull bar stands clear in front of the bumper; the neon lies under the sill.
        Vector3 bar = At("Bullbars/Bullbar_1");
        float behind = Cast(bar, {0, 0, -1});
        EXPECT_GT(behind, 0.05f);
        EXPECT_LT(behind, 0.35f);
        EXPECT_LT(Cast(bar, {0, 0, 1}), 0) << "nothing of the car ahead of the bar";
        EXPECT_NEAR(Cast(At("Neon/Neon_Blue"), {0, 1, 0}), 0.015f, 0.02f);
    }
}

// The body sits on the car's own wheels: the arches clear every tyre, and the wheels stand under
// the body's flanks where the arches show them.
TEST_F(CarFitTest, EachStyleClearsItsWheels) {
    for (const content::FleetCar& fleet : content::Fleet()) {
        SCOPED_TRACE(fleet.name);
        content::CarBodyShape s = content::BodyShapeFor(fleet.design, fleet.bodyStyle);
        EXPECT_EQ(s.style, fleet.bodyStyle);
        for (float axle : {s.frontAxle, s.rearAxle}) {
            EXPECT_GT(s.BottomAt(axle), s.wheelRadius * 2 + 0.04f) << "the arch clears the hanging tyre";
            EXPECT_GT(s.BottomAt(axle) - s.sag, s.wheelRadius * 2 + 0.02f)
                << "and the tyre of the car at rest";
            EXPECT_GT(s.sag, 0.03f);
            EXPECT_LT(s.sill, s.wheelRadius * 1.2f) << "the sill hides no more than the wheel's middle";
        }
        EXPECT_LT(s.frontTrack / 2 + s.wheelWidth / 2, s.halfWidth + 0.02f)
            << "the wheels sit under the flanks";
        EXPECT_GT(s.roof, s.belt + 0.3f);
        EXPECT_LT(s.roofRear, s.roofFront);
    }
}

// Cars of one template share every body and rim mesh, so the renderer draws them together; other
// templates have their own.
TEST_F(CarFitTest, CarsOfOneTemplateShareTheirMeshes) {
    const auto& fleet = content::Fleet();
    GameObject* a = content::BuildCarTemplate(*engine, fleet[0]);
    GameObject* b = content::BuildCarTemplate(*engine, fleet[0]);
    GameObject* c = content::BuildCarTemplate(*engine, fleet[2]);
    auto meshes = [](GameObject* car) {
        std::vector<const MeshData*> out;
        for (Shape* s : car->GetComponentsInChildren<Shape>(true))
            if (s->kind == Shape::Kind::Mesh) out.push_back(s->mesh.get());
        return out;
    };
    EXPECT_EQ(meshes(a), meshes(b));
    EXPECT_GE(meshes(a).size(), 9u) << "paint, glass, trim, two lamp sets, four rims";
    EXPECT_NE(meshes(a).front(), meshes(c).front());
}

// A car whose wheels were swapped to one of the selectable models shows that model on every wheel,
// rolling as the car drives and turned with the front wheels' steering.
TEST_F(CarFitTest, SwappedWheelModelsRollAndSteer) {
    content::RegisterCarTemplates();
    GameObject* ground = engine->CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{200, 1, 200});
    for (int n = 1; n <= content::kWheelModels; ++n) {
        SCOPED_TRACE(n);
        GameObject* car = content::BuildCarTemplate(*engine, content::Fleet()[1]);
        car->transform().SetPosition({n * 12.f - 40, 0.2f, 0});
        auto* controller = car->GetComponent<VehicleController>();
        ASSERT_TRUE(VehiclePackage::ChangeWheels(*controller, "Wheels/Wheel_" + std::to_string(n), false));
        auto source = std::make_unique<ScriptVehicleInput>();
        VehicleInput& in = source->values;
        controller->SetInputSource(std::move(source));
        Frames(30);
        in.throttle = 1;
        in.steer = 1;
        Frames(20);
        for (WheelCollider* wheel : controller->AllWheelColliders()) {
            GameObject& model = *wheel->wheelModel;
            EXPECT_EQ(model.name(), "Wheel_" + std::to_string(n) + "(Clone)");
            Transform* rim = model.transform().Find("Rim");
            ASSERT_NE(rim, nullptr);
            Vector3 spokeBefore = rim->rotation() * Vector3::Up();
            Frames(5);
            Vector3 spokeAfter = rim->rotation() * Vector3::Up();
            EXPECT_LT(Vector3::Dot(spokeBefore, spokeAfter), 0.999f) << "the rim turns as the car rolls";
            // Steering turns the front wheels about the car's up axis; the back wheels stay straight.
            Vector3 axle = controller->transform().InverseTransformDirection(model.transform().rotation() *
                                                                             Vector3::Right());
            if (wheel->canSteer)
                EXPECT_GT(std::fabs(axle.z), 0.1f) << wheel->gameObject().name();
            else
                EXPECT_LT(std::fabs(axle.z), 0.02f) << wheel->gameObject().name();
        }
        engine->Destroy(car);
        Frame();
    }
}

// Every rim model faces outwards beyond the tyre's side, within the tyre's radius.
TEST(WheelModels, EveryRimStandsOnTheTyresFaceWithinItsRadius) {
    for (int n = 1; n <= content::kWheelModels; ++n) {
        SCOPED_TRACE(n);
        MeshData rim = content::BuildRimMesh(n);
        ASSERT_FALSE(rim.indices.empty());
        EXPECT_GT(rim.boundsMax.x, 0.5f);
        EXPECT_GT(rim.boundsMin.x, 0.4f) << "nothing sinks far into the tyre";
        EXPECT_LT(std::max(rim.boundsMax.y, rim.boundsMax.z), 0.8f);
        float d = 0;
        // Looking at the face, the middle is covered by the hub.
        EXPECT_TRUE(rim.Raycast({2, 0, 0}, {-1, 0, 0}, 5, d));
    }
}

}  // namespace
}  // namespace gx::test
