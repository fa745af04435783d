// Every scene's interface, built by the game's own content, dresses its widgets from the theme: text
// sizes from the type scale, a button's own graphic in one of the button colours with rounded
// corners, and panels rounded unless they cover the whole screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ui/Theme.h"
#include "game/vehicles/GX_UIModificationColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using namespace content::theme;

std::string PathOf(GameObject& o) {
    std::string path = o.name();
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool IsButtonColour(Color c) {
    // The HUD's buttons are glass over the road; price buttons wear their currency; a clear button
    // draws its own parts.
    const Color palette[] = {kPrimary, kConfirm, kDanger, kSpecial, kCycle,   kCard, kField,
                             kLine,    kLocked,  kShade,  kGold,    kDiamond, kClear};
    return std::any_of(std::begin(palette), std::end(palette), [&](Color p) { return p == c; });
}

class UiThemeTest : public EngineFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(content::RegisterGameContent(*engine));
        ASSERT_TRUE(engine->LoadScene(GetParam()));
        Frames(2);
    }
};

TEST_P(UiThemeTest, TextSizesComeFromTheTypeScale) {
    int labels = 0;
    for (Text* text : engine->FindObjectsOfType<Text>(true)) {
        if (!text->gameObject().GetComponentInParent<Canvas>()) continue;
        ++labels;
        EXPECT_TRUE(std::find(std::begin(kFontScale), std::end(kFontScale), text->fontSize) !=
                    std::end(kFontScale))
            << PathOf(text->gameObject()) << " is " << text->fontSize;
    }
    EXPECT_GT(labels, 10);
}

TEST_P(UiThemeTest, ButtonsWearAThemeColourAndRoundedCorners) {
    int plain = 0;
    for (Button* button : engine->FindObjectsOfType<Button>(true)) {
        auto* image = dynamic_cast<Image*>(button->targetGraphic.get());
        if (!image || !image->sprite.empty()) continue;  // icons and pictures keep their own look
        if (button->gameObject().GetComponent<GX_UIModificationColor>())
            continue;  // a swatch shows its paint
        ++plain;
        std::string path = PathOf(button->gameObject());
        EXPECT_TRUE(IsButtonColour(image->color)) << path;
        EXPECT_GT(image->cornerRadius, 0) << path;
    }
    EXPECT_GT(plain, 3);
}

TEST_P(UiThemeTest, PanelsAreRoundedUnlessTheyCoverTheScreen) {
    for (Image* image : engine->FindObjectsOfType<Image>(true)) {
        auto* rect = image->gameObject().GetComponent<RectTransform>();
        bool stretched = rect && rect->anchorMin == Vector2{0, 0} && rect->anchorMax == Vector2{1, 1};
        bool panel = image->sprite.empty() && image->color.a > 0.5f && rect && !stretched &&
                     rect->sizeDelta.x >= 400 && rect->sizeDelta.y >= 300;
        if (panel) {
            EXPECT_GT(image->cornerRadius, 0) << PathOf(image->gameObject());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, UiThemeTest, ::testing::Values("Start", "Dealer", "City", "Parking"));

}  // namespace
}  // namespace gx::test
