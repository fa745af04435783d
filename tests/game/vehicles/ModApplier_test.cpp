#include <cmath>
#include <limits>
#include <string>

#include "content/vehicles/CarTemplates.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/net/WireContract.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/StoredColor.h"
#include "game/vehicles/GX_ModApplier.h"
#include "game/vehicles/GX_SelectableWheels.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/network/Stream.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr const char* kCar = "PatrolSedan(Clone)";
constexpr const char* kTestRim = "Test Wheels/Rim";

class ModApplierTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        Resources::ClearCache();
        Resources::RegisterPrefab(kTestRim, [](Engine& e) {
            GameObject* rim = e.CreateObject("Rim");
            rim->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3{0.8f, 0.25f, 0.8f}, nullptr);
            return rim;
        });
        auto wheels = GX_SelectableWheels::Instance();
        ASSERT_TRUE(wheels && wheels->wheels.size() > 3);
        wheels->wheels[3].wheel = kTestRim;
    }
    void TearDown() override {
        Resources::ClearCache();
        EngineFixture::TearDown();
    }
    GameObject* Spawn() {
        GameObject* car = engine->Instantiate("Player Cars/PatrolSedan");
        Frame();
        return car;
    }
    static GX_ModApplier& Applier(GameObject& car) { return *car.GetComponent<GX_ModApplier>(); }
    static std::string Shown(GameObject& car, const char* holder) {
        std::string out;
        const Transform* t = car.transform().Find(holder);
        for (int i = 0; i < t->childCount(); ++i) out += t->GetChild(i).gameObject().activeSelf() ? '1' : '0';
        return out;
    }
    static std::vector<uint8_t> StreamOf(GX_ModApplier& owner) {
        Stream out = Stream::ForWriting();
        owner.OnSerialize(out);
        return out.bytes();
    }
    static void Receive(GX_ModApplier& copy, const std::vector<uint8_t>& bytes) {
        Stream in = Stream::ForReading(bytes);
        copy.OnSerialize(in);
    }
    void Choose() {
        PrefsStore& p = platform->prefs();
        p.SetInt(std::string(kCar) + "SelectedSpoiler", 2);
        p.SetInt(std::string(kCar) + "SelectedNeon", 4);
        p.SetInt(std::string(kCar) + "SelectedSiren", 1);
        p.SetInt(std::string(kCar) + "SelectedBullbar", 0);
        p.SetInt(keys::SelectedWheel(kCar), 3);
        p.SetFloat(keys::FrontCamber(kCar), -3);
        p.SetFloat(keys::WheelRadius(kCar), 0.25f);
        p.SetFloat(keys::RearSuspensionsDistance(kCar), 0.15f);
        SetColor(p, keys::BodyColor(kCar), {1, 0, 0, 1});
    }
};

TEST_F(ModApplierTest, ACarStartsBareAndADressedOnePublishesItsChoices) {
    GameObject* bare = Spawn();
    GX_ModApplier& fresh = Applier(*bare);
    EXPECT_EQ(Shown(*bare, "Spoilers"), "000");
    EXPECT_EQ(Shown(*bare, "Sirens"), "100") << "a siren is always shown";
    EXPECT_EQ(fresh.spoilerIndex, -1);
    EXPECT_EQ(fresh.neonIndex, -1);
    EXPECT_EQ(fresh.sirenIndex, 0);
    EXPECT_EQ(fresh.wheelIndex, -1);
    WheelCollider& wheel = *bare->GetComponent<VehicleController>()->rearLeftWheelCollider;
    EXPECT_FLOAT_EQ(fresh.rearHeight, wheel.suspensionDistance) << "untuned: what the car has";
    EXPECT_FLOAT_EQ(fresh.rearSpringForce, wheel.suspensionSpring.spring);
    EXPECT_FLOAT_EQ(fresh.rimSize, 1);
    EXPECT_EQ(bare->GetComponent<GX_PlayerManager>()->ModApplier(), &fresh);
    engine->Destroy(bare);
    Frame();

    Choose();
    GameObject* car = Spawn();
    GX_ModApplier& a = Applier(*car);
    EXPECT_EQ(a.spoilerIndex, 2);
    EXPECT_EQ(a.neonIndex, 4);
    EXPECT_EQ(a.sirenIndex, 1);
    EXPECT_EQ(a.wheelIndex, 3);
    EXPECT_FLOAT_EQ(a.frontCamber, -3);
    EXPECT_FLOAT_EQ(a.rimSize, 1.25f) << "stock size plus the tuned radius";
    EXPECT_FLOAT_EQ(a.rearHeight, 0.15f);
    EXPECT_EQ(a.decalIndex, -1);
    EXPECT_EQ(a.bodyColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(Shown(*car, "Bullbars"), "10");
}

TEST_F(ModApplierTest, TheStreamCarriesTheValuesInWireOrderAndHoldsThemToTheGaragesBounds) {
    Choose();
    GameObject* owner = Spawn();
    wire::ModApplierStream wire;
    std::vector<uint8_t> bytes = StreamOf(Applier(*owner));
    Stream reader = Stream::ForReading(bytes);
    ASSERT_TRUE(wire.Read(reader));
    EXPECT_EQ(wire.spoiler, 2);
    EXPECT_EQ(wire.neon, 4);
    EXPECT_EQ(wire.siren, 1);
    EXPECT_EQ(wire.wheel, 3);
    EXPECT_NEAR(wire.frontCamber, -3, 1e-3f);
    EXPECT_NEAR(wire.rearRideHeight, 0.15f, 1e-4f);
    EXPECT_EQ(wire.paint, (Color{1, 0, 0, 1}));

    GX_ModApplier& copy = Applier(*Spawn());
    wire.rimSize = 80;  // far beyond any rim
    wire.frontSpringForce = -5;
    wire.rearRideHeight = 3;
    Stream writer = Stream::ForWriting();
    wire.Write(writer);
    Receive(copy, writer.bytes());
    EXPECT_EQ(copy.N_spoilerIndex, 2);
    EXPECT_NEAR(copy.N_frontCamber, -3, 1e-3f);
    EXPECT_FLOAT_EQ(copy.N_rimSize, 5) << "held to the garage's bounds";
    EXPECT_FLOAT_EQ(copy.N_frontSpringForce, 0);
    EXPECT_FLOAT_EQ(copy.rearHeight, 1);
    EXPECT_EQ(copy.N_bodyColor, (Color{1, 0, 0, 1}));

    wire.spoiler = 0;
    Stream again = Stream::ForWriting();
    wire.Write(again);
    std::vector<uint8_t> bad = again.bytes();
    // The front camber's 16 bits (after the flag and four one-byte indices) all set: past the last step.
    bad[4] |= 0xFE;
    bad[5] = 0xFF;
    bad[6] |= 0x01;
    Receive(copy, bad);
    EXPECT_EQ(copy.N_spoilerIndex, 2) << "a stream with a value out of its range is refused whole";
    EXPECT_NEAR(copy.N_frontCamber, -3, 1e-3f);
    Receive(copy, {1, 2, 3});  // short: nothing taken
    EXPECT_EQ(copy.N_spoilerIndex, 2);
}

TEST_F(ModApplierTest, ACopyIsDressedOnceFromItsOwnersFirstStreamNotFromTheLocalStore) {
    GameObject* copyCar = Spawn();  // the local profile has no choices for this model
    GX_ModApplier& copy = Applier(*copyCar);
    EXPECT_FALSE(copy.DressFromStream()) << "no stream yet";
    Choose();
    GameObject* owner = Spawn();
    Receive(copy, StreamOf(Applier(*owner)));

    ASSERT_TRUE(copy.DressFromStream());
    EXPECT_TRUE(copy.initialized);
    EXPECT_EQ(Shown(*copyCar, "Spoilers"), "001");
    EXPECT_EQ(Shown(*copyCar, "Neon"), "000010");
    EXPECT_EQ(Shown(*copyCar, "Sirens").substr(1, 1), "1");
    EXPECT_EQ(Shown(*copyCar, "Bullbars"), "00") << "bull bars are not streamed";
    auto* controller = copyCar->GetComponent<VehicleController>();
    for (WheelCollider* w : controller->AllWheelColliders()) {
        EXPECT_EQ(w->wheelModel->name(), "Rim(Clone)");
        EXPECT_NEAR(w->transform().localScale().y, 1.25f, 1e-4f) << "16 bits over the garage's range";
    }
    EXPECT_NEAR(controller->frontLeftWheelCollider->camber, -3, 1e-3f);
    EXPECT_NEAR(controller->rearLeftWheelCollider->suspensionDistance, 0.15f, 1e-4f);
    Color body = copyCar->transform().Find("Body")->gameObject().GetComponent<Shape>()->material->color;
    EXPECT_NEAR(body.r, 0.7f, 1e-5f) << "shaded as on the owner's screen";
    EXPECT_NEAR(body.g, 0, 1e-5f);

    platform->prefs().SetInt(std::string(kCar) + "SelectedSpoiler", 0);
    engine->Destroy(owner);
    Frame();
    Receive(copy, StreamOf(Applier(*Spawn())));
    EXPECT_FALSE(copy.DressFromStream()) << "dressed once";
    EXPECT_EQ(Shown(*copyCar, "Spoilers"), "001");
}

}  // namespace
}  // namespace gx::test
