// The City's sky through the day, seen from the crossing at the park: blue at noon with clouds that
// drift, the low sun's disc over the roofs at dawn and dusk, a dark sky with stars at night. With
// GX_LOOK_PICTURES_DIR set the pictures are also written there as sky-<hour>-<tag>.png (tag from
// GX_LOOK_PICTURES_TAG, "after" by default).
#include <cstdlib>

#include "content/GameContent.h"
#include "desktop/DesktopPicture.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/desktop/RenderList.h"
#include "platform/sky/SkyController.h"
#include "platform/ui/Canvas.h"

namespace gx::test {
namespace {

constexpr int kWidth = 640, kHeight = 360;

class SkyPictureTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (const char* out = std::getenv("GX_LOOK_PICTURES_DIR"); out && *out) keep = out;
        if (const char* t = std::getenv("GX_LOOK_PICTURES_TAG"); t && *t) tag = t;
        ASSERT_TRUE(content::RegisterGameContent(*engine));
        ASSERT_TRUE(engine->LoadScene("City"));
        sky = engine->FindObjectOfType<SkyController>();
        ASSERT_NE(sky, nullptr);
        sky->progressTime = false;
        if (GameObject* traffic = engine->Find("Traffic System")) traffic->SetActive(false);
        Open(kWidth, kHeight);
        RunFrames(2);
        eye = engine->FindWithTag("MainCamera");
        ASSERT_NE(eye, nullptr);
        if (auto* chase = eye->GetComponent<ChaseCamera>()) chase->SetEnabled(false);
        for (Canvas* canvas : engine->FindObjectsOfType<Canvas>()) canvas->gameObject().SetActive(false);
    }

    // From the crossing at the park's corner, `height` above the road, looking along `heading` and
    // slightly up.
    void Look(Vector3 heading, float height = 3) {
        Vector3 along = heading.Normalized();
        Vector3 at = Vector3{0, height, 0} - along * 4.f;
        eye->transform().SetPosition(at);
        eye->transform().LookAt(at + along * 100.f + Vector3{0, 14, 0});
    }

    Picture At(float hours, const std::string& name) {
        sky->SetTimeOfDay(hours);
        RunFrames(2);
        Picture picture = Shoot(name + ".png");
        if (!keep.empty()) {
            std::error_code ec;
            std::filesystem::copy_file(dir / (name + ".png"),
                                       std::filesystem::path(keep) / ("sky-" + name + "-" + tag + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return picture;
    }

    // Where a direction from the eye lands in the picture.
    bool OnScreen(Vector3 direction, int& x, int& y) const {
        CameraView view = CameraView::From(*eye->GetComponent<Camera>(), static_cast<float>(kWidth) / kHeight);
        Vector3 ndc = view.viewProjection.TransformPoint(eye->transform().position() + direction * 50.f);
        x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
        y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
        bool ahead = Vector3::Dot(direction, eye->transform().forward()) > 0;
        return ahead && x >= 0 && y >= 0 && x < kWidth && y < kHeight;
    }

    SkyController* sky = nullptr;
    GameObject* eye = nullptr;
    std::string keep, tag = "after";
};

// The upper band of the picture, above the buildings at the far end of the view.
constexpr int kSkyRows = kHeight / 5;

TEST_F(SkyPictureTest, NoonIsBlueWithDriftingClouds) {
    Look({1, 0, 1});
    Picture noon = At(12, "noon");
    int blue = noon.Count(0, 0, kWidth, kSkyRows, [](Picture::Pixel p) { return p.b > p.r + 30 && p.b > 150; });
    EXPECT_GT(blue, kWidth * kSkyRows / 3) << "a blue sky overhead";
    int cloud = noon.Count(0, 0, kWidth, kSkyRows, [](Picture::Pixel p) {
        return p.r > 190 && p.g > 190 && p.b > 190 && std::abs(p.r - p.b) < 40;
    });
    EXPECT_GT(cloud, kWidth * kSkyRows / 100) << "white clouds";

    // Two seconds in long frames: the clouds move on, nothing else does.
    for (int i = 0; i < 6; ++i) {
        frontEnd->PumpEvents();
        engine->Advance(engine->time.maximumDeltaTime);
        frontEnd->Present();
    }
    Picture later = Shoot("noon-later.png");
    int moved = 0;
    for (int y = 0; y < kSkyRows; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Picture::Pixel a = noon.At(x, y), b = later.At(x, y);
            moved += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6 ? 1 : 0;
        }
    EXPECT_GT(moved, kWidth * kSkyRows / 100);
}

TEST_F(SkyPictureTest, TheLowSunShowsItsDiscAtDawnAndDusk) {
    for (auto [hours, name] : {std::pair{6.4f, "dawn"}, std::pair{17.6f, "dusk"}}) {
        SCOPED_TRACE(name);
        sky->SetTimeOfDay(hours);
        Vector3 toSun = -sky->sun->transform().forward();
        Look({toSun.x, 0, toSun.z}, 80);  // over the roofs towards the sun
        Picture picture = At(hours, name);
        int x = 0, y = 0;
        ASSERT_TRUE(OnScreen(toSun, x, y));
        Picture::Pixel disc = picture.At(x, y), halo = picture.At(std::min(x + 14, kWidth - 1), y);
        EXPECT_GT(disc.r + disc.g + disc.b, 3 * 235) << "the disc";
        EXPECT_GT(halo.r, halo.b + 40) << "a warm glow round a low sun";
        Picture::Pixel top = picture.At(x, 2);
        EXPECT_LT(top.r + top.g + top.b, disc.r + disc.g + disc.b - 120) << "the disc stands out";
    }
}

TEST_F(SkyPictureTest, TheNightSkyIsDarkWithStars) {
    Look({1, 0, 1});
    Picture night = At(23, "night");
    int dark = night.Count(0, 0, kWidth, kSkyRows, [](Picture::Pixel p) { return p.r + p.g + p.b < 90; });
    EXPECT_GT(dark, kWidth * kSkyRows * 8 / 10);
    // A star: a bright pixel whose neighbours two pixels away are dark sky.
    int stars = 0;
    for (int y = 2; y < kSkyRows; ++y)
        for (int x = 2; x < kWidth - 2; ++x) {
            auto sum = [&](int px, int py) {
                Picture::Pixel p = night.At(px, py);
                return p.r + p.g + p.b;
            };
            stars += sum(x, y) > 200 && sum(x - 2, y) < 90 && sum(x + 2, y) < 90 && sum(x, y - 2) < 90 ? 1 : 0;
        }
    EXPECT_GE(stars, 5);
}

}  // namespace
}  // namespace gx::test
