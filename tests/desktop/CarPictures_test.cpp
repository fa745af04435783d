// The fleet's cars as a player sees them in a showroom, rendered offscreen. With
// GX_CAR_PICTURES_DIR set the pictures are written there (docs/screenshots/make.sh).
#include <algorithm>
#include <cstdlib>

#include "content/GameContent.h"
#include "content/vehicles/CarTemplates.h"
#include "desktop/DesktopPicture.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/engine/Resources.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx::test {
namespace {

class CarPicturesTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        content::RegisterCarTemplates();  // the wheel prefabs
        if (const char* out = std::getenv("GX_CAR_PICTURES_DIR"); out && *out) keep = out;
    }

    void Stage(Vector3 eye, Vector3 at) {
        AddCamera(eye, at, {0.5f, 0.66f, 0.88f, 1});
        AddSun({50, -35, 0});
        AddShape("Floor", Shape::Kind::Plane, {0, 0, 0}, {60, 1, 60}, {0.42f, 0.43f, 0.45f, 1});
    }

    GameObject* Car(const std::string& name, Vector3 at = {}, float yaw = 0) {
        auto fleet = content::FindFleetCar(name);
        EXPECT_TRUE(fleet) << name;
        GameObject* car = content::BuildCarTemplate(*engine, fleet ? *fleet : content::FleetCar{});
        car->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        return car;
    }

    // Saves the frame under `name` (kept when pictures are asked for) and reads it back.
    Picture Take(const std::string& name) {
        Picture p = Shoot(name);
        if (!keep.empty()) {
            std::string error;
            EXPECT_TRUE(frontEnd->SaveScreenshot(keep + "/" + name, error)) << error;
        }
        return p;
    }

    static int Changed(const Picture& a, const Picture& b, std::vector<bool>* mask = nullptr) {
        int n = 0;
        if (mask) mask->assign(static_cast<size_t>(a.width) * a.height, false);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Picture::Pixel p = a.At(x, y), q = b.At(x, y);
                bool changed = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
                n += changed;
                if (mask) (*mask)[static_cast<size_t>(y) * a.width + x] = changed;
            }
        return n;
    }

    std::string keep;
};

const char* const kCars[] = {"PatrolSedan",    "CityCompact",   "InterceptorSUV", "TacticalVan",
                             "HighwayPursuit", "MuscleCruiser", "SupercarPursuit"};
const char* const kStyles[] = {"sedan", "compact", "suv", "van", "highway", "muscle", "supercar"};

// Side on, each car's outline differs from every other's, and its wheels show below the body.
TEST_F(CarPicturesTest, EveryStyleHasItsOwnOutlineAndShowsItsWheels) {
    Stage({4.8f, 2.9f, 4.6f}, {0, 0.8f, 0.1f});
    Open(640, 400);
    engine->time.timeScale = 0;
    RunFrames(2);
    Picture empty = Shoot("empty.png");
    std::vector<std::vector<bool>> outlines;
    for (size_t i = 0; i < std::size(kCars); ++i) {
        SCOPED_TRACE(kCars[i]);
        GameObject* car = Car(kCars[i]);
        RunFrames(2);
        Picture shown = Take(std::string("showroom-") + kStyles[i] + ".png");
        std::vector<bool> outline;
        EXPECT_GT(Changed(shown, empty, &outline), shown.width * shown.height / 16);
        outlines.push_back(outline);
        car->transform().Find("Wheel Models")->gameObject().SetActive(false);
        RunFrames(1);
        Picture noWheels = Shoot("no-wheels.png");
        EXPECT_GT(Changed(shown, noWheels), shown.width * shown.height / 300) << "the wheels are in sight";
        engine->Destroy(car);
        RunFrames(1);
    }
    for (size_t a = 0; a < outlines.size(); ++a)
        for (size_t b = a + 1; b < outlines.size(); ++b) {
            int differ = 0, either = 0;
            for (size_t p = 0; p < outlines[a].size(); ++p) {
                differ += outlines[a][p] != outlines[b][p];
                either += outlines[a][p] || outlines[b][p];
            }
            EXPECT_GT(differ, either / 12) << kCars[a] << " and " << kCars[b] << " look alike";
        }
}

// A swap to each selectable wheel model draws that model's rim on the car, and the rims of two models
// differ on screen.
TEST_F(CarPicturesTest, SwappedWheelModelsShowOnTheCar) {
    Stage({3.2f, 0.6f, 1.6f}, {0.8f, 0.35f, 1.42f});
    Open(320, 240);
    GameObject* car = Car("PatrolSedan");
    auto* controller = car->GetComponent<VehicleController>();
    engine->time.timeScale = 0;
    RunFrames(2);
    std::vector<Picture> rims;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(VehiclePackage::ChangeWheels(*controller, "Wheels/Wheel_" + std::to_string(n), false));
        RunFrames(2);
        rims.push_back(Take("wheel-" + std::to_string(n) + ".png"));
        for (WheelCollider* wheel : controller->AllWheelColliders()) {
            Transform* tyre = wheel->wheelModel->transform().Find("Tyre");
            ASSERT_NE(tyre, nullptr);
            EXPECT_NEAR(tyre->gameObject().GetComponent<Shape>()->size.x, wheel->radius * 2, 1e-4f)
                << "the model takes the wheel's size";
        }
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_GT(Changed(rims[a], rims[b]), 150) << "wheel " << a + 1 << " and " << b + 1;
}

// More cars of one template add instances to the same draws: eight sedans cost the renderer no more
// draw calls than one, and the others show too.
TEST_F(CarPicturesTest, MoreCarsOfATemplateAddNoDrawCalls) {
    Stage({0, 14, -16}, {0, 0, 2});
    Open(320, 240);
    engine->time.timeScale = 0;
    RunFrames(2);
    Picture empty = Shoot("street.png");
    Car("PatrolSedan", {-6, 0, 0});
    RunFrames(2);
    Picture one = Shoot("one.png");
    const int draws = frontEnd->renderStats()->drawCalls;
    for (int i = 1; i < 8; ++i) Car("PatrolSedan", {(i % 4) * 4.f - 6, 0, (i / 4) * 7.f});
    RunFrames(2);
    Picture eight = Shoot("eight.png");
    EXPECT_EQ(frontEnd->renderStats()->drawCalls, draws);
    EXPECT_GT(Changed(eight, empty), Changed(one, empty) * 4) << "the other cars are drawn too";
}

// A painted car with a spoiler, a light bar and a bull bar fitted.
TEST_F(CarPicturesTest, FittedPartsShowOnTheCar) {
    Stage({-4.4f, 2.3f, 4.6f}, {0, 0.7f, 0.2f});
    Open(640, 400);
    GameObject* car = Car("HighwayPursuit");
    engine->time.timeScale = 0;
    RunFrames(2);
    Picture plain = Shoot("plain.png");
    car->transform().Find("Body")->gameObject().GetComponent<Shape>()->material->color = {0.75f, 0.1f, 0.08f,
                                                                                          1};
    for (const char* part : {"Spoilers/Spoiler_3", "Bullbars/Bullbar_2", "Decals/Decal_Hood"})
        car->transform().Find(part)->gameObject().SetActive(true);
    car->transform().Find("Decals/Decal_Hood")->gameObject().GetComponent<Shape>()->material->color = {
        1, 0.85f, 0.1f, 1};
    car->transform().Find("Sirens/Siren_1")->gameObject().SetActive(false);
    car->transform().Find("Sirens/Siren_2")->gameObject().SetActive(true);
    RunFrames(2);
    Picture dressed = Take("dressed-car.png");
    EXPECT_GT(Changed(plain, dressed), dressed.width * dressed.height / 20);
}

// Free drive in the City with the police lights on: the light bar flashes blue, then red.
TEST_F(CarPicturesTest, PoliceLightsFlashOnTheLightBar) {
    ASSERT_TRUE(content::RegisterGameContent(*engine));
    ASSERT_TRUE(engine->LoadScene("City"));
    Open(640, 400);
    RunFrames(30);
    GameObject* car = engine->FindWithTag(content::kPlayerCarTag);
    ASSERT_NE(car, nullptr);
    // A bystander's view from the pavement, a little above the roof.
    GameObject* chase = engine->FindWithTag("MainCamera");
    ASSERT_NE(chase, nullptr);
    chase->SetActive(false);
    Vector3 at = car->transform().position();
    Vector3 side = car->transform().rotation() * Vector3{1, 0, 0},
            ahead = car->transform().rotation() * Vector3{0, 0, 1};
    AddCamera(at + side * 5.f + ahead * 4.f + Vector3{0, 3.2f, 0}, at + Vector3{0, 1.2f, 0});
    car->GetComponent<VehicleController>()->InvokePoliceLightsActivated(1);
    RunFrames(2);
    Picture first = Take("police-lights-1.png");
    RunFrames(15);  // a quarter of a second: the other colour
    Picture second = Take("police-lights-2.png");
    // Where `a` is much bluer than `b`, and where it is much redder.
    auto shift = [](const Picture& a, const Picture& b, bool towardsBlue) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Picture::Pixel p = a.At(x, y), q = b.At(x, y);
                int d = (p.b - p.r) - (q.b - q.r);
                n += towardsBlue ? d > 120 : d < -120;
            }
        return n;
    };
    int blueThenRed = std::min(shift(first, second, true), shift(second, first, false));
    int redThenBlue = std::min(shift(first, second, false), shift(second, first, true));
    EXPECT_GT(std::max(blueThenRed, redThenBlue), 40)
        << "one frame shows the blue lamps lit, the other the red";
}

}  // namespace
}  // namespace gx::test
