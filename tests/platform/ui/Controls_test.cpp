/*
 * Exercises the input field, slider, dropdown and toggle widgets through their public calls, with
 * no canvas or rendering set up. Each test makes its widgets on new objects, subscribes to the
 * change event where it matters and then compares both the stored value and the recorded events.
 * That pairing pins down a shared rule: a value is first brought within its limits, and an event
 * follows only if the stored result differs.
 */
#include <string>
#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class ControlsTest : public EngineFixture {
protected:
    // Puts the component on an object of its own, so widgets made in one test do not share a game
    // object.
    template <class T>
    T* Make(const char* name = "Widget") {
        return engine->CreateObject(name)->AddComponent<T>();
    }
};

TEST_F(ControlsTest, InputFieldCharacterLimitHoldsForTypingAndSetText) {
    auto* field = Make<InputField>();
    field->characterLimit = 5;
    std::vector<std::string> changes;
    field->onValueChanged.Subscribe([&](std::string s) { changes.push_back(s); });

    field->TypeText("abc");
    // Three characters are in and two places are left, so "de" is taken and "fg" dropped, with a
    // single event for the whole call.
    field->TypeText("defg");
    EXPECT_EQ(field->text(), "abcde");
    field->TypeText("x");  // full: nothing changes, no event
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abcde"}));

    field->SetText("0123456789");
    EXPECT_EQ(field->text(), "01234");
    // Each é takes two bytes in UTF-8, so the five kept characters are ten bytes; a limit counted
    // in bytes would cut the third one in half.
    field->SetText("ééééééé");  // characters, not bytes; never half a character
    EXPECT_EQ(field->text(), "ééééé");
}

TEST_F(ControlsTest, InputFieldContentTypesFilterWhatGetsIn) {
    using CT = InputField::ContentType;
    struct Case {
        CT type;
        const char* typed;
        const char* kept;
    };
    // The integer type keeps a minus sign only at the front, so "-12a3-4" loses its second one.
    // The name type drops leading spaces, reduces repeated spaces and apostrophes to one, and sets
    // the case of each word, while the letter after an apostrophe stays lower case.
    const Case cases[] = {
        {CT::Standard, "Bob\n\t Smith\x01", "Bob Smith"},
        {CT::Standard, "ok\xff\xfe!", "ok!"},  // broken UTF-8 is dropped
        {CT::IntegerNumber, "-12a3-4", "-1234"},
        {CT::IntegerNumber, "5-", "5"},
        {CT::Alphanumeric, "Room_42 ok!", "Room42ok"},
        {CT::Name, "  jOHN  o''brien", "John O'brien"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh field for each case keeps text from an earlier one out of the filter, whose
        // result depends on what is already there.
        auto* field = Make<InputField>();
        field->contentType = c.type;
        field->TypeText(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        // SetText replaces the typed text and must pass through the same filter, so both ways in
        // give equal results.
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.kept);
    }
}

TEST_F(ControlsTest, InputFieldTypingNeedsAnOperableFieldButCodeMaySetText) {
    auto* field = Make<InputField>();
    field->interactable = false;
    EXPECT_FALSE(field->TypeText("a"));
    EXPECT_FALSE(field->Submit());
    field->SetText("set by code");
    EXPECT_EQ(field->text(), "set by code");
}

TEST_F(ControlsTest, InputFieldBackspaceRemovesAWholeCharacter) {
    auto* field = Make<InputField>();
    field->TypeText("aé");
    // The é is two bytes long; removing only the last byte would leave broken UTF-8 behind.
    field->Backspace();
    EXPECT_EQ(field->text(), "a");
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    auto* slider = Make<Slider>();
    slider->minValue = 10;
    slider->maxValue = 500;
    std::vector<float> seen;
    slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });

    slider->SetValue(350.9f);
    EXPECT_FLOAT_EQ(slider->value(), 350.9f);
    slider->SetValue(9000);
    EXPECT_FLOAT_EQ(slider->value(), 500);
    slider->SetValue(600);  // clamps to the same value: no event
    // Switching to whole numbers raises no event by itself; 42.6 is then rounded to 43 when it is
    // set.
    slider->wholeNumbers = true;
    slider->SetValue(42.6f);
    EXPECT_FLOAT_EQ(slider->value(), 43);
    slider->SetValue(-1);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // Five calls to SetValue give four events, because 600 was clamped to the 500 already stored.
    EXPECT_EQ(seen, (std::vector<float>{350.9f, 500, 43, 10}));

    slider->maxValue = 20;
    slider->SetValueWithoutNotify(15);
    // The stored 15 is now above the range, so reading gives 12, and the normalized value is (12 -
    // 10) / (12 - 10) = 1. No event is raised for it.
    slider->maxValue = 12;  // a narrower range reads within it at once
    EXPECT_FLOAT_EQ(slider->value(), 12);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ControlsTest, DropdownKeepsTheValueWithinItsOptionsAndUpdatesTheCaption) {
    auto* dropdown = Make<Dropdown>();
    auto* caption = Make<Text>("Caption");
    dropdown->captionText = caption;
    std::vector<int> seen;
    dropdown->onValueChanged.Subscribe([&](int v) { seen.push_back(v); });

    std::vector<std::string> counts;
    // The numbers 2 to 16 make 15 options, so index 14 is the last one and shows "16".
    for (int i = 2; i <= 16; ++i) counts.push_back(std::to_string(i));
    dropdown->AddOptions(counts);
    dropdown->SetValue(14);
    EXPECT_EQ(caption->text, "16");
    // Clearing takes the value back to 0 and blanks the caption without an event, which is why
    // only 14 is recorded at the end.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
    dropdown->SetValue(255);  // no options: stays 0, no event
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(seen, std::vector<int>{14});
    EXPECT_FALSE(dropdown->Select(0));
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOnAndReportsEveryChange) {
    auto* group = Make<ToggleGroup>("Group");
    Toggle* t[3];
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        t[i] = Make<Toggle>();
        t[i]->SetGroup(group);
        // The index is captured by value because the loop variable is gone by the time the events
        // arrive; the log outlives the presses and can be a reference.
        t[i]->onValueChanged.Subscribe(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    t[0]->Press();
    t[2]->Press();
    t[2]->Press();  // the last one on cannot be switched off by a click
    // The newly pressed toggle reports before the one it replaces, so "2+" precedes "0-". The
    // refused third press adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "2+", "0-"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[2]});

    // Setting a toggle silently still enforces the group: toggle 2 goes off, but neither change is
    // logged.
    t[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(t[2]->isOn());

    group->allowSwitchOff = true;
    // With allowSwitchOff set, pressing the only active toggle may leave the group with none on.
    t[1]->Press();
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace gx::test
