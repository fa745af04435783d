#include "game/driving/net/CarNetSync.h"

#include "platform/network/Stream.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class CarNetSyncTest : public EngineFixture {
protected:
    CarNetSync* MakeCar(Vector3 at) {
        GameObject* car = VehicleFactory::BuildPatrolCar(*engine, VehicleDesign{});
        car->transform().SetPosition(at);
        return car->AddComponent<CarNetSync>();
    }
};

TEST_F(CarNetSyncTest, HornAndSirenTravelAfterTheDrivingStateAndAShortStreamChangesNothing) {
    CarNetSync* mine = MakeCar({0, 0.5f, 0});
    CarNetSync* copy = MakeCar({10, 0.5f, 0});
    // Both cars are built alike; this turns the second into the receiving side, so OnSerialize
    // takes the owner's state.
    copy->SetIsMine(false);
    auto* owner = mine->GetComponent<VehicleController>();
    owner->hornOn = true;
    owner->sirenLightOn = true;

    Stream out = Stream::ForWriting();
    mine->OnSerialize(out);
    std::vector<uint8_t> bytes = out.bytes();

    // One missing byte at the end is enough: the flags come last, so a reader that applied values
    // as it went would already have taken the position.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    Stream shortIn = Stream::ForReading(cut);
    copy->OnSerialize(shortIn);
    auto* remote = copy->GetComponent<VehicleController>();
    EXPECT_FALSE(remote->hornOn);
    EXPECT_FALSE(copy->hasReceived()) << "a short stream leaves the copy as it was";

    Stream in = Stream::ForReading(bytes);
    copy->OnSerialize(in);
    EXPECT_TRUE(remote->hornOn);
    EXPECT_FALSE(remote->sirenSoundOn);
    EXPECT_TRUE(remote->sirenLightOn);
    EXPECT_TRUE(copy->hasReceived());
    // The copy stands at x = 10, so a received x near 0 can only be the owner's position.
    EXPECT_NEAR(copy->receivedPosition().x, 0, 0.01);
}

}  // namespace
}  // namespace gx::test
