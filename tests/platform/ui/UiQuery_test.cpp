/*
 * Drives widgets by object path the way a player would and checks both the effect and the message
 * returned. A call looks up the object, then its component, then whether the widget can be
 * operated, and a refusal comes back as a sentence naming the cause. The tests read the widget's
 * own state or the click counter as well, so a message alone never counts as proof. All of them
 * start from the same small tree with one button in a menu.
 */
#include "platform/ui/UiQuery.h"

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Canvas/Menu/Play with a click counter.
class UiQueryTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Reset here as well as in the declaration, because one test runs SetUp repeatedly on the
        // same fixture object.
        clicks = 0;
        canvas = engine->CreateObject("Canvas");
        menu = engine->CreateObject("Menu", &canvas->transform());
        play = engine->CreateObject("Play", &menu->transform());
        button = play->AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
    }

public:
    // Public because the case lambdas below reach these members through a reference to this base
    // class, which protected access would not allow from a derived test.
    GameObject* canvas = nullptr;
    GameObject* menu = nullptr;
    GameObject* play = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiQueryTest, PressRaisesOnClickOnce) {
    EXPECT_EQ(UiQuery::Press(*engine, "Canvas/Menu/Play"), "");
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiQueryTest, PressIsRefusedWithAReasonWhenThePlayerCouldNotPressEither) {
    struct Case {
        const char* name;
        std::function<void(UiQueryTest&)> block;
        const char* says;
        // Defaults to true, so only the click-through case has to state otherwise.
        bool keysBlockedToo = true;  // a click-through group stops the pointer, not code or keys
    };
    const Case cases[] = {
        {"not interactable", [](UiQueryTest& t) { t.button->interactable = false; }, "is not interactable"},
        {"object inactive", [](UiQueryTest& t) { t.play->SetActive(false); },
         "\"Canvas/Menu/Play\" is inactive"},
        {"parent inactive", [](UiQueryTest& t) { t.menu->SetActive(false); }, "inside inactive \"Menu\""},
        {"button disabled", [](UiQueryTest& t) { t.button->SetEnabled(false); }, "Button is disabled"},
        {"group not interactable",
         [](UiQueryTest& t) { t.canvas->AddComponent<CanvasGroup>()->interactable = false; },
         "CanvasGroup that is not interactable"},
        {"group lets clicks through",
         [](UiQueryTest& t) { t.menu->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "does not take clicks", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the scene by hand gives each case an untouched tree; blocks left over from an
        // earlier case would hide the cause under test. The calls stay paired with the framework's
        // own SetUp before and TearDown after.
        TearDown();
        SetUp();
        c.block(*this);
        std::string error = UiQuery::Press(*engine, "Canvas/Menu/Play");
        // Only part of the message is matched, and the full text is printed on failure.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(clicks, 0);
        // Pressing the button directly skips the pointer check, so it succeeds in the
        // click-through case alone. It comes after the click count check because a successful
        // press would raise the count.
        EXPECT_EQ(button->Press(), !c.keysBlockedToo);
    }
}

TEST_F(UiQueryTest, NestedGroupOptingOutOfParentsCanBePressed) {
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    // The menu's group cuts the button off from the canvas group above it, so the outer setting no
    // longer applies.
    menu->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(UiQuery::Press(*engine, "Canvas/Menu/Play"), "");
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiQueryTest, MissingPathsAndWrongWidgetsAreNamed) {
    EXPECT_EQ(UiQuery::Press(*engine, "Canvas/Menu/Quit"), "no object at \"Canvas/Menu/Quit\"");
    // The object exists but has no input field, so the message names the missing component and not
    // the path.
    EXPECT_EQ(UiQuery::Type(*engine, "Canvas/Menu/Play", "x"), "\"Canvas/Menu/Play\" has no InputField");
    EXPECT_EQ(UiQuery::Press(*engine, ""), "empty object path");
    EXPECT_EQ(UiQuery::Press(*engine, "Play"), "");  // a bare name finds the object anywhere
}

TEST_F(UiQueryTest, TypeReplacesTheTextAndEndsTheEdit) {
    auto* field = engine->CreateObject("Name", &menu->transform())->AddComponent<InputField>();
    auto* label = engine->CreateObject("Label", &field->transform())->AddComponent<Text>();
    // The label displays the field's text, which lets the test compare what is stored with what is
    // shown.
    field->textComponent = label;
    field->SetText("old");
    std::vector<std::string> ended;
    field->onEndEdit.Subscribe([&](std::string s) { ended.push_back(s); });

    EXPECT_EQ(UiQuery::Type(*engine, "Canvas/Menu/Name", "<color=red>Bob"), "");
    EXPECT_EQ(field->text(), "<color=red>Bob");
    // The edit ends exactly once, with the new text replacing "old" and not appended to it.
    EXPECT_EQ(ended, std::vector<std::string>{"<color=red>Bob"});
    std::string shown;
    EXPECT_EQ(UiQuery::ReadText(*engine, "Canvas/Menu/Name/Label", shown), "");
    EXPECT_EQ(shown, "<color=red>Bob");  // typed markup is shown literally
}

TEST_F(UiQueryTest, SetToggleInAGroupReportsWhenTheLastOneCannotGoOff) {
    auto* group = menu->AddComponent<ToggleGroup>();
    auto* low = engine->CreateObject("Low", &menu->transform())->AddComponent<Toggle>();
    auto* high = engine->CreateObject("High", &menu->transform())->AddComponent<Toggle>();
    low->SetGroup(group);
    high->SetGroup(group);
    EXPECT_EQ(UiQuery::SetToggle(*engine, "Canvas/Menu/Low", true), "");
    // Turning High on makes the group turn Low off, so High is now the last one on.
    EXPECT_EQ(UiQuery::SetToggle(*engine, "Canvas/Menu/High", true), "");
    EXPECT_FALSE(low->isOn());
    // The group does not allow switching off, so the request fails with a reason and leaves the
    // toggle as it was.
    EXPECT_NE(UiQuery::SetToggle(*engine, "Canvas/Menu/High", false).find("stays on"), std::string::npos);
    EXPECT_TRUE(high->isOn());
}

TEST_F(UiQueryTest, SelectDropdownChecksTheIndex) {
    auto* dropdown = engine->CreateObject("Players", &menu->transform())->AddComponent<Dropdown>();
    dropdown->options = {"2", "3", "4"};
    EXPECT_EQ(UiQuery::SelectDropdown(*engine, "Canvas/Menu/Players", 2), "");
    EXPECT_EQ(dropdown->value(), 2);
    // Three options have the indexes 0 to 2; asking for 3 is refused, not clamped, and the earlier
    // choice stays.
    EXPECT_EQ(UiQuery::SelectDropdown(*engine, "Canvas/Menu/Players", 3),
              "\"Canvas/Menu/Players\" has no option 3 (it has 3)");
    EXPECT_EQ(dropdown->value(), 2);
}

}  // namespace
}  // namespace gx::test
