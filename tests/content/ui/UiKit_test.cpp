#include "content/ui/UiKit.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using namespace content;

class UiKitTest : public EngineFixture {};

// A list line stretched across the content must end where the view ends, or its rounded ends and
// its label's centre fall outside the clip.
TEST_F(UiKitTest, AScrollListsLinesSpanExactlyItsView) {
    GameObject* canvas = MakeCanvas(*engine, "Canvas", 0);
    auto [scroll, content] =
        MakeScrollList(*engine, "List", &canvas->transform(), {{0.5f, 0.5f}, {}, {560, 620}}, theme::kClear);
    content->AddComponent<VerticalLayoutGroup>();
    Button* line = MakeButton(*engine, "Line", &content->transform(), {{0.5f, 1}, {}, {540, 84}}, "LINE");
    Frames(2);
    Vector2 view = scroll->viewport->Size();
    EXPECT_FLOAT_EQ(scroll->content->Size().x, view.x);
    EXPECT_FLOAT_EQ(line->GetComponent<RectTransform>()->Size().x, view.x);
}

}  // namespace
}  // namespace gx::test
