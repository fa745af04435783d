#include "content/world/StreetProps.h"

#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "content/world/CityBuilder.h"
#include "game/missions/MissionData.h"
#include "game/missions/VehicleMissionInteraction.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class StreetPropsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        city = content::BuildCity(*engine, content::LoadCityLayout());
        InstallVehicleMissionInteractions(*engine);
        Frames(5);
    }

    // A patrol car under the checkpoint rule, rolling at `speed` from `from` towards `to`.
    VehicleController* RollCar(Vector3 from, Vector3 to, float speed) {
        GameObject* car = VehicleFactory::BuildPatrolCar(*engine, VehicleDesign{});
        Vector3 dir = Vector3{to.x - from.x, 0, to.z - from.z}.Normalized();
        car->transform().SetPositionAndRotation(from + Vector3{0, 0.4f, 0}, Quaternion::LookRotation(dir));
        auto* controller = car->GetComponent<VehicleController>();
        controller->SetMissionInteraction(static_cast<int>(MissionData::GameMode::TimeCheckpoint));
        Frame();
        car->GetComponent<Rigidbody>()->SetVelocity(dir * speed);
        return controller;
    }

    content::CityObjects city;
};

TEST_F(StreetPropsTest, ACarKnocksABenchOverWithoutFailingTheMission) {
    ASSERT_GT(city.props.size(), 100u);
    GameObject* bench = nullptr;
    for (GameObject* p : city.props)
        if (p->name() == "Bench") bench = p;
    ASSERT_NE(bench, nullptr);
    EXPECT_NE(bench->tag(), "Building");
    const Vector3 start = bench->transform().position();
    // Along the sidewalk, straight at it.
    Vector3 along = bench->transform().right();
    VehicleController* car = RollCar(start - along * 8, start, 12);
    engine->RunSeconds(2);
    EXPECT_GT(Vector3::Distance(bench->transform().position(), start), 0.5f) << "the bench was pushed away";
    EXPECT_TRUE(car->missionInteractionAction) << "hitting street furniture is no crash into a building";

    // The same roll into a building does end the run, so the rule was armed.
    GameObject* building = engine->FindGameObjectsWithTag("Building").front();
    Vector3 middle = building->transform().position();
    float depth = building->GetComponent<BoxCollider>()->size().z;
    Vector3 foot{middle.x, 0.2f, middle.z - depth / 2 - 6};
    VehicleController* other = RollCar(foot, {middle.x, 0.2f, middle.z}, 12);
    engine->RunSeconds(4);
    EXPECT_FALSE(other->missionInteractionAction);
}

}  // namespace
}  // namespace gx::test
