// The City's street lamps as a player sees them from above the road: at night the road under a lamp
// is lit and the road between two lamps stays dark; at noon the lamps are out and the road is the
// same under them as between them.
#include "content/GameContent.h"
#include "desktop/DesktopPicture.h"
#include "game/widgets/StreetLightController.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/desktop/RenderList.h"
#include "platform/sky/SkyController.h"
#include "platform/ui/Canvas.h"

namespace gx::test {
namespace {

class StreetLampPictureTest : public DesktopFixture {
protected:
    // Mean brightness (0-255) of a small patch round where `world` lands in the picture.
    static double Brightness(const Picture& picture, const CameraView& view, Vector3 world) {
        Vector3 ndc = view.viewProjection.TransformPoint(world);
        int cx = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(picture.width));
        int cy = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(picture.height));
        EXPECT_TRUE(cx > 3 && cy > 3 && cx < picture.width - 3 && cy < picture.height - 3) << cx << "," << cy;
        double sum = 0;
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                Picture::Pixel p = picture.At(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
                sum += (p.r + p.g + p.b) / 3.0;
                ++n;
            }
        return sum / n;
    }
};

TEST_F(StreetLampPictureTest, LampsLightTheRoadAtNightAndNotAtNoon) {
    ASSERT_TRUE(content::RegisterGameContent(*engine));
    ASSERT_TRUE(engine->LoadScene("City"));
    auto* sky = engine->FindObjectOfType<SkyController>();
    auto* lamps = engine->FindObjectOfType<StreetLightController>();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(lamps, nullptr);
    sky->progressTime = false;
    if (GameObject* traffic = engine->Find("Traffic System")) traffic->SetActive(false);

    // Two neighbouring lamps along one road.
    Vector3 a, b;
    bool found = false;
    for (size_t i = 0; i + 1 < lamps->streetLights.size() && !found; ++i) {
        GameObject* first = lamps->streetLights[i].get();
        GameObject* second = lamps->streetLights[i + 1].get();
        if (!first || !second) continue;
        a = first->transform().position();
        b = second->transform().position();
        Vector3 gap = b - a;
        gap.y = 0;
        found = gap.Magnitude() > 40 && gap.Magnitude() < 90;
    }
    ASSERT_TRUE(found) << "neighbouring lamps along a road";
    Vector3 delta = b - a;
    // Along the road: the larger of the two ground axes; the second lamp stands across the road.
    Vector3 along = std::fabs(delta.x) > std::fabs(delta.z) ? Vector3{delta.x, 0, 0} : Vector3{0, 0, delta.z};
    Vector3 under{a.x, 0.05f, a.z};
    Vector3 between = under + along * 0.5f;

    Open(320, 240);
    RunFrames(3);
    GameObject* eye = engine->FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    if (auto* chase = eye->GetComponent<ChaseCamera>()) chase->SetEnabled(false);
    for (Canvas* canvas : engine->FindObjectsOfType<Canvas>()) canvas->gameObject().SetActive(false);
    // High over the road's side, looking across at both points.
    Vector3 middle = (under + between) * 0.5f;
    Vector3 side = Vector3::Cross(Vector3::Up(), along).Normalized();
    eye->transform().SetPosition(middle + side * 22.f + Vector3{0, 40, 0});
    eye->transform().LookAt(middle);
    engine->time.timeScale = 0;
    CameraView view = CameraView::From(*eye->GetComponent<Camera>(), 320.f / 240.f);

    sky->SetTimeOfDay(23);
    RunFrames(3);
    Picture night = Shoot("night.png");
    sky->SetTimeOfDay(12);
    RunFrames(3);
    Picture noon = Shoot("noon.png");

    double nightUnder = Brightness(night, view, under), nightBetween = Brightness(night, view, between);
    double noonUnder = Brightness(noon, view, under), noonBetween = Brightness(noon, view, between);
    EXPECT_GT(nightUnder, nightBetween * 2 + 20) << "a pool of light under the lamp at night";
    EXPECT_LT(nightBetween, noonBetween / 2) << "the night is dark between the lamps";
    EXPECT_NEAR(noonUnder, noonBetween, noonBetween * 0.15) << "no lamp light at noon";
}

}  // namespace
}  // namespace gx::test
