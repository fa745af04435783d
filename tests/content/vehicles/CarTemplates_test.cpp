#include "content/vehicles/CarTemplates.h"

#include <algorithm>
#include <set>
#include <string>

#include "content/audio/SynthesizedClips.h"
#include "game/profile/GX_PlayerCars.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/Shape.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class CarTemplatesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterSynthesizedClips();
        content::SynthesizedClips::InstallVehicleClips(*engine);
        content::RegisterCarTemplates();
    }
    GameObject* Spawn(const std::string& name) { return engine->Instantiate("Player Cars/" + name); }
    static GameObject* At(GameObject& car, const std::string& path) {
        Transform* t = car.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

// The limits keep the two apart and leave out mixed colours: white has too much red for the first
// and too much blue for the second.
bool Bluish(Color c) { return c.b > 0.8f && c.r < 0.3f; }
bool Reddish(Color c) { return c.r > 0.8f && c.b < 0.3f; }

// A part that flashes: blue and red lenses, each with its own emissive material, dark at rest, and
// blue and red flares that stay off until the police lights flash them.
void ExpectPoliceLights(GameObject& part) {
    SCOPED_TRACE(part.name());
    int blue = 0, red = 0;
    // Inactive objects are included, because the flares are expected to be switched off and would
    // otherwise not be found.
    for (Light* light : part.GetComponentsInChildren<Light>(true)) {
        blue += Bluish(light->color);
        red += Reddish(light->color);
        EXPECT_FALSE(light->gameObject().activeSelf()) << light->gameObject().name();
    }
    EXPECT_GE(blue, 1);
    EXPECT_GE(red, 1);
    std::set<Material*> lenses;
    for (Shape* shape : part.GetComponentsInChildren<Shape>(true)) {
        if (shape->gameObject().name().find("Lens") == std::string::npos) continue;
        lenses.insert(shape->material.get());
        // The material must be ready to glow and yet give out nothing at rest, so both the keyword
        // and the resulting colour are checked.
        EXPECT_TRUE(shape->material->IsKeywordEnabled("_EMISSION"));
        EXPECT_EQ(shape->material->EffectiveEmission(), Color::Black());
    }
    // The set holds distinct materials, so two lenses sharing one would make it too small. A part
    // with one blue and one red flare needs two materials, or both lenses would light together.
    EXPECT_EQ(lenses.size(), static_cast<size_t>(blue + red)) << "one material per lens";
}

TEST_F(CarTemplatesTest, EveryCatalogueCarIsAPatrolCarWithThePartObjectsItsManagersLookFor) {
    auto catalogue = GX_PlayerCars::Instance();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->playerCars.size(), 7u);
    // Path under the car, and whether it shows before anything is chosen.
    const std::pair<const char*, bool> parts[] = {
        {"Upgrades/Engine", true},
        {"Upgrades/Brake", true},
        {"Upgrades/Handling", true},
        {"Paints/Paint_1", true},
        {"Wheels", true},
        {"Spoilers/Spoiler_1", false},
        {"Spoilers/Spoiler_2", false},
        {"Spoilers/Spoiler_3", false},
        {"Neon/Neon_Red", false},
        {"Neon/Neon_Green", false},
        {"Neon/Neon_Blue", false},
        {"Neon/Neon_Yellow", false},
        {"Neon/Neon_Orange", false},
        {"Neon/Neon_White", false},
        {"Exhausts/Exhaust_1", false},
        {"Exhausts/Exhaust_2", false},
        {"Stock Exhaust", true},
        {"Decals/Decal_Hood", true},
        {"Decals/Decal_Left", true},
        {"Decals/Decal_Right", true},
        {"Sirens/Siren_1", true},
        {"Sirens/Siren_2", false},
        {"Sirens/Siren_3", false},
        {"ExternalLights/ExternalLight_1", false},
        {"ExternalLights/ExternalLight_2", false},
        {"Bullbars/Bullbar_1", false},
        {"Bullbars/Bullbar_2", false},
        {"All Audio Sources/Horn Sound AudioSource", true},
        {"All Audio Sources/Siren Sound AudioSource", true},
    };
    for (const SelectablePlayerCars& entry : catalogue->playerCars) {
        SCOPED_TRACE(entry.car.name);
        GameObject* car = Spawn(entry.car.name);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), entry.car.name + "(Clone)");
        EXPECT_NE(car->GetComponent<VehicleController>(), nullptr);

        GameObject* body = At(*car, "Body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->tag(), content::kPoliceCarColliderTag);
        EXPECT_EQ(body->layer(), LayerMask::kVehicle);
        EXPECT_NE(body->GetComponent<BoxCollider>(), nullptr);
        size_t solid = 0;
        // Colliders on hidden parts are counted too, so fitting a part later cannot add a second
        // solid shape to the body's.
        for (Collider* c : car->GetComponentsInChildren<Collider>(true)) solid += c->isTrigger() ? 0 : 1;
        EXPECT_EQ(solid, 1u) << "parts never touch the world";

        for (auto [path, shown] : parts) {
            GameObject* part = At(*car, path);
            ASSERT_NE(part, nullptr) << path;
            // activeSelf is the part's own switch, whatever the state of its parents.
            EXPECT_EQ(part->activeSelf(), shown) << path;
        }
        // These are the parts that flash. The loop above has already asserted that each path
        // exists, so the result is used without a null check.
        for (const char* path :
             {"Sirens/Siren_1", "Sirens/Siren_2", "Sirens/Siren_3", "ExternalLights/ExternalLight_1",
              "ExternalLights/ExternalLight_2", "Bullbars/Bullbar_2"})
            ExpectPoliceLights(*At(*car, path));
        EXPECT_TRUE(At(*car, "Bullbars/Bullbar_1")->GetComponentsInChildren<Light>(true).empty());

        std::set<std::string> neonColours;
        for (Transform* neon : At(*car, "Neon")->transform().children()) {
            auto lights = neon->gameObject().GetComponentsInChildren<Light>(true);
            ASSERT_EQ(lights.size(), 1u) << neon->gameObject().name();
            Color c = lights[0]->color;
            // The three channels are joined into one text key, six decimals each, so two neons of
            // equal colour fall together and the count drops below six.
            neonColours.insert(std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b));
        }
        EXPECT_EQ(neonColours.size(), 6u);

        int shapes = 0;
        for (Shape* shape : car->GetComponentsInChildren<Shape>(true)) {
            ++shapes;
            EXPECT_NE(shape->material, nullptr) << shape->gameObject().name();
        }
        EXPECT_GT(shapes, 60) << "body, wheels, livery and parts are drawn";
        engine->Destroy(car);
        // Gives the engine a step to finish the destruction before the next car is spawned.
        Frame();
    }
}

TEST_F(CarTemplatesTest, EachCarHasItsOwnClassAndItsOwnMaterials) {
    std::set<float> topSpeeds, masses;
    std::set<Material*> bodyPaints;
    // The cars stay alive throughout. If one were destroyed here, a later material could be given
    // the same address and be counted as shared.
    for (const content::FleetCar& fleetCar : content::Fleet()) {
        GameObject* car = Spawn(fleetCar.name);
        ASSERT_NE(car, nullptr) << fleetCar.name;
        auto* controller = car->GetComponent<VehicleController>();
        topSpeeds.insert(controller->maxSpeed);
        masses.insert(car->GetComponent<Rigidbody>()->mass());
        bodyPaints.insert(At(*car, "Body")->GetComponent<Shape>()->material.get());
    }
    EXPECT_EQ(topSpeeds.size(), content::Fleet().size());
    EXPECT_EQ(masses.size(), content::Fleet().size());
    // Two copies of one car do not share paint either: repainting one leaves the other alone.
    GameObject* again = Spawn("PatrolSedan");
    bodyPaints.insert(At(*again, "Body")->GetComponent<Shape>()->material.get());
    // One more than the fleet, for the second sedan: seven cars would give eight paints.
    EXPECT_EQ(bodyPaints.size(), content::Fleet().size() + 1);
}

TEST_F(CarTemplatesTest, HornAndSirenFlagsPlayTheCarsOwnLoops) {
    GameObject* car = Spawn("PatrolSedan");
    auto* controller = car->GetComponent<VehicleController>();
    auto* horn = At(*car, "All Audio Sources/Horn Sound AudioSource")->GetComponent<AudioSource>();
    auto* siren = At(*car, "All Audio Sources/Siren Sound AudioSource")->GetComponent<AudioSource>();
    ASSERT_NE(horn->clip, nullptr);
    ASSERT_NE(siren->clip, nullptr);
    Frame();
    EXPECT_FALSE(horn->isPlaying());
    controller->hornOn = true;
    controller->sirenSoundOn = true;
    Frames(3);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_TRUE(siren->isPlaying());
    controller->hornOn = false;
    Frames(2);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_TRUE(siren->isPlaying());
    Transform& sources = At(*car, "All Audio Sources")->transform();
    int hornsAndSirens = 0;
    for (int i = 0; i < sources.childCount(); ++i) {
        const std::string& name = sources.GetChild(i).gameObject().name();
        hornsAndSirens += name == "Horn Sound AudioSource" || name == "Siren Sound AudioSource" ? 1 : 0;
    }
    EXPECT_EQ(hornsAndSirens, 2) << "no second horn or siren source";
}

TEST_F(CarTemplatesTest, PoliceLightsFlashBlueAndRedInTurnWhileOnAndGoDarkWhenOff) {
    GameObject* car = Spawn("PatrolSedan");
    auto* controller = car->GetComponent<VehicleController>();
    Shape* blue = At(*car, "Sirens/Siren_1/Blue Lens 1")->GetComponent<Shape>();
    Shape* red = At(*car, "Sirens/Siren_1/Red Lens 1")->GetComponent<Shape>();
    GameObject* blueFlare = At(*car, "Sirens/Siren_1/Blue Flare 1");
    // Lit at full strength; the other colour rests dimmer.
    auto lit = [](Shape* lens) {
        Color e = lens->material->EffectiveEmission();
        return std::max({e.r, e.g, e.b}) > 0.5f;
    };
    auto dark = [](Shape* lens) { return lens->material->EffectiveEmission() == Color::Black(); };
    Frame();
    EXPECT_TRUE(dark(blue) && dark(red));
    controller->sirenLightOn = true;
    bool sawBlue = false, sawRed = false, sawBoth = false;
    for (int i = 0; i < 40; ++i) {
        Frame();
        sawBlue |= lit(blue) && blueFlare->activeSelf();
        sawRed |= lit(red);
        sawBoth |= lit(blue) && lit(red);
    }
    EXPECT_TRUE(sawBlue);
    EXPECT_TRUE(sawRed);
    EXPECT_FALSE(sawBoth) << "the colours take turns";
    controller->sirenLightOn = false;
    Frames(2);
    EXPECT_TRUE(dark(blue) && dark(red));
    EXPECT_FALSE(blueFlare->activeSelf());
}

TEST_F(CarTemplatesTest, ACatalogueCarWithoutADesignGetsTheDefaultOneUnderItsOwnName) {
    AssetDir assets;
    assets.Write("PlayerCars", R"({"type": "GX_PlayerCars", "playerCars": [
        {"car": "PatrolSedan", "price": 0, "diamond": 0}, {"car": "Mystery Car", "price": 10, "diamond": 0}]})");
    content::RegisterCarTemplates();
    GameObject* car = Spawn("Mystery Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Mystery Car(Clone)");
    EXPECT_EQ(car->GetComponent<VehicleController>()->maxSpeed, VehicleDesign{}.maxSpeed);
    EXPECT_EQ(At(*car, "Body")->tag(), content::kPoliceCarColliderTag);
}

TEST_F(CarTemplatesTest, AMalformedCatalogueRegistersNothingAndLeavesTheCarsThatExist) {
    AssetDir assets;
    // playerCars is an object here where a list belongs. The templates registered in SetUp must
    // survive the failed second registration.
    assets.Write("PlayerCars", R"({"type": "GX_PlayerCars", "playerCars": {"car": "PatrolSedan"}})");
    content::RegisterCarTemplates();  // logs that no car can be spawned
    GameObject* car = Spawn("PatrolSedan");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(At(*car, "Body")->tag(), content::kPoliceCarColliderTag);
}

// ---- handling: each car driven flat out on a long straight, then braked from 100 km/h

struct StraightRun {
    // The -1 defaults mean not reached within the time allowed. They lie below the lower limits of
    // the test, so a car that never gets to 100 km/h or never stops fails there.
    double zeroTo100 = -1;  // s
    float topSpeed = 0;     // km/h
    float stop = -1;        // m from 100 km/h
};

class FleetHandling : public EngineFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        engine->System<VehiclePackage>().SetBehaviorPreset(
            6);  // city driving, as free drive and the missions set it
        GameObject* ground = engine->CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>(Vector3{60, 1, 12000});
    }
    template <class F>
    double Until(F done, double limit) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            Frame();
            if (done()) return t + 1.0 / 60;
        }
        return -1;
    }
    StraightRun Drive(VehicleController& car) {
        auto source = std::make_unique<ScriptVehicleInput>();
        VehicleInput& in = source->values;
        car.SetInputSource(std::move(source));
        StraightRun run;
        engine->RunSeconds(1);  // settle on the springs
        in.throttle = 1;
        run.zeroTo100 = Until([&] { return car.speed >= 100; }, 20);
        Until([&] { return false; }, 40);
        run.topSpeed = car.speed;
        in.throttle = 0;
        in.brake = 1;
        Until([&] { return car.speed <= 100; }, 30);
        float from = car.transform().position().z;
        if (Until([&] { return car.ForwardSpeed() < 0.5f; }, 15) > 0)
            run.stop = car.transform().position().z - from;
        return run;
    }
};

TEST_P(FleetHandling, AcceleratesTopsOutAndStopsLikeAPatrolCarOfItsClass) {
    GameObject* car = engine->Instantiate(std::string("Player Cars/") + GetParam(), {0, 0.2f, -5800}, {});
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<VehicleController>();
    // Read before the drive, as the design figure that the measured speed is held against. The 3%
    // margin lets a car designed for 200 km/h reach between 194 and 206.
    const float designed = controller->maxSpeed;
    StraightRun run = Drive(*controller);
    EXPECT_GT(run.zeroTo100, 4.5) << "0-100 km/h";
    EXPECT_LT(run.zeroTo100, 10.5) << "0-100 km/h";
    EXPECT_GE(designed, 160);
    EXPECT_LE(designed, 260);
    EXPECT_NEAR(run.topSpeed, designed, designed * 0.03f) << "top speed";
    EXPECT_GT(run.stop, 33) << "100-0 km/h";
    EXPECT_LT(run.stop, 50) << "100-0 km/h";
    EXPECT_LT(std::abs(car->transform().position().x), 1.5f) << "runs straight";
}

// The car's name becomes the test's suffix in place of an index. gtest accepts only letters,
// digits and underscores there, so a name with a space would not do.
INSTANTIATE_TEST_SUITE_P(Fleet, FleetHandling,
                         ::testing::Values("PatrolSedan", "CityCompact", "InterceptorSUV", "TacticalVan",
                                           "HighwayPursuit", "MuscleCruiser", "SupercarPursuit"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace gx::test
