/*
 * Draws sprites in a real window and checks regions of the screenshot: a texture made in the test,
 * an icon taken from a font, and the rendered city map. Pixels are registered under a name and an
 * Image refers to them by that name; the test then opens the window, runs two frames and counts
 * the pixels that match a colour inside rectangles of the shot. Those rectangles are in screen
 * pixels with y down, while images are placed with y up.
 */
#include <filesystem>

#include "content/ui/IconSprites.h"
#include "content/world/CityMinimap.h"
#include "content/world/CityPlan.h"
#include "desktop/DesktopPicture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"

namespace gx::test {
namespace {

using Pixel = Picture::Pixel;

// A 320x240 window over a canvas authored at 320x240: UI units are pixels, y up. The sprites are
// named before the window opens, as the game names its icons before it opens its window.
class UiPicturesTest : public DesktopFixture {
protected:
    // The window stays closed here, so a test can still register textures and add images before it
    // calls Open.
    void SetUp() override {
        DesktopFixture::SetUp();
        AddCamera({0, 2, -5}, {0, 0, 0}, Color{0.1f, 0.1f, 0.1f, 1});
        canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {320, 240};
        content::RegisterIconSprites(platform->sprites());
    }

    Image* AddImage(const std::string& sprite, float x, float y, float w, float h) {
        GameObject* o = engine->CreateObject(sprite, &canvas->transform());
        auto* rect = o->AddComponent<RectTransform>();
        // Anchors and pivot at the corner make (x, y) the image's lower-left corner in canvas
        // units.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {w, h};
        auto* image = o->AddComponent<Image>();
        image->sprite = sprite;
        return image;
    }

    GameObject* canvas = nullptr;
};

TEST_F(UiPicturesTest, AGeneratedImageDrawsItsPixelsTheRightWayUp) {
    // Top half red, bottom half blue, left column strip green.
    const int n = 32;
    // Filling with 255 leaves alpha opaque, since the loop writes the three colour bytes alone.
    std::vector<std::uint8_t> rgba(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t* p = &rgba[(y * n + x) * 4];
            // Columns 0 to 7 of 32; at 5 screen pixels a texel they cover screen x 40 to 80.
            bool left = x < n / 4;
            p[0] = left ? 0 : y < n / 2 ? 230 : 20;
            p[1] = left ? 220 : 20;
            p[2] = left ? 0 : y < n / 2 ? 20 : 230;
        }
    ASSERT_TRUE(platform->sprites().SetTexture("test/quarters", n, n, rgba));
    AddImage("test/quarters", 40, 40, 160, 160);  // screen x 40..200, y 40..200
    Open(320, 240);
    RunFrames(2);
    Picture p = Shoot("texture.png");
    auto red = [](Pixel x) { return x.r > 180 && x.g < 60 && x.b < 60; };
    auto blue = [](Pixel x) { return x.b > 180 && x.r < 60 && x.g < 60; };
    auto green = [](Pixel x) { return x.g > 180 && x.r < 60 && x.b < 60; };
    // The rectangle holds 100 x 60 = 6000 pixels, so a little under a sixth may miss the colour.
    EXPECT_GT(p.Count(90, 50, 190, 110, red), 5000) << "the image's top rows at the top";
    EXPECT_GT(p.Count(90, 130, 190, 190, blue), 5000) << "its bottom rows at the bottom";
    EXPECT_GT(p.Count(42, 50, 75, 190, green), 4000) << "its left column on the left";
    EXPECT_EQ(p.Count(0, 0, 320, 35, red), 0) << "nothing outside the rectangle";
}

TEST_F(UiPicturesTest, AnIconDrawsItsGlyphNotABox) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"))
        GTEST_SKIP() << "fonts-font-awesome is not installed";
    AddImage(content::icons::kClose, 20, 60, 120, 120)->color = Color::White();
    AddImage("test/plain", 180, 60, 120, 120)->color = Color::White();  // no picture: a plain box
    Open(320, 240);
    RunFrames(2);
    Picture p = Shoot("icon.png");
    auto white = [](Pixel x) { return x.r > 200 && x.g > 200 && x.b > 200; };
    int box = p.Count(180, 60, 300, 180, white);
    int icon = p.Count(20, 60, 140, 180, white);
    // The box covers 120 x 120 = 14400 pixels.
    EXPECT_GT(box, 13000);
    EXPECT_GT(icon, 1500) << "the glyph is drawn";
    EXPECT_LT(icon, box * 2 / 3) << "a cross covers much less than its box";
    // The cross's arms meet in the middle; its sides' middles stay empty.
    EXPECT_TRUE(white(p.At(80, 120)));
    // Both points lie 8 pixels inside the icon's edge, halfway along the top and the left side.
    EXPECT_FALSE(white(p.At(80, 68)));
    EXPECT_FALSE(white(p.At(28, 120)));
}

TEST_F(UiPicturesTest, TheCityMapShowsItsRoadsWhereThePlanHasThem) {
    content::CityPlan plan = content::CityPlan::Generate(content::CityLayout{});
    content::CityMinimap map = content::RenderCityMinimap(plan, 200);
    ASSERT_EQ(map.width, 200);
    ASSERT_TRUE(platform->sprites().SetTexture("maps/City", map.width, map.height, map.rgba));
    AddImage("maps/City", 20, 20, 200, 200);  // one screen pixel a map pixel
    Open(320, 240);
    RunFrames(2);
    Picture p = Shoot("city-map.png");
    const content::CityPlan::Area& g = plan.ground;
    // Screen pixels for a world unit, taken from the width and used for z as well, so the ground
    // has to be square.
    float scale = 200 / (g.maxX - g.minX);
    auto road = [](Pixel x) { return x.r > 215 && x.g > 215 && x.b > 205; };
    // Down the middle road's centre line, and across a block's middle (not a road).
    int column = 20 + static_cast<int>((plan.roadX[plan.roadX.size() / 2] - g.minX) * scale);
    float blockX = (plan.roadX[0] + plan.roadX[1]) / 2;
    int blockColumn = 20 + static_cast<int>((blockX - g.minX) * scale);
    // A larger z lies higher on the map and so has a smaller row, which makes the last road the
    // top end. The 2 pixels keep the count inside the outer roads' centre lines.
    int top = 20 + static_cast<int>((g.maxZ - plan.roadZ.back()) * scale) + 2;
    int bottom = 20 + static_cast<int>((g.maxZ - plan.roadZ.front()) * scale) - 2;
    EXPECT_GT(p.Count(column, top, column + 1, bottom, road), (bottom - top) * 9 / 10);
    // This column still crosses the roads running the other way, so some bright pixels are
    // expected, but under a quarter.
    EXPECT_LT(p.Count(blockColumn, top, blockColumn + 1, bottom, road), (bottom - top) / 4);
}

}  // namespace
}  // namespace gx::test
