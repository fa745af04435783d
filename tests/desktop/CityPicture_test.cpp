// The City as a player sees it: the real scene from the game's content, a patrol car at the first
// spawn point and the chase camera behind it, rendered offscreen. What is in the picture is found by
// taking the same frame without the thing and comparing.
#include <SDL.h>

#include <set>

#include "content/GameContent.h"
#include "desktop/DesktopPicture.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/vehicle/VehicleFactory.h"

namespace gx::test {
namespace {

class CityPictureTest : public DesktopFixture {
protected:
    static int Changed(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Picture::Pixel p = a.At(x, y), q = b.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
            }
        return n;
    }
    void SetActive(const std::vector<GameObject*>& objects, bool active) {
        for (GameObject* o : objects) o->SetActive(active);
    }
    // The scene's materials whose names begin with one of `prefixes`.
    std::vector<Material*> Materials(const std::vector<std::string>& prefixes) {
        std::set<Material*> found;
        engine->ForEachObject(false, [&](GameObject& o) {
            for (Shape* s : o.GetComponents<Shape>())
                for (const std::string& p : prefixes)
                    if (s->material && s->material->name.rfind(p, 0) == 0) found.insert(s->material.get());
            return true;
        });
        return {found.begin(), found.end()};
    }
    // A clear material is not drawn at all.
    void SetClear(const std::vector<Material*>& materials, bool clear) {
        for (Material* m : materials) m->color.a = clear ? 0 : 1;
    }
};

TEST_F(CityPictureTest, TheChaseViewShowsTheRoadBuildingsAndTheCar) {
    ASSERT_TRUE(content::RegisterGameContent(*engine));
    ASSERT_TRUE(engine->LoadScene("City"));
    GameObject* spawn = engine->Find("SpawnPoints/SpawnPoint 0");
    ASSERT_NE(spawn, nullptr);
    VehicleDesign design;
    design.bodyColor = {0.1f, 0.25f, 0.95f, 1};
    GameObject* car = VehicleFactory::BuildPatrolCar(*engine, design);
    ASSERT_NE(car, nullptr);
    car->transform().SetPositionAndRotation(spawn->transform().position() + Vector3{0, 0.3f, 0},
                                            spawn->transform().rotation());
    auto* camera = engine->FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    camera->AddComponent<ChaseCamera>()->SetTarget(car);
    Open(320, 180);
    RunFrames(5);
    Picture city = Shoot("city.png");

    // Freeze the world so the three pictures differ only in what is switched off.
    engine->time.timeScale = 0;
    RunFrames(1);
    Picture still = Shoot("still.png");
    SetActive({car}, false);
    RunFrames(1);
    Picture noCar = Shoot("no-car.png");
    SetActive({car}, true);
    // The buildings are merged into the chunk meshes: a clear material hides every wall and window.
    std::vector<Material*> walls = Materials({"Building", "Window"});
    ASSERT_FALSE(walls.empty());
    SetClear(walls, true);
    RunFrames(1);
    Picture noBuildings = Shoot("no-buildings.png");
    SetClear(walls, false);

    const int area = city.width * city.height;
    int carPixels = Changed(still, noCar);
    EXPECT_GT(carPixels, area / 50) << "the car stands out in front of the camera";
    // The car is in the middle of the lower half.
    int carInCentre = 0;
    for (int y = city.height / 3; y < city.height; ++y)
        for (int x = city.width / 4; x < city.width * 3 / 4; ++x) {
            Picture::Pixel p = still.At(x, y), q = noCar.At(x, y);
            carInCentre += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
        }
    EXPECT_GT(carInCentre, carPixels * 3 / 4);
    EXPECT_GT(Changed(still, noBuildings), area / 20) << "buildings line the street";
    auto asphalt = [](Picture::Pixel p) {
        return p.r < 80 && p.g < 80 && p.b < 90 && std::abs(p.r - p.g) < 12 && p.r > 15;
    };
    EXPECT_GT(noCar.Count(0, city.height * 2 / 3, city.width, city.height, asphalt),
              city.width * city.height / 12)
        << "the road under the car";
}

}  // namespace
}  // namespace gx::test
