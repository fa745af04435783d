// The City's landmarks seen from far off: each one is found by taking the same frame with its
// materials cleared and comparing. With GX_CITY_PICTURES_DIR set the pictures are kept there
// (docs/screenshots/look/make.sh).
#include <cstdlib>
#include <filesystem>
#include <set>

#include "content/GameContent.h"
#include "desktop/DesktopPicture.h"
#include "platform/ui/Canvas.h"

namespace gx::test {
namespace {

class CityLandmarksTest : public DesktopFixture {
protected:
    std::vector<Material*> Materials(const std::set<std::string>& names) {
        std::set<Material*> found;
        engine->ForEachObject(false, [&](GameObject& o) {
            for (Shape* s : o.GetComponents<Shape>())
                if (s->material && names.count(s->material->name)) found.insert(s->material.get());
            return true;
        });
        return {found.begin(), found.end()};
    }
    static int Changed(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Picture::Pixel p = a.At(x, y), q = b.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
            }
        return n;
    }
};

TEST_F(CityLandmarksTest, EachLandmarkStandsOutFromAfar) {
    ASSERT_TRUE(content::RegisterGameContent(*engine));
    ASSERT_TRUE(engine->LoadScene("City"));
    GameObject* eye = engine->FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    Open(640, 360);
    RunFrames(3);
    engine->time.timeScale = 0;
    Camera* camera = eye->GetComponent<Camera>();
    // A still camera and no HUD: the free-drive car's chase camera and panels have no part here.
    for (const auto& c : eye->components())
        if (c.get() != camera) c->SetEnabled(false);
    for (Canvas* canvas : engine->FindObjectsOfType<Canvas>()) canvas->gameObject().SetActive(false);
    struct View {
        const char* name;
        Vector3 from, at;
        std::set<std::string> materials;
    };
    // Block centres lie 200 m apart from (-500, -500); the police HQ is block (2, 2), the park (3, 3),
    // the stadium (4, 1), the tower (1, 4).
    const View views[] = {
        {"landmark-hq", {-60, 28, -320}, {-100, 14, -140}, {"HQ Sign", "HQ Blue", "HQ White"}},
        {"landmark-tower", {-580, 30, 500}, {-300, 95, 300}, {"Tower", "Tower Glass"}},
        {"landmark-stadium", {300, 70, -700}, {300, 0, -300}, {"Stand", "Stand Top", "Pitch", "Floodlight"}},
        {"landmark-park", {100, 150, -70}, {100, 0, 100}, {"Path", "Water", "Leaves"}},
    };
    const char* keep = std::getenv("GX_CITY_PICTURES_DIR");
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        for (int frame = 0; frame < 2; ++frame) {  // whatever else moves the camera, this view wins
            eye->transform().SetPosition(v.from);
            eye->transform().LookAt(v.at);
            camera->farClipPlane = 1400;
            RunFrames(1);
        }
        Picture seen = Shoot(std::string(v.name) + ".png");
        if (keep && *keep)
            std::filesystem::copy_file(dir / (std::string(v.name) + ".png"),
                                       std::filesystem::path(keep) / (std::string(v.name) + "-after.png"),
                                       std::filesystem::copy_options::overwrite_existing);
        std::vector<Material*> materials = Materials(v.materials);
        ASSERT_FALSE(materials.empty());
        for (Material* m : materials) m->color.a = 0;
        eye->transform().SetPosition(v.from);
        eye->transform().LookAt(v.at);
        RunFrames(1);
        Picture without = Shoot(std::string(v.name) + "-without.png");
        for (Material* m : materials) m->color.a = 1;
        EXPECT_GT(Changed(seen, without), seen.width * seen.height / 400) << "it shows clearly";
    }
}

}  // namespace
}  // namespace gx::test
