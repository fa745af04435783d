#include "platform/desktop/UiPresenter.h"

#include <SDL.h>

#include "desktop/DesktopPicture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gx::test {
namespace {

using Pixel = Picture::Pixel;

// A 320x240 window showing a canvas authored at 320x240, so UI units are pixels (y up in the UI,
// down on the screen).
class UiPresenterTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        AddCamera({0, 2, -5}, {0, 0, 0}, Color{0.1f, 0.1f, 0.1f, 1});
        canvas = engine->CreateObject("Canvas");
        auto* c = canvas->AddComponent<Canvas>();
        c->referenceResolution = {320, 240};
        Open(320, 240);
    }

    // An element with its lower-left corner at (x, y) in UI units.
    GameObject* Element(const std::string& name, float x, float y, float w, float h,
                        Transform* parent = nullptr) {
        GameObject* o = engine->CreateObject(name, parent ? parent : &canvas->transform());
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {w, h};
        return o;
    }
    // A click appends the button's name to clicks, which is how the tests tell which button
    // answered and how often.
    Button* AddButton(const std::string& name, float x, float y, float w, float h, Color color) {
        GameObject* o = Element(name, x, y, w, h);
        auto* image = o->AddComponent<Image>();
        image->color = color;
        auto* button = o->AddComponent<Button>();
        button->targetGraphic = image;
        button->onClick.Subscribe([this, name] { clicks.push_back(name); });
        return button;
    }

    void Click(float x, float y) { Click(x, y, x, y); }
    // A press at one screen pixel, released at another.
    void Click(float x, float y, float upX, float upY) {
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        // A frame between press and release makes the UI see them as two steps, with the button
        // held in between.
        RunFrames(1);
        Mouse(SDL_MOUSEBUTTONUP, upX, upY);
        RunFrames(1);
    }
    static void Mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields to fill depend on the type: motion and button
        // coordinates lie in different members.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        SDL_PushEvent(&e);
    }
    // Without a later call with down = false the key stays held, as far as the events tell.
    static void Key(SDL_Scancode code, bool down = true, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event carries its text in a fixed array; longer text is cut and still ends in a
        // null.
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    static void Pad(SDL_GameControllerButton button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }

    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiPresenterTest, AClickPressesTheTopmostButtonOnceWhenReleasedOnIt) {
    AddButton("Play", 110, 100, 100, 40, {0.9f, 0.1f, 0.1f, 1});
    // Screen y runs downwards: the button spans pixels x 110..210, y 100..140.
    Click(160, 120);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    clicks.clear();
    Click(160, 120, 300, 20);  // dragged off before letting go
    Click(20, 20);             // beside it
    EXPECT_TRUE(clicks.empty());

    // A panel drawn over the button catches the click; one that lets clicks through does not.
    GameObject* cover = Element("Cover", 0, 0, 320, 240);
    cover->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    Click(160, 120);
    EXPECT_TRUE(clicks.empty());
    // The same panel stays in place, so the flag alone decides that the click now reaches the
    // button.
    cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click(160, 120);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

// A drag surface or a held button: takes the raw pointer.
class PointerProbe : public Component, public PointerHandler {
public:
    // Press, release and end of drag in the order they came; drags are summed in dragged instead,
    // since their number depends on the motion events.
    std::vector<std::string> heard;
    Vector2 dragged;
    void OnPointerDown(Vector2) override { heard.push_back("down"); }
    void OnPointerUp(Vector2) override { heard.push_back("up"); }
    void OnDrag(Vector2 delta) override { dragged += delta; }
    void OnEndDrag() override { heard.push_back("end"); }
};

TEST_F(UiPresenterTest, PointerEventsReachTheElementPressedAndFollowItsDrag) {
    auto* probe = Element("Surface", 0, 0, 160, 240)->AddComponent<PointerProbe>();
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 100);
    RunFrames(1);
    Mouse(SDL_MOUSEMOTION, 60, 90);  // right 20, up 10 on screen
    RunFrames(1);
    Mouse(SDL_MOUSEBUTTONUP, 300, 90);  // let go outside: the element still hears it
    RunFrames(1);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"down", "up", "end"}));
    // The press at (40, 100) and the motion to (60, 90) differ by 20 and -10 on screen, and y is
    // flipped. The release at x 300 adds nothing, as no motion event went before it.
    EXPECT_EQ(probe->dragged, (Vector2{20, 10})) << "canvas units, y up";
    probe->heard.clear();
    Click(250, 100);  // beside it
    EXPECT_TRUE(probe->heard.empty());
}

// A hover tooltip's element: hears the pointer come over it and leave.
class HoverProbe : public Component, public PointerHandler {
public:
    std::vector<std::string> heard;
    void OnPointerEnter() override { heard.push_back("enter"); }
    void OnPointerExit() override { heard.push_back("exit"); }
};

TEST_F(UiPresenterTest, ThePointerComingOverAnElementAndLeavingItIsToldOnce) {
    auto* probe = Element("Upgrade", 0, 0, 160, 240)->AddComponent<HoverProbe>();
    Mouse(SDL_MOUSEMOTION, 250, 100);
    RunFrames(1);
    EXPECT_TRUE(probe->heard.empty());
    Mouse(SDL_MOUSEMOTION, 40, 100);
    RunFrames(2);
    Mouse(SDL_MOUSEMOTION, 60, 120);  // moving over it is no second entry
    RunFrames(1);
    EXPECT_EQ(probe->heard, std::vector<std::string>{"enter"});
    Mouse(SDL_MOUSEMOTION, 250, 100);
    RunFrames(1);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(UiPresenterTest, ControlsThatCannotBeOperatedIgnoreClicks) {
    Button* play = AddButton("Play", 110, 100, 100, 40, {0.9f, 0.1f, 0.1f, 1});
    play->interactable = false;
    Click(160, 120);
    play->interactable = true;
    // The group sits on the canvas, above the button, so this shows the flag working down from an
    // ancestor.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Click(160, 120);
    EXPECT_TRUE(clicks.empty());
    group->interactable = true;
    Click(160, 120);
    // One click in all: the two ignored ones were not kept for later.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiPresenterTest, ThePictureShowsImagesTextFillsAndFades) {
    Button* play = AddButton("Play", 10, 140, 140, 60, {0.9f, 0.1f, 0.1f, 1});
    // The label is a child at (0, 0) with the button's own size, so its text is centred over the
    // whole button.
    GameObject* label = Element("Label", 0, 0, 140, 60, &play->transform());
    auto* text = label->AddComponent<Text>();
    text->text = "GO <color=#00FF00>GREEN</color>";
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    GameObject* bar = Element("Bar", 170, 140, 140, 60);
    auto* fill = bar->AddComponent<Image>();
    fill->color = {0.1f, 0.2f, 1, 1};
    fill->type = Image::Type::Filled;
    // Half of 140 leaves the fill ending at x 240; the counts below stop at 238 and start at 242
    // to stay off that edge.
    fill->SetFillAmount(0.5f);
    GameObject* faded = Element("Faded", 10, 20, 300, 60);
    faded->AddComponent<Image>()->color = {1, 1, 0, 1};
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    RunFrames(2);
    Picture p = Shoot("ui.png");

    auto red = [](Pixel x) { return x.r > 180 && x.g < 60 && x.b < 60; };
    auto green = [](Pixel x) { return x.g > 150 && x.r < 100 && x.b < 100; };
    auto white = [](Pixel x) { return x.r > 200 && x.g > 200 && x.b > 200; };
    auto blue = [](Pixel x) { return x.b > 200 && x.r < 60 && x.g < 90; };
    auto yellow = [](Pixel x) { return x.r > 150 && x.g > 150 && x.b < 80; };
    // Screen rows 40..100 hold the button and the bar.
    EXPECT_GT(p.Count(10, 40, 150, 100, red), 3000) << "the button's image";
    EXPECT_GT(p.Count(10, 40, 150, 100, white), 30) << "the label's plain part";
    EXPECT_GT(p.Count(10, 40, 150, 100, green), 30) << "the label's coloured part";
    // The rectangle holds 66 x 56 = 3696 pixels, nearly all of which have to be blue.
    EXPECT_GT(p.Count(172, 42, 238, 98, blue), 3500) << "the filled half of the bar";
    EXPECT_EQ(p.Count(242, 42, 310, 98, blue), 0) << "the empty half of the bar";
    EXPECT_EQ(p.CountAll(yellow), 0) << "a group at alpha 0 hides its subtree";
}

TEST_F(UiPresenterTest, AButtonShowsItsRoundedCornersAndWhetherItIsHoveredHeldOrOff) {
    Button* go = AddButton("Go", 60, 80, 200, 80, {0.12f, 0.3f, 0.7f, 1});  // screen x 60..260, y 80..160
    static_cast<Image*>(go->targetGraphic.get())->cornerRadius = 16;
    auto brightness = [](const Picture& p) {
        long sum = 0;
        for (int y = 90; y < 150; ++y)
            for (int x = 75; x < 245; ++x) sum += p.At(x, y).r + p.At(x, y).g + p.At(x, y).b;
        return sum / (170 * 60);
    };
    Mouse(SDL_MOUSEMOTION, 300, 220);
    RunFrames(2);
    Picture idle = Shoot("idle.png");
    Mouse(SDL_MOUSEMOTION, 160, 120);
    RunFrames(2);
    Picture hovered = Shoot("hovered.png");
    Mouse(SDL_MOUSEBUTTONDOWN, 160, 120);
    RunFrames(2);
    Picture held = Shoot("held.png");
    Mouse(SDL_MOUSEBUTTONUP, 160, 120);
    RunFrames(1);
    Mouse(SDL_MOUSEMOTION, 300, 220);
    go->interactable = false;
    RunFrames(2);
    Picture off = Shoot("off.png");

    auto background = [](Pixel x) { return x.r < 40 && x.g < 40 && x.b < 40; };
    auto button = [](Pixel x) { return x.b > 120 && x.b > x.r + 60; };
    EXPECT_TRUE(background(idle.At(61, 81))) << "the corner is cut round";
    EXPECT_TRUE(button(idle.At(160, 82))) << "the edge's middle is the button";
    EXPECT_GT(brightness(hovered), brightness(idle) + 15) << "lighter under the pointer";
    EXPECT_LT(brightness(held), brightness(idle) - 15) << "darker while held";
    auto outline = [](Pixel x) { return x.r > 200 && x.g > 200 && x.b > 200; };
    EXPECT_GT(hovered.Count(60, 78, 260, 84, outline), 100) << "an outline rings the hovered button";
    EXPECT_EQ(idle.Count(60, 78, 260, 84, outline), 0);
    Pixel c = off.At(160, 120), i = idle.At(160, 120);
    EXPECT_LT(c.b - c.r, (i.b - i.r) / 2) << "a button that cannot be used is greyed";
    EXPECT_EQ(clicks, std::vector<std::string>{"Go"});
}

TEST_F(UiPresenterTest, TypingGoesIntoTheFocusedFieldNotToTheCar) {
    GameObject* fieldObject = Element("Name", 60, 100, 200, 40);
    fieldObject->AddComponent<Image>()->color = {0.3f, 0.3f, 0.3f, 1};
    GameObject* label = Element("Text", 0, 0, 200, 40, &fieldObject->transform());
    auto* text = label->AddComponent<Text>();
    auto* field = fieldObject->AddComponent<InputField>();
    field->textComponent = text;
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.Subscribe([&](std::string value) { ended.push_back(value); });

    Click(160, 120);
    ASSERT_TRUE(field->isFocused());
    Type("Ab");
    // The key goes down in the middle of the typing, in the same frame, as a real keyboard sends
    // key and text events side by side.
    Key(SDL_SCANCODE_W);
    Type("cdefg");
    RunFrames(1);
    // Seven characters were sent, and the limit of 5 drops f and g.
    EXPECT_EQ(field->text(), "Abcde") << "the field's limit holds for typing too";
    EXPECT_FALSE(platform->input().GetKey(Key::W)) << "typing never drives";
    Key(SDL_SCANCODE_W, false);
    // Backspace takes the e away first; Return then ends the edit, which reports the text once and
    // gives up the focus.
    Key(SDL_SCANCODE_BACKSPACE);
    Key(SDL_SCANCODE_RETURN);
    RunFrames(1);
    EXPECT_EQ(field->text(), "Abcd");
    EXPECT_EQ(ended, std::vector<std::string>{"Abcd"});
    EXPECT_FALSE(field->isFocused());

    Key(SDL_SCANCODE_W);
    RunFrames(1);
    EXPECT_TRUE(platform->input().GetKey(Key::W)) << "with the field done, the keys drive again";
}

TEST_F(UiPresenterTest, SlidersFollowThePointerAndDropdownsPickFromTheirList) {
    GameObject* sliderObject = Element("Volume", 20, 180, 200, 30);
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->minValue = 0;
    // The slider spans screen x 20 to 220, so a pointer at 70 is (70 - 20) / 200 = 0.25 of the
    // way, hence 50 of 200; at 170 it is 0.75, hence 150.
    slider->maxValue = 200;
    slider->wholeNumbers = true;
    Mouse(SDL_MOUSEBUTTONDOWN, 70, 45);  // a quarter along
    RunFrames(1);
    EXPECT_EQ(slider->value(), 50);
    Mouse(SDL_MOUSEMOTION, 170, 45);  // dragged to three quarters
    RunFrames(1);
    Mouse(SDL_MOUSEBUTTONUP, 170, 45);
    RunFrames(1);
    EXPECT_EQ(slider->value(), 150);

    GameObject* dropObject = Element("Region", 20, 100, 200, 30);
    dropObject->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    auto* dropdown = dropObject->AddComponent<Dropdown>();
    dropdown->options = {"Europe", "Asia", "America"};
    std::vector<int> picked;
    dropdown->onValueChanged.Subscribe([&](int v) { picked.push_back(v); });
    Click(120, 125);  // opens the list below: items 30 px each from y 140
    // The middle of the third item: two items down from 140, plus half of one, is y 215, and index
    // 2 is America.
    Click(120, 140 + 2 * 30 + 15);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(picked, std::vector<int>{2});
    // Opens the list again, so that the next click has something to close.
    Click(120, 125);
    Click(300, 10);  // a click away closes the list and picks nothing
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(UiPresenterTest, AScrollViewShowsOnlyItsViewportAndScrollsWithTheWheel) {
    GameObject* view = Element("List", 110, 70, 100, 100);
    view->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = Element("Content", 0, 0, 100, 300, &view->transform());
    auto* rect = content->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};  // hangs from the view's top
    // The content is 300 high in a view of 100, so 200 stay hidden below at the start.
    scroll->content = rect;
    const Color rows[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Offsets 200, 100 and 0 count up from the content's lower edge, so red is the top row and
    // blue the bottom one.
    for (int i = 0; i < 3; ++i)
        Element("Row", 0, 200.f - 100.f * i, 100, 100, &content->transform())->AddComponent<Image>()->color =
            rows[i];
    RunFrames(1);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.f, 1e-4f) << "starts at the top";
    auto green = [](Pixel x) { return x.g > 200 && x.r < 50; };
    auto blue = [](Pixel x) { return x.b > 200 && x.r < 50; };
    Picture top = Shoot("top.png");
    EXPECT_EQ(top.CountAll(green) + top.CountAll(blue), 0) << "rows below the viewport are cut away";

    // The wheel event set up here has no position, so the pointer is first moved over the list.
    Mouse(SDL_MOUSEMOTION, 160, 120);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    SDL_PushEvent(&wheel);
    RunFrames(2);
    // There are 300 - 100 = 200 units to scroll, so below 0.9 means more than 20 of them have
    // passed.
    EXPECT_LT(scroll->normalizedPosition().y, 0.9f) << "the wheel moved down the list";
    Picture scrolled = Shoot("scrolled.png");
    EXPECT_GT(scrolled.Count(110, 70, 210, 170, green), 1000);
    EXPECT_EQ(scrolled.Count(0, 171, 320, 240, green), 0) << "still cut at the viewport's edge";
}

TEST_F(UiPresenterTest, KeyboardAndGamepadReachEveryControl) {
    AddButton("Top", 110, 170, 100, 40, {0.9f, 0.1f, 0.1f, 1});
    AddButton("Bottom", 110, 30, 100, 40, {0.1f, 0.9f, 0.1f, 1});
    GameObject* toggleObject = Element("Sound", 110, 100, 100, 40);
    // From top to bottom the screen now has Top, the toggle and Bottom, the order in which the
    // pad's down button visits them.
    auto* toggle = toggleObject->AddComponent<Toggle>();
    toggleObject->AddComponent<Image>();
    RunFrames(1);

    // Tab and Return go into one frame: the selection has to move before Return is handled for Top
    // to be pressed.
    Key(SDL_SCANCODE_TAB);  // the first control
    Key(SDL_SCANCODE_RETURN);
    RunFrames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
    EXPECT_FALSE(platform->input().GetKey(Key::Return)) << "the UI used the key";

    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Pad(SDL_CONTROLLER_BUTTON_A);
    RunFrames(1);
    EXPECT_TRUE(toggle->isOn());
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Pad(SDL_CONTROLLER_BUTTON_A);
    RunFrames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Bottom"}));
    EXPECT_FALSE(platform->input().GetKey(Key::Space)) << "A operated the control, not the handbrake";

    Pad(SDL_CONTROLLER_BUTTON_B);  // let go of the UI: A is the handbrake again
    Pad(SDL_CONTROLLER_BUTTON_A);
    RunFrames(1);
    EXPECT_TRUE(platform->input().GetKey(Key::Space));
    // Still two: the last A went to the game and pressed no button.
    EXPECT_EQ(clicks.size(), 2u);
}

// A modal canvas (an advert on screen) takes the mouse and the keyboard: only its own controls work.
TEST_F(UiPresenterTest, AModalCanvasKeepsEveryOtherControlOutOfReach) {
    AddButton("Top", 110, 170, 100, 40, {0.9f, 0.1f, 0.1f, 1});
    AddButton("Bottom", 110, 30, 100, 40, {0.1f, 0.9f, 0.1f, 1});
    GameObject* modal = engine->CreateObject("Advert");
    auto* modalCanvas = modal->AddComponent<Canvas>();
    modalCanvas->referenceResolution = {320, 240};
    modalCanvas->sortOrder = 10;
    modalCanvas->modal = true;
    GameObject* close = engine->CreateObject("Close", &modal->transform());
    auto* rect = close->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {250, 200};
    rect->sizeDelta = {60, 30};
    close->AddComponent<Image>();
    close->AddComponent<Button>()->onClick.Subscribe([this] { clicks.push_back("Close"); });
    RunFrames(1);

    for (int i = 0; i < 3; ++i) {
        Key(SDL_SCANCODE_TAB);
        Key(SDL_SCANCODE_RETURN);
        RunFrames(1);
    }
    Click(160, 50);  // on "Top", which shows through: no backdrop here
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Close", "Close"}));

    modal->SetActive(false);
    RunFrames(1);
    Click(160, 50);
    EXPECT_EQ(clicks.back(), "Top");
}

}  // namespace
}  // namespace gx::test
